// A launcher, as a desktop's menu or dock is one: a window of its own, in a plain colour
// (RGB 17, 238, 51, found nowhere in the game) that a test finds on the screen. Clicked (or, with
// --clavier, given a key while it has the focus, as a keyboard launcher is), it asks the compositor
// for an activation token with that input's serial and its own surface, as launchers do for the
// program they start, prints it and stays up (holding the focus) until it is stopped. Compositors
// that grant tokens only to the focused program (KWin), only for a fresh input (mutter) or only with
// a seat's serial and a surface (sway 1.10) grant this one.
// Usage: lanceur [--clavier] [APP_ID]

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kLargeur = 300;
constexpr int kHauteur = 200;
constexpr uint32_t kCouleur = 0xff11ee33;

struct Etat {
    wl_compositor* compositeur = nullptr;
    wl_shm* memoire = nullptr;
    wl_seat* siege = nullptr;
    xdg_wm_base* coquille = nullptr;
    xdg_activation_v1* activation = nullptr;
    bool configure = false;
    bool saisie = false;
    uint32_t serieSaisie = 0;
    std::string jeton;
    bool recu = false;
};

void Annonce(void* donnees, wl_registry* registre, uint32_t nom, const char* interface, uint32_t)
{
    auto* etat = static_cast<Etat*>(donnees);
    auto lier = [&](const wl_interface& type, uint32_t version) { return wl_registry_bind(registre, nom, &type, version); };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        etat->compositeur = static_cast<wl_compositor*>(lier(wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        etat->memoire = static_cast<wl_shm*>(lier(wl_shm_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && etat->siege == nullptr)
        etat->siege = static_cast<wl_seat*>(lier(wl_seat_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        etat->coquille = static_cast<xdg_wm_base*>(lier(xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        etat->activation = static_cast<xdg_activation_v1*>(lier(xdg_activation_v1_interface, 1));
}

void Retrait(void*, wl_registry*, uint32_t) {}

void Ping(void*, xdg_wm_base* coquille, uint32_t serie)
{
    xdg_wm_base_pong(coquille, serie);
}

void ConfigurerSurface(void* donnees, xdg_surface* surface, uint32_t serie)
{
    xdg_surface_ack_configure(surface, serie);
    static_cast<Etat*>(donnees)->configure = true;
}

void ConfigurerFenetre(void*, xdg_toplevel*, int32_t, int32_t, wl_array*) {}
void Fermer(void*, xdg_toplevel*) {}

void Entree(void*, wl_pointer*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
void Sortie(void*, wl_pointer*, uint32_t, wl_surface*) {}
void Mouvement(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void Bouton(void* donnees, wl_pointer*, uint32_t serie, uint32_t, uint32_t, uint32_t etatBouton)
{
    auto* etat = static_cast<Etat*>(donnees);
    if (etatBouton == WL_POINTER_BUTTON_STATE_PRESSED && !etat->saisie) {
        etat->serieSaisie = serie;
        etat->saisie = true;
    }
}
void Axe(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}

void CarteTouches(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t)
{
    close(fd);
}
void EntreeClavier(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void SortieClavier(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void Touche(void* donnees, wl_keyboard*, uint32_t serie, uint32_t, uint32_t, uint32_t etatTouche)
{
    auto* etat = static_cast<Etat*>(donnees);
    if (etatTouche == WL_KEYBOARD_KEY_STATE_PRESSED && !etat->saisie) {
        etat->serieSaisie = serie;
        etat->saisie = true;
    }
}
void Modificateurs(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

void Fait(void* donnees, xdg_activation_token_v1*, const char* jeton)
{
    auto* etat = static_cast<Etat*>(donnees);
    etat->jeton = jeton;
    etat->recu = true;
}

const wl_registry_listener kEcouteRegistre = {Annonce, Retrait};
const xdg_wm_base_listener kEcouteCoquille = {Ping};
const xdg_surface_listener kEcouteSurface = {ConfigurerSurface};
// Bound at version 1: the events later versions added never come.
const xdg_toplevel_listener kEcouteFenetre = {ConfigurerFenetre, Fermer, nullptr, nullptr};
// Each libwayland adds members for later versions: the ones a version-1 pointer never gets stay null.
const wl_pointer_listener kEcoutePointeur = [] {
    wl_pointer_listener ecoute{};
    ecoute.enter = Entree;
    ecoute.leave = Sortie;
    ecoute.motion = Mouvement;
    ecoute.button = Bouton;
    ecoute.axis = Axe;
    return ecoute;
}();
const wl_keyboard_listener kEcouteClavier = [] {
    wl_keyboard_listener ecoute{};
    ecoute.keymap = CarteTouches;
    ecoute.enter = EntreeClavier;
    ecoute.leave = SortieClavier;
    ecoute.key = Touche;
    ecoute.modifiers = Modificateurs;
    return ecoute;
}();
const xdg_activation_token_v1_listener kEcouteJeton = {Fait};

// A buffer of the window's size in the launcher's colour.
wl_buffer* Remplir(wl_shm* memoire)
{
    const int pas = kLargeur * 4;
    const int taille = pas * kHauteur;
    const int fd = memfd_create("lanceur", 0);
    if (fd < 0 || ftruncate(fd, taille) != 0)
        return nullptr;
    void* pixels = mmap(nullptr, taille, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
        return nullptr;
    auto* pixel = static_cast<uint32_t*>(pixels);
    for (int i = 0; i < kLargeur * kHauteur; ++i)
        pixel[i] = kCouleur;
    wl_shm_pool* reserve = wl_shm_create_pool(memoire, fd, taille);
    wl_buffer* tampon = wl_shm_pool_create_buffer(reserve, 0, kLargeur, kHauteur, pas, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(reserve);
    close(fd);
    return tampon;
}

}  // namespace

int main(int argc, char* argv[])
{
    const bool clavier = argc > 1 && std::strcmp(argv[1], "--clavier") == 0;
    const char* application = argc > (clavier ? 2 : 1) ? argv[clavier ? 2 : 1] : nullptr;
    wl_display* affichage = wl_display_connect(nullptr);
    if (!affichage) {
        std::fputs("lanceur: pas de compositeur Wayland\n", stderr);
        return 1;
    }
    Etat etat;
    wl_registry* registre = wl_display_get_registry(affichage);
    wl_registry_add_listener(registre, &kEcouteRegistre, &etat);
    wl_display_roundtrip(affichage);
    if (!etat.compositeur || !etat.memoire || !etat.siege || !etat.coquille || !etat.activation) {
        std::fputs("lanceur: il manque au compositeur une fenetre, un siege ou l'activation\n", stderr);
        return 2;
    }
    xdg_wm_base_add_listener(etat.coquille, &kEcouteCoquille, nullptr);
    if (clavier) {
        wl_keyboard* touches = wl_seat_get_keyboard(etat.siege);
        wl_keyboard_add_listener(touches, &kEcouteClavier, &etat);
    } else {
        wl_pointer* pointeur = wl_seat_get_pointer(etat.siege);
        wl_pointer_add_listener(pointeur, &kEcoutePointeur, &etat);
    }

    wl_surface* surface = wl_compositor_create_surface(etat.compositeur);
    xdg_surface* surfaceXdg = xdg_wm_base_get_xdg_surface(etat.coquille, surface);
    xdg_surface_add_listener(surfaceXdg, &kEcouteSurface, &etat);
    xdg_toplevel* fenetre = xdg_surface_get_toplevel(surfaceXdg);
    xdg_toplevel_add_listener(fenetre, &kEcouteFenetre, nullptr);
    xdg_toplevel_set_title(fenetre, "Lanceur");
    wl_surface_commit(surface);
    while (!etat.configure && wl_display_dispatch(affichage) >= 0) {
    }
    wl_buffer* tampon = Remplir(etat.memoire);
    if (!tampon)
        return 1;
    wl_surface_attach(surface, tampon, 0, 0);
    wl_surface_damage(surface, 0, 0, kLargeur, kHauteur);
    wl_surface_commit(surface);

    while (!etat.saisie && wl_display_dispatch(affichage) >= 0) {
    }
    xdg_activation_token_v1* demande = xdg_activation_v1_get_activation_token(etat.activation);
    xdg_activation_token_v1_add_listener(demande, &kEcouteJeton, &etat);
    xdg_activation_token_v1_set_serial(demande, etat.serieSaisie, etat.siege);
    xdg_activation_token_v1_set_surface(demande, surface);
    if (application != nullptr)
        xdg_activation_token_v1_set_app_id(demande, application);
    xdg_activation_token_v1_commit(demande);
    while (!etat.recu && wl_display_dispatch(affichage) >= 0) {
    }
    if (!etat.recu)
        return 1;
    std::printf("%s\n", etat.jeton.c_str());
    std::fflush(stdout);
    // Up until stopped: the focus stays with the launcher, as with a dock the player clicked.
    while (wl_display_dispatch(affichage) >= 0) {
    }
    return 0;
}
