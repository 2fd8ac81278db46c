#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/plateforme/peripherique_mixer.h"
#include "simulation/journal.h"

namespace okavire::simulation {

// An item of a list control: the line it stands for.
struct Element_simule {
    std::uint32_t id_ligne = 0;
    std::string nom{};
};

struct Controle_simule {
    std::uint32_t identifiant = 0;
    std::uint32_t type = 0;
    bool uniforme = false;
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 65535;
    std::vector<Element_simule> elements{}; // the items of a list control
    // For each channel of the control (one when uniform, else its line's), one value, or one
    // per item for a list, the items of the first channel first. Left empty, all start at 0.
    std::vector<std::uint32_t> valeurs{};
};

struct Ligne_simulee {
    std::uint32_t identifiant = 0;
    std::uint32_t type_composant = 0;
    std::string nom_court{};
    std::uint32_t canaux = 2;
    std::uint32_t destination = 0; // index of the destination, or of the one it feeds
    bool est_source = false;
    std::uint32_t source = 0; // index among the destination's sources
    std::vector<Controle_simule> controles{};
};

// Which call a test makes fail, and what names the call: a component type, a line
// identifier, a source index or a control identifier.
enum class Appel_mixer {
    ligne_par_type,   // by component type
    ligne_par_id,     // by line identifier
    ligne_par_source, // by source index
    controles,        // by line identifier
    lecture,          // by control identifier
    ecriture,         // by control identifier
    textes,           // by control identifier
};

// A sound card's mixer built by the test: destinations, their sources, and their
// controls with values the test reads and changes. Journal line for every write that the
// card accepts: "mixer set <control id> <values sent>".
class Mixer_simule : public Peripherique_mixer {
  public:
    static constexpr Resultat_mixer code_introuvable = 1024;
    static constexpr Resultat_mixer code_invalide = 1025;
    static constexpr Resultat_mixer code_echec = 1026;

    explicit Mixer_simule(Journal& journal) : journal_(journal) {}

    void Ajouter_destination(std::uint32_t id, std::uint32_t type, std::string nom,
                             std::uint32_t canaux = 2);
    void Ajouter_source(std::uint32_t id_destination, std::uint32_t id, std::uint32_t type,
                        std::string nom, std::uint32_t canaux = 2);
    void Ajouter_controle(std::uint32_t id_ligne, Controle_simule controle);
    // The values of a control as the card holds them; a test may change them.
    std::vector<std::uint32_t>& Valeurs(std::uint32_t id_controle);
    void Faire_echouer(Appel_mixer appel, std::uint32_t cle, Resultat_mixer code = code_echec);

    std::uint32_t nombre_peripheriques = 1;
    // Runs at every call except the device count.
    std::function<void()> a_chaque_appel;

    std::uint32_t Nombre_peripheriques() override { return nombre_peripheriques; }
    Resultat_mixer Ligne_par_type(std::uint32_t type_composant, Info_ligne& ligne) override;
    Resultat_mixer Ligne_par_id(std::uint32_t id_ligne, Info_ligne& ligne) override;
    Resultat_mixer Ligne_par_source(std::uint32_t destination, std::uint32_t source,
                                    Info_ligne& ligne) override;
    Resultat_mixer Lire_controles(std::uint32_t id_ligne,
                                  std::span<Info_controle> controles) override;
    Resultat_mixer Lire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                std::uint32_t elements, std::span<std::uint32_t> valeurs) override;
    Resultat_mixer Ecrire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                  std::uint32_t elements,
                                  std::span<const std::uint32_t> valeurs) override;
    Resultat_mixer Lire_textes(std::uint32_t id_controle, std::uint32_t canaux,
                               std::uint32_t elements, std::span<Texte_element> textes) override;

  private:
    struct Controle_trouve {
        Controle_simule* controle = nullptr;
        std::uint32_t canaux = 0; // the control's own channels
    };

    Resultat_mixer Debut_appel(Appel_mixer appel, std::uint32_t cle);
    Resultat_mixer Decrire(const Ligne_simulee* ligne, Info_ligne& info) const;
    Ligne_simulee* Ligne(std::uint32_t id);
    Controle_trouve Controle(std::uint32_t id);
    // The control exists, and the channels, items and buffer size sent fit it.
    Resultat_mixer Verifier_appel(const Controle_trouve& trouve, std::uint32_t canaux,
                                  std::uint32_t elements, std::size_t par_canal,
                                  std::size_t taille_recue) const;

    Journal& journal_;
    std::deque<Ligne_simulee> lignes_;
    std::map<std::pair<Appel_mixer, std::uint32_t>, Resultat_mixer> echecs_;
};

// A common card: speakers destination (line 1: volume 11 at 40000 of 0–65535, mute 12 on,
// bass 13 at 30000, treble 14 at 20000) with its sources wave-out (line 2: volume 21,
// mute 22), line input (line 3: volume 31, mute 32), microphone (line 4: volume 41,
// mute 42); recording destination (line 5: level 51 of 0–65535 at 5000, one-of list 52 with the
// items Mic and Line, Mic on) with its sources microphone (line 6: volume 61) and line
// input (line 7: volume 71). Every line has two channels.
namespace carte_typique {
inline constexpr std::uint32_t haut_parleurs = 1, sortie_wave = 2, entree_ligne = 3, microphone = 4,
                               enregistrement = 5, micro_enregistre = 6, ligne_enregistree = 7;
inline constexpr std::uint32_t volume_hp = 11, muet_hp = 12, basses = 13, aigus = 14,
                               volume_wave = 21, muet_wave = 22, volume_ligne = 31, muet_ligne = 32,
                               volume_micro = 41, muet_micro = 42, niveau_enregistrement = 51,
                               liste_enregistrement = 52, volume_micro_enregistre = 61,
                               volume_ligne_enregistree = 71;
} // namespace carte_typique

void Monter_carte_typique(Mixer_simule& mixer);

} // namespace okavire::simulation
