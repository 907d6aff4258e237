#pragma once
// The desktop's beep: the bell of the desktop's sound theme, played by the sound server, or Qt's beep
// where no sound server answers. A server can take long to answer or hang, so the sound is asked for
// on a thread of its own and the caller never waits.

#include <functional>
#include <memory>
#include <thread>

class QObject;

class BipBureau {
public:
    // secours: the beep used where no sound server answers; it runs on the application's thread.
    explicit BipBureau(std::function<void()> secours);
    BipBureau();
    ~BipBureau();
    BipBureau(const BipBureau&) = delete;
    BipBureau& operator=(const BipBureau&) = delete;

    // Returns at once; the sound starts a moment later and is never waited for.
    void Sonner();

private:
    struct Etat;
    static void Boucle(const std::shared_ptr<Etat>& etat);

    // Receives the fallback beeps on the application's thread; those still waiting go with it.
    std::unique_ptr<QObject> m_destinataire;
    std::shared_ptr<Etat> m_etat;
    std::thread m_fil;
};
