#pragma once
// Keeps the game to one running instance per user and desktop session.
//
// The marker is a lock that the kernel holds for the life of the process, so an instance that
// crashed or was killed leaves nothing behind; taking it is one atomic step, so two instances
// started at the same instant cannot both run. A local socket lets a later instance ask the
// running one to come to the front, and to play the word series it was started with.
//
// Other users of the machine must neither reach nor defeat it: the markers and the sockets live in
// folders that only the player can enter, the sockets hang up on any other user, and a request is
// one line of bounded length read within a second (Guichet).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class Marqueur;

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

    // The session-specific name of the lock file and of the socket, from AtomName and the display.
    static QString NomDeSession();
    // The player's first private folder for both (created when needed); empty when none can be had.
    static QString DossierDuMarqueur();
    // The name of the lock file and of the socket in one of those folders: the session's, with this
    // machine's name outside the runtime folder.
    static QString NomDansLeDossier(const QString& dossier);
    // Where the lock file and the socket lie in the first folder; empty without a private folder.
    static QString CheminDuVerrou();
    static QString CheminDuSocket();

    // What a line sent by a later instance asks: nothing (not a request), the call to the front
    // (empty), or the call with the launcher's activation token. The line ends with '\n'.
    static std::optional<QByteArray> JetonDeLaDemande(const QByteArray& ligne);

    // A later instance started with a word series: the call to the front, with the series file's
    // absolute path (its bytes percent-encoded, at most kCheminMax of them) and the token if any.
    struct DemandeSerie {
        QString chemin;
        QByteArray jeton;
    };
    static constexpr qsizetype kCheminMax = 4096;
    static std::optional<DemandeSerie> SerieDeLaDemande(const QByteArray& ligne);
    // The line a later instance sends for this series and token; empty when the path cannot be sent.
    static QByteArray DemandeDeSerie(const QString& chemin, const QByteArray& jeton);

    // The series this instance hands the running one, should there be one; set before the guard runs.
    static void setSerieAPasser(const QString& chemin);
    // The launcher's X11 start-up id (DESKTOP_STARTUP_ID), taken before Qt's X11 platform takes it out
    // of the environment; null to read the environment.
    static void setIdDeDemarrage(const QByteArray& id);

signals:
    // A later instance asked this one to come to the front (emitted after doing so).
    void broughtToFront();
    // ... and to play this series file, a path that nothing has checked yet (emitted after that).
    void seriesRequested(const QString& chemin);

public slots:
    // Restores the owner's window if it is minimised and raises it; then puts the modal dialog, if
    // one is open, back in front of it, and asks the focus for the front window with the
    // launcher's token when there is one. On X11 that token is the launcher's start-up id: its start
    // is said to be over, and the request carries the launcher's time where it can.
    void AmenerAuPremierPlan(const QByteArray& jeton = QByteArray());

private:
    void RamenerLeFond(QWidget& fond, QWidget& modal);
    void CheckOnlyOne();
    void TraiterDemande(const QByteArray& ligne);
    // Hands the running game, which holds that lock, the call to the front at the first of those
    // addresses that answers; says so when none does.
    void PrevenirLaPremiere(const QString& verrou, const QStringList& adresses) const;

    // One per private folder, each listening beside its lock.
    std::vector<std::unique_ptr<Marqueur>> m_marqueurs;
    bool m_autreInstance = false;
};
