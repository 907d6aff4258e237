#pragma once
// Where the guard hears its callers: each one is read on its own, one line within a size and a
// deadline, so that a caller who says nothing, or says it slowly, holds up no one else. A few are
// heard at once. When they are all there, the one waiting longest is hung up on to make room, once
// it has had the time a real start needs to write its line; until then the next callers wait in the
// system's queue, where a real start's line waits with them.

#include <QByteArray>
#include <QObject>

#include <deque>

class QLocalSocket;
class QTimer;

class Guichet : public QObject {
    Q_OBJECT
public:
    // A line longer than longueurMax bytes, its end included, is never read.
    explicit Guichet(qint64 longueurMax, QObject* parent = nullptr);
    ~Guichet() override;

    // Whether a caller can be taken now, hanging up on the oldest one when that makes room;
    // roomMade() follows a refusal as soon as there is room.
    bool FairePlace();
    // Takes the caller over; it is hung up on once its line is read, at its deadline, or when it
    // is crowded out.
    void Accueillir(QLocalSocket* appelant);
    // Callers being heard at this moment.
    int EnAttente() const;

    static constexpr int kEnAttenteMax = 16;
    static constexpr int kDelaiMs = 1000;
    // What a real start needs, once taken, to be heard.
    static constexpr int kAgeAvantEvictionMs = 100;

signals:
    // A whole line, its '\n' included, from one caller.
    void lineReceived(const QByteArray& ligne);
    void roomMade();

private:
    struct Appelant {
        QLocalSocket* socket;
        qint64 arrivee;
    };

    void Lire(QLocalSocket* appelant);
    void Raccrocher(QLocalSocket* appelant);

    qint64 m_longueurMax;
    // Oldest first.
    std::deque<Appelant> m_appelants;
    QTimer* m_attentePlace;
    bool m_placeRefusee = false;
};
