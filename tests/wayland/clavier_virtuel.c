/* A keyboard for the tests of the program on Wayland. It joins the compositor's seat as a
 * virtual keyboard with the French layout, compiled as the compositor compiles it for its own
 * keyboards (rules evdev, model pc105, layout fr), and presses keys by their evdev names as a
 * physical keyboard would: real key codes, and after each key that changes them the
 * modifiers, which the compositor does not work out for a virtual keyboard.
 *
 * Usage: clavier_virtuel, fed lines on its standard input. A line holds chords separated by
 * spaces; a chord is evdev key names joined by '+' (KEY_LEFTSHIFT+KEY_1), pressed in that
 * order and released the other way. Once a line's keys have reached the compositor it
 * answers "ok" on its standard output. The keyboard stays on the seat until the input ends,
 * as a real one stays plugged in: the seat announces a new keyboard to its clients, which
 * then ask for it, and keys sent before they have are lost to them. */
#define _GNU_SOURCE
#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include "virtual-keyboard-unstable-v1-client-protocol.h"

enum { decalage_xkb = 8, touches_par_accord = 8 };
/* Between two chords, as a typist's keys come apart. */
static const struct timespec pause_entre_accords = {0, 20 * 1000 * 1000};
/* For the clients already there to ask for the new keyboard. */
static const struct timespec attente_annonce = {0, 100 * 1000 * 1000};

/* Every evdev key name, from the kernel's header (generated at build time). */
static const struct {
    const char* nom;
    unsigned code;
} noms_touches[] = {
#include "noms_touches.h"
};

struct clavier {
    struct wl_display* affichage;
    struct wl_seat* siege;
    struct zwp_virtual_keyboard_manager_v1* gestionnaire;
    struct zwp_virtual_keyboard_v1* virtuel;
    struct xkb_context* contexte;
    struct xkb_keymap* disposition;
    struct xkb_state* etat;
};

static void Echouer(const char* message, const char* detail) {
    fprintf(stderr, "clavier_virtuel: %s%s\n", message, detail);
    exit(1);
}

static void Global(void* donnees, struct wl_registry* registre, uint32_t nom, const char* interface,
                   uint32_t version) {
    struct clavier* clavier = donnees;
    (void)version;
    if (strcmp(interface, wl_seat_interface.name) == 0 && clavier->siege == NULL) {
        clavier->siege = wl_registry_bind(registre, nom, &wl_seat_interface, 1);
    } else if (strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0) {
        clavier->gestionnaire =
            wl_registry_bind(registre, nom, &zwp_virtual_keyboard_manager_v1_interface, 1);
    }
}

static void Global_retire(void* donnees, struct wl_registry* registre, uint32_t nom) {
    (void)donnees;
    (void)registre;
    (void)nom;
}

static const struct wl_registry_listener ecoute_registre = {Global, Global_retire};

