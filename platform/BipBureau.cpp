#include "BipBureau.h"

#include <QApplication>
#include <QObject>

#include <condition_variable>
#include <mutex>
#include <utility>

#if PENDU_AVEC_CANBERRA
#include <canberra.h>
#endif

struct BipBureau::Etat {
    std::function<void()> secours;
    QObject* destinataire = nullptr;
    std::mutex verrou;
    std::condition_variable reveil;
    int enAttente = 0;
    bool arret = false;    // the owner is going away: nothing more is played or sent
    bool occupe = false;   // the thread is inside the sound library
    bool sansSon = false;  // no sound server answered: the fallback beep from now on
};

#if PENDU_AVEC_CANBERRA

namespace {

// The freedesktop sound theme's name for the bell of a refused input, then its general bell.
constexpr const char* kEvenements[] = {"bell-window-system", "bell"};

ca_context* OuvrirContexte()
{
    ca_context* contexte = nullptr;
    if (ca_context_create(&contexte) != CA_SUCCESS)
        return nullptr;
    ca_context_change_props(contexte, CA_PROP_APPLICATION_NAME, "Jeu du pendu", CA_PROP_APPLICATION_ID,
                            "fr.brindavel.JeuDuPendu", CA_PROP_APPLICATION_ICON_NAME, "fr.brindavel.JeuDuPendu",
                            nullptr);
    if (ca_context_open(contexte) != CA_SUCCESS) {
        ca_context_destroy(contexte);
        return nullptr;
    }
    return contexte;
}

// Asks the sound server for the bell; false where it did not answer. The sound plays on, unwaited.
bool JouerTheme(ca_context* contexte)
{
    int resultat = CA_ERROR_NOTFOUND;
    for (const char* evenement : kEvenements) {
        resultat = ca_context_play(contexte, 0, CA_PROP_EVENT_ID, evenement, CA_PROP_EVENT_DESCRIPTION,
                                   "Saisie refus\u00e9e", CA_PROP_CANBERRA_CACHE_CONTROL, "permanent", nullptr);
        if (resultat != CA_ERROR_NOTFOUND)
            break;
    }
    // Disabled: the desktop has turned event sounds off, and that is its answer.
    return resultat == CA_SUCCESS || resultat == CA_ERROR_DISABLED;
}

}  // namespace

void BipBureau::Boucle(const std::shared_ptr<Etat>& etat)
{
    ca_context* contexte = nullptr;
    std::unique_lock verrou(etat->verrou);
    for (;;) {
        etat->reveil.wait(verrou, [&] { return etat->arret || etat->enAttente > 0; });
        if (etat->arret)
            break;
        --etat->enAttente;
        bool entendu = false;
        if (!etat->sansSon) {
            etat->occupe = true;
            verrou.unlock();
            // Opened here, on the first beep: the connection alone takes tens of milliseconds.
            if (contexte == nullptr)
                contexte = OuvrirContexte();
            entendu = contexte != nullptr && JouerTheme(contexte);
            verrou.lock();
            etat->occupe = false;
            etat->sansSon = contexte == nullptr;
        }
        // Under the lock, so that the owner cannot go away half-way through.
        if (!entendu && !etat->arret)
            QMetaObject::invokeMethod(etat->destinataire, etat->secours, Qt::QueuedConnection);
    }
    verrou.unlock();
    if (contexte != nullptr)
        ca_context_destroy(contexte);
}

#else

void BipBureau::Boucle(const std::shared_ptr<Etat>&) {}

#endif

BipBureau::BipBureau(std::function<void()> secours)
    : m_destinataire(std::make_unique<QObject>())
    , m_etat(std::make_shared<Etat>())
{
    m_etat->secours = std::move(secours);
    m_etat->destinataire = m_destinataire.get();
}

BipBureau::BipBureau()
    : BipBureau([] { QApplication::beep(); })
{
}

BipBureau::~BipBureau()
{
    bool occupe = false;
    {
        const std::lock_guard verrou(m_etat->verrou);
        m_etat->arret = true;
        occupe = m_etat->occupe;
    }
    m_etat->reveil.notify_all();
    if (!m_fil.joinable())
        return;
    // A hung sound server must not hold up the end of the game: the thread ends on its own later.
    if (occupe)
        m_fil.detach();
    else
        m_fil.join();
}

void BipBureau::Sonner()
{
#if PENDU_AVEC_CANBERRA
    {
        const std::lock_guard verrou(m_etat->verrou);
        if (!m_etat->sansSon) {
            ++m_etat->enAttente;
            if (!m_fil.joinable())
                m_fil = std::thread(Boucle, m_etat);
            m_etat->reveil.notify_one();
            return;
        }
    }
#endif
    m_etat->secours();
}
