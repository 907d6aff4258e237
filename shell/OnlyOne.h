#pragma once
// Keeps the game to one running instance per user and desktop session.
//
// The marker is a lock that the kernel holds for the life of the process, so an instance that
// crashed or was killed leaves nothing behind; taking it is one atomic step, so two instances
// started at the same instant cannot both run. A local socket lets a later instance ask the
// running one to come to the front.

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// "OnlyOne" followed by the first 20 characters of the application title; written by the guard.
extern QString AtomName;

class TOnlyOne : public QObject {
    Q_OBJECT
public:
    // Runs the guard with the application title current at this moment
    // (QGuiApplication::applicationDisplayName()).
    explicit TOnlyOne(QObject* owner);
    ~TOnlyOne() override;

    // True when another instance held the marker: this one has asked the application to end
    // and should show nothing.
    bool AutreInstance() const;

    // The session-specific name of the lock file and of the socket, from AtomName.
    static QString NomDeSession();
    // Where the lock file lies.
    static QString CheminDuVerrou();

signals:
    // A later instance asked this one to come to the front (emitted after doing so).
    void PremierPlanDemande();

public slots:
    // Restores the owner's window if it is minimised, else raises and activates it; then puts
    // the modal dialog, if one is open, back in front of it.
    void AmenerAuPremierPlan();

private:
    void CheckOnlyOne();
    bool PrendreLeVerrou();
    void Ecouter();
    void PrevenirLaPremiere() const;
    void LireDemande();

    struct Verrou;
    std::unique_ptr<Verrou> verrou_;
    QLocalServer* serveur_ = nullptr;
    bool autreInstance_ = false;
};
