/*
 * Keeps the guard's callers oldest first, each a socket with the time it was taken. Accueillir
 * takes one over, sets its read limit and deadline, and reads at once when data is there; Lire
 * emits a whole line and hangs up; Raccrocher is the one way out, and also releases a refused
 * caller. FairePlace, asked before accepting, hangs up on the oldest once it is old enough, or
 * arms a timer that announces room when it would be.
 */
#include "Guichet.h"

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTimer>

#include <algorithm>

namespace {

qint64 Maintenant()
{
    // One monotonic clock, started on first use and shared by every Guichet, so arrival times
    // compare.
    static const QElapsedTimer horloge = [] {
        QElapsedTimer h;
        h.start();
        return h;
    }();
    return horloge.elapsed();
}

}  // namespace

Guichet::Guichet(qint64 longueurMax, QObject* parent)
    : QObject(parent), m_longueurMax(longueurMax), m_attentePlace(new QTimer(this))
{
    m_attentePlace->setSingleShot(true);
    // Fires when the oldest would be old enough; the owner then asks again and FairePlace hangs up
    // on it.
    connect(m_attentePlace, &QTimer::timeout, this, [this] {
        m_placeRefusee = false;
        emit roomMade();
    });
}

Guichet::~Guichet()
{
    // Each round removes the front, so the loop ends.
    while (!m_appelants.empty())
        Raccrocher(m_appelants.front().socket);
}

int Guichet::EnAttente() const
{
    return static_cast<int>(m_appelants.size());
}

bool Guichet::FairePlace()
{
    if (static_cast<int>(m_appelants.size()) < kEnAttenteMax)
        return true;
    // Sixteen callers, the oldest taken 40 ms ago: refused, with a 60 ms timer; at 100 ms it is
    // hung up.
    const qint64 age = Maintenant() - m_appelants.front().arrivee;
    if (age >= kAgeAvantEvictionMs) {
        Raccrocher(m_appelants.front().socket);
        return true;
    }
    m_placeRefusee = true;
    if (!m_attentePlace->isActive())
        m_attentePlace->start(static_cast<int>(kAgeAvantEvictionMs - age));
    return false;
}

void Guichet::Accueillir(QLocalSocket* appelant)
{
    // Refused only with all sixteen places taken, so the front exists.
    if (!FairePlace())
        Raccrocher(m_appelants.front().socket);  // asked without room: the newest is heard all the same
    appelant->setParent(this);
    appelant->setReadBufferSize(m_longueurMax);
    m_appelants.push_back({appelant, Maintenant()});
    connect(appelant, &QLocalSocket::readyRead, this, [this, appelant] { Lire(appelant); });
    connect(appelant, &QLocalSocket::disconnected, this, [this, appelant] {
        Lire(appelant);
        Raccrocher(appelant);
    });
    // The timer belongs to the socket, so it dies with it; a caller already gone is ignored by
    // Raccrocher.
    QTimer::singleShot(kDelaiMs, appelant, [this, appelant] { Raccrocher(appelant); });
    // A start writes its line with its connection: it is often there already.
    if (appelant->bytesAvailable() > 0 || appelant->waitForReadyRead(0))
        Lire(appelant);
}

void Guichet::Lire(QLocalSocket* appelant)
{
    const auto place = std::find_if(m_appelants.begin(), m_appelants.end(),
                                    [appelant](const Appelant& a) { return a.socket == appelant; });
    if (place == m_appelants.end())
        return;
    if (appelant->canReadLine()) {
        const QByteArray ligne = appelant->readLine(m_longueurMax + 1);
        // Hung up before the signal, so whoever receives it finds this caller gone; a line cut at
        // the limit lacks its '\n' and is dropped.
        Raccrocher(appelant);
        if (ligne.endsWith('\n'))
            emit lineReceived(ligne);
        return;
    }
    // The buffer is full without a line: it would be longer than allowed.
    if (appelant->bytesAvailable() >= m_longueurMax)
        Raccrocher(appelant);
}

// Its descriptor is closed at once; the object goes with the next turn of the event loop, as it
// may be in the middle of a signal.
void Guichet::Raccrocher(QLocalSocket* appelant)
{
    const auto place = std::find_if(m_appelants.begin(), m_appelants.end(),
                                    [appelant](const Appelant& a) { return a.socket == appelant; });
    if (place == m_appelants.end())
        return;
    m_appelants.erase(place);
    // Cut off from this first, so the disconnected signal that abort raises does not come back
    // here.
    appelant->disconnect(this);
    appelant->abort();
    appelant->deleteLater();
    // Any departure makes room for a refused caller.
    if (m_placeRefusee) {
        m_placeRefusee = false;
        m_attentePlace->stop();
        emit roomMade();
    }
}
