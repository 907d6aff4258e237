#pragma once
// What the single-instance guard asks of the system: a folder of the player's, a lock that dies with
// its process, and a local server that hands over only the player's own callers. One definition per
// system is built (Marqueur_unix.cpp, or Marqueur_qt.cpp where Qt alone has to serve).

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLocalSocket;

class Marqueur : public QObject {
    Q_OBJECT
public:
    enum class Prise {
        Prise,      // this process holds the lock until it ends or the object goes
        Occupee,    // another live process holds it
        Impossible  // no lock can be had at that path: the game runs without one
    };

    explicit Marqueur(QObject* parent = nullptr);
    ~Marqueur() override;

    // The player, as the session's name spells him.
    static QString Utilisateur();
    // Where the lock and the socket go, made when needed, in the order they are tried: each folder
    // that only the player controls (the runtime folder, then one under the cache folder); empty,
    // with the reason, when there is none.
    static QStringList Dossiers(QString* raison);
    // The address the running game listens at, for a session name, in that folder.
    static QString Adresse(const QString& dossier, const QString& nomDeSession);

    Prise Prendre(const QString& chemin, QString* raison);
    // False, with the reason, when nothing can listen there; the lock still guards.
    bool Ecouter(const QString& adresse, QString* raison);
    // Asked before each caller is taken: false leaves the next ones queued until Reprendre().
    void setPlace(std::function<bool()> place);

public slots:
    void Reprendre();

signals:
    // A caller of the player's own reached the address; the socket is a child of this object.
    void callerConnected(QLocalSocket* appelant);

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};
