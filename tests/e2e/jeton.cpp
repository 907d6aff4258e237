// Asks the Wayland compositor for an activation token, as a launcher does for the program it
// starts, and prints it. Exit code 2: the compositor offers no activation.
// Usage: jeton [APP_ID]

#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Asks the Wayland compositor for an xdg_activation_v1 token and prints it. A first roundtrip lets
// the registry announce its globals, and Annonce binds the activation interface into Etat; main
// then commits a token request and dispatches events until Fait stores the token and sets recu.
// Etat is the state every listener shares.
struct Etat {
    xdg_activation_v1* activation = nullptr;
    std::string jeton;
    bool recu = false;
};

void Annonce(void* donnees, wl_registry* registre, uint32_t nom, const char* interface, uint32_t)
{
    auto* etat = static_cast<Etat*>(donnees);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        etat->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registre, nom, &xdg_activation_v1_interface, 1));
}

void Retrait(void*, wl_registry*, uint32_t)
{
}

void Fait(void* donnees, xdg_activation_token_v1*, const char* jeton)
{
    auto* etat = static_cast<Etat*>(donnees);
    etat->jeton = jeton;
    etat->recu = true;
}

const wl_registry_listener kEcouteRegistre = {Annonce, Retrait};
const xdg_activation_token_v1_listener kEcouteJeton = {Fait};

}  // namespace

int main(int argc, char* argv[])
{
    wl_display* affichage = wl_display_connect(nullptr);
    if (!affichage) {
        std::fputs("jeton: pas de compositeur Wayland\n", stderr);
        return 1;
    }
    Etat etat;
    wl_registry* registre = wl_display_get_registry(affichage);
    wl_registry_add_listener(registre, &kEcouteRegistre, &etat);
    // The roundtrip waits until the registry's announcements have reached Annonce, so the check
    // that follows sees any activation global.
    wl_display_roundtrip(affichage);
    if (!etat.activation) {
        std::fputs("jeton: le compositeur n'offre pas xdg_activation_v1\n", stderr);
        return 2;
    }
    xdg_activation_token_v1* demande = xdg_activation_v1_get_activation_token(etat.activation);
    xdg_activation_token_v1_add_listener(demande, &kEcouteJeton, &etat);
    if (argc > 1)
        xdg_activation_token_v1_set_app_id(demande, argv[1]);
    xdg_activation_token_v1_commit(demande);
    // Ends once the token arrives, or when dispatching fails because the connection is lost, which
    // the next test turns into exit 1.
    while (!etat.recu && wl_display_dispatch(affichage) >= 0) {
    }
    if (!etat.recu)
        return 1;
    std::printf("%s\n", etat.jeton.c_str());
    xdg_activation_token_v1_destroy(demande);
    xdg_activation_v1_destroy(etat.activation);
    wl_registry_destroy(registre);
    wl_display_disconnect(affichage);
    return 0;
}