static void Envoyer_disposition(struct clavier* clavier) {
    const struct xkb_rule_names noms = {.rules = "evdev", .model = "pc105", .layout = "fr"};
    clavier->contexte = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    clavier->disposition =
        xkb_keymap_new_from_names(clavier->contexte, &noms, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (clavier->disposition == NULL) {
        Echouer("the French keymap does not compile", "");
    }
    clavier->etat = xkb_state_new(clavier->disposition);
    char* texte = xkb_keymap_get_as_string(clavier->disposition, XKB_KEYMAP_FORMAT_TEXT_V1);
    const size_t taille = strlen(texte) + 1;
    const int fichier = memfd_create("disposition", MFD_CLOEXEC);
    if (fichier < 0 || write(fichier, texte, taille) != (ssize_t)taille) {
        Echouer("cannot write the keymap", "");
    }
    zwp_virtual_keyboard_v1_keymap(clavier->virtuel, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fichier,
                                   taille);
    close(fichier);
    free(texte);
}

static uint32_t Maintenant_ms(void) {
    struct timespec instant;
    clock_gettime(CLOCK_MONOTONIC, &instant);
    return (uint32_t)(instant.tv_sec * 1000 + instant.tv_nsec / 1000000);
}

static void Changer_touche(struct clavier* clavier, uint32_t code, int enfoncee) {
    zwp_virtual_keyboard_v1_key(clavier->virtuel, Maintenant_ms(), code,
                                enfoncee ? WL_KEYBOARD_KEY_STATE_PRESSED
                                         : WL_KEYBOARD_KEY_STATE_RELEASED);
    if (xkb_state_update_key(clavier->etat, code + decalage_xkb,
                             enfoncee ? XKB_KEY_DOWN : XKB_KEY_UP) == 0) {
        return;
    }
    zwp_virtual_keyboard_v1_modifiers(
        clavier->virtuel, xkb_state_serialize_mods(clavier->etat, XKB_STATE_MODS_DEPRESSED),
        xkb_state_serialize_mods(clavier->etat, XKB_STATE_MODS_LATCHED),
        xkb_state_serialize_mods(clavier->etat, XKB_STATE_MODS_LOCKED),
        xkb_state_serialize_layout(clavier->etat, XKB_STATE_LAYOUT_EFFECTIVE));
}

static uint32_t Code_de(const char* nom) {
    for (size_t i = 0; i < sizeof noms_touches / sizeof noms_touches[0]; ++i) {
        if (strcmp(noms_touches[i].nom, nom) == 0) {
            return noms_touches[i].code;
        }
    }
    Echouer("no key is named ", nom);
    return 0;
}

/* Every name is read before the first key goes down, so that a wrong name leaves no key
 * held. */
static void Jouer_accord(struct clavier* clavier, char* accord) {
    uint32_t codes[touches_par_accord];
    size_t nombre = 0;
    char* reste = NULL;
    for (char* nom = strtok_r(accord, "+", &reste); nom != NULL;
         nom = strtok_r(NULL, "+", &reste)) {
        if (nombre == touches_par_accord) {
            Echouer("too many keys in one chord", "");
        }
        codes[nombre++] = Code_de(nom);
    }
    for (size_t i = 0; i < nombre; ++i) {
        Changer_touche(clavier, codes[i], 1);
    }
    for (size_t i = nombre; i > 0; --i) {
        Changer_touche(clavier, codes[i - 1], 0);
    }
}

static void Jouer_ligne(struct clavier* clavier, char* ligne) {
    char* reste = NULL;
    for (char* accord = strtok_r(ligne, " \t\n", &reste); accord != NULL;
         accord = strtok_r(NULL, " \t\n", &reste)) {
        Jouer_accord(clavier, accord);
        wl_display_flush(clavier->affichage);
        nanosleep(&pause_entre_accords, NULL);
    }
    if (wl_display_roundtrip(clavier->affichage) < 0) {
        Echouer("the compositor went away", "");
    }
    puts("ok");
    fflush(stdout);
}

static void Rejoindre_siege(struct clavier* clavier) {
    clavier->affichage = wl_display_connect(NULL);
    if (clavier->affichage == NULL) {
        Echouer("no Wayland compositor to connect to", "");
    }
    struct wl_registry* registre = wl_display_get_registry(clavier->affichage);
    wl_registry_add_listener(registre, &ecoute_registre, clavier);
    wl_display_roundtrip(clavier->affichage);
    wl_registry_destroy(registre);
    if (clavier->siege == NULL || clavier->gestionnaire == NULL) {
        Echouer("the compositor offers no seat or no virtual keyboards", "");
    }
    clavier->virtuel = zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(
        clavier->gestionnaire, clavier->siege);
    Envoyer_disposition(clavier);
    wl_display_roundtrip(clavier->affichage);
    nanosleep(&attente_annonce, NULL);
}

static void Quitter_siege(struct clavier* clavier) {
    zwp_virtual_keyboard_v1_destroy(clavier->virtuel);
    zwp_virtual_keyboard_manager_v1_destroy(clavier->gestionnaire);
    wl_seat_destroy(clavier->siege);
    wl_display_roundtrip(clavier->affichage);
    wl_display_disconnect(clavier->affichage);
    xkb_state_unref(clavier->etat);
    xkb_keymap_unref(clavier->disposition);
    xkb_context_unref(clavier->contexte);
}

int main(void) {
    struct clavier clavier = {0};
    Rejoindre_siege(&clavier);
    char* ligne = NULL;
    size_t capacite = 0;
    while (getline(&ligne, &capacite, stdin) >= 0) {
        Jouer_ligne(&clavier, ligne);
    }
    free(ligne);
    Quitter_siege(&clavier);
    return 0;
}
