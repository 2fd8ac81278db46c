// The whole editor on the simulated platform, driven by the fuzzer's bytes: keys, ticks,
// clips ending, the wave device and the printer refusing, files missing, failing,
// oversized or in UTF-8, a length limit. After every event the rules that a user relies
// on are checked, and a broken one aborts the run.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>

#include "core/codage/codage_fichier.h"
#include "core/codage/cp1252.h"
#include "core/editeur/editeur.h"
#include "fuzz/dossier_fuzz.h"
#include "fuzz/lecteur_octets.h"
#include "fuzz/regles.h"
#include "simulation/plateforme_simulee.h"
#include "support/dossier_temporaire.h"

namespace okavire::fuzz {
namespace {

// The key-downs the editor acts on, and a few it only consumes.
constexpr std::array<std::uint16_t, 28> touches = {
    touche::f1,          touche::Fonction(2),  touche::Fonction(3),  touche::Fonction(4),
    touche::Fonction(5), touche::Fonction(6),  touche::Fonction(7),  touche::Fonction(8),
    touche::Fonction(9), touche::Fonction(10), touche::Fonction(11), touche::f12,
    touche::shift,       touche::ctrl,         touche::alt,          touche::verrou_majuscules,
    touche::page_haut,   touche::page_bas,     touche::fin,          touche::debut,
    touche::gauche,      touche::haut,         touche::droite,       touche::bas,
    touche::suppr,       touche::volume,       touche::echap,        touche::lettre_a};

// The virtual key of a typed character, as a French keyboard gives it.
std::uint16_t Touche_du_caractere(std::uint8_t caractere) {
    if (caractere >= 'a' && caractere <= 'z') {
        return static_cast<std::uint16_t>(caractere - 'a' + touche::lettre_a);
    }
    if ((caractere >= 'A' && caractere <= 'Z') || (caractere >= '0' && caractere <= '9') ||
        caractere == touche::retour_arriere || caractere == touche::entree ||
        caractere == touche::echap || caractere == touche::espace) {
        return caractere;
    }
    return touche::sans_numero;
}

// A typed character; never '/', which a text made the stem of the file names would turn
// into a path out of the working directory.
std::uint8_t Caractere(Lecteur_octets& lecteur) {
    const std::uint8_t caractere = lecteur.Octet();
    return caractere == '/' ? '\\' : caractere;
}

constexpr Resultat_wave code_refus = 7;
constexpr std::uint8_t carte_refusee = 0x0E;
constexpr std::uint32_t fin_de_tout_clip_ms = 10000;
constexpr int tours_pour_finir = 1000;
constexpr std::size_t pas_montres = 80;
constexpr std::size_t longueur_pas_montree = 100;
// Texts wrapped afresh to check the lines: the long paragraphs, not the 100 kB text, whose
// wrapping the text area's own target checks. A line table gone wrong stays wrong until the
// text is wrapped whole again, so a check every few events and at the end finds it, for a
// fraction of the cost of one after each.
constexpr std::size_t longueur_recoupee_au_plus = 32 * 1024;
constexpr std::size_t evenements_entre_recoupes = 16;

// One run of the editor from one input.
class Course {
  public:
    Course(Lecteur_octets& lecteur, Dossier_fuzz& dossier);
    void Jouer();
    void Finir();

  private:
    void Evenement();
    void Taper(std::uint8_t caractere);
    void Tic();
    void Refuser_wave();
    void Regler_imprimante();
    void Limiter();
    bool Silencieux() const;
    void Laisser_finir();
    void Avant_gestionnaire() const;
    void Verifier();
    void Verifier_lignes() const;
    void Verifier_sauvegarde() const;
    void Compter_refus();
    void Exiger(bool condition, const char* regle) const;

    Lecteur_octets& lecteur_;
    Dossier_fuzz& dossier_;
    simulation::Plateforme_simulee plateforme_;
    std::unique_ptr<Editeur> editeur_;
    std::size_t fermetures_refusees_ = 0;
    std::size_t verifications_ = 0;
    // The journal's last lines, shown with a broken rule.
    std::deque<std::string> derniers_pas_;
};

Course::Course(Lecteur_octets& lecteur, Dossier_fuzz& dossier)
    : lecteur_(lecteur), dossier_(dossier) {
    dossier_.Preparer(lecteur_);
    // A clock that leaps a second at every read: the calibrated waits end at once.
    plateforme_.horloge.pas = 1000;
    // The sound card: a mixer with a speakers line or none, and now and then no output
    // device, which the start-up refuses.
    const std::uint8_t carte = lecteur_.Octet();
    if ((carte & 1) != 0) {
        simulation::Monter_carte_typique(plateforme_.mixer);
    }
    if ((carte & carte_refusee) == carte_refusee) {
        plateforme_.wave.sorties = 0;
    }
    // A modal box keeps the timer ticking: the input says how often, and whether clips
    // end meanwhile.
    plateforme_.boite.pendant_affichage = [this] {
        const std::uint8_t octet = lecteur_.Octet();
        for (int i = 0; i < (octet & 3); ++i) {
            Tic();
        }
        plateforme_.wave.Avancer(octet >> 2);
    };
    editeur_ = std::make_unique<Editeur>(plateforme_.plateforme);
    Avant_gestionnaire();
    editeur_->Demarrer();
    Verifier();
}

void Course::Jouer() {
    while (!lecteur_.Fini() && !plateforme_.fenetre.fermee) {
        Evenement();
        Verifier();
    }
}

void Course::Evenement() {
    switch (lecteur_.Choix(12)) {
    case 0:
    case 1:
        Taper(Caractere(lecteur_));
        break;
    case 2: {
        const std::uint16_t touche = touches[lecteur_.Choix(touches.size())];
        const std::uint8_t modificateurs = lecteur_.Octet();
        Avant_gestionnaire();
        editeur_->Touche_enfoncee(
            touche, {.shift = (modificateurs & 1) != 0, .ctrl = (modificateurs & 2) != 0});
        if (touche == touche::Fonction(2)) {
            Verifier_sauvegarde();
        }
        break;
    }
    case 3:
        Avant_gestionnaire();
        editeur_->Caractere_recu(Caractere(lecteur_));
        break;
    case 4:
        Avant_gestionnaire();
        editeur_->Touche_relachee(touches[lecteur_.Choix(touches.size())]);
        break;
    case 5:
        for (std::size_t i = 0; i <= lecteur_.Choix(16); ++i) {
            Tic();
        }
        break;
    case 6:
        plateforme_.wave.Avancer(lecteur_.Mot());
        break;
    case 7:
        Refuser_wave();
        break;
    case 8:
        Limiter();
        break;
    case 9:
        dossier_.Alterer(lecteur_);
        break;
    case 10:
        Regler_imprimante();
        break;
    default:
        Laisser_finir();
        break;
    }
}

// A key as the window delivers it: key-down, then its character, then key-up.
void Course::Taper(std::uint8_t caractere) {
    const std::uint16_t touche = Touche_du_caractere(caractere);
    Avant_gestionnaire();
    editeur_->Touche_enfoncee(touche, {});
    Avant_gestionnaire();
    editeur_->Caractere_recu(caractere);
    Avant_gestionnaire();
    editeur_->Touche_relachee(touche);
}

// The timer ticks while it is enabled and not resting, behind a box too.
void Course::Tic() {
    if (plateforme_.minuterie.Tourne()) {
        Avant_gestionnaire();
        editeur_->Tic_minuterie();
    }
}

void Course::Refuser_wave() {
    auto& wave = plateforme_.wave;
    const std::array<Resultat_wave*, 6> echecs = {
        &wave.echec_ouverture,        &wave.echec_preparation, &wave.echec_ecriture,
        &wave.echec_reinitialisation, &wave.echec_retrait,     &wave.echec_fermeture};
    *echecs[lecteur_.Choix(echecs.size())] = lecteur_.Oui() ? code_refus : 0;
}

void Course::Regler_imprimante() {
    auto& imprimante = plateforme_.imprimante;
    const std::uint8_t octet = lecteur_.Octet();
    imprimante.presente = (octet & 1) == 0;
    imprimante.fermeture_en_echec = (octet & 2) != 0;
    imprimante.ligne_en_echec = (octet >> 2) - 1;
}

void Course::Limiter() {
    const std::uint8_t octet = lecteur_.Octet();
    if (octet == 0) {
        editeur_->Zone().Definir_limite(std::nullopt);
    } else {
        editeur_->Zone().Definir_limite(editeur_->Zone().Longueur() + octet % 4);
    }
}

bool Course::Silencieux() const {
    return editeur_->Son().Son_termine() && editeur_->Son().Ouvertures_en_cours() == 0;
}

// Time runs until every clip has played and the ticks have done what follows them.
void Course::Laisser_finir() {
    for (int tour = 0; tour < tours_pour_finir && plateforme_.minuterie.Tourne(); ++tour) {
        Tic();
        Verifier();
        if (Silencieux()) {
            return;
        }
        plateforme_.wave.Avancer(fin_de_tout_clip_ms);
    }
}

// The device lets everything through from now on: every clip must then be released, by
// the ticks while the editor runs, by the editor's end once it has left.
void Course::Finir() {
    Verifier_lignes();
    auto& wave = plateforme_.wave;
    wave.echec_ouverture = wave.echec_preparation = wave.echec_ecriture = 0;
    wave.echec_reinitialisation = wave.echec_retrait = wave.echec_fermeture = 0;
    if (plateforme_.minuterie.active) {
        Laisser_finir();
        // A clip whose write was refused is never marked done: it goes once a later clip
        // has been played, and Ctrl is spoken without changing anything else.
        if (!Silencieux()) {
            Avant_gestionnaire();
            editeur_->Touche_enfoncee(touche::ctrl, {});
            Avant_gestionnaire();
            editeur_->Touche_relachee(touche::ctrl);
            Laisser_finir();
        }
        Exiger(Silencieux(), "every clip released once played, with the device willing");
    }
    editeur_.reset();
    Compter_refus();
    Exiger(wave.Ouvertures_non_fermees() <= fermetures_refusees_,
           "no opening of the device left open once the editor has ended");
}

void Course::Avant_gestionnaire() const {
    Exiger(editeur_->Parole().File_vide(), "the speech queue empty when a handler starts");
}

void Course::Verifier() {
    Avant_gestionnaire();
    const char* regle = Regle_positions_rompue(editeur_->Zone());
    Exiger(regle == nullptr, regle);
    const bool travail_en_attente = !editeur_->Son().Son_termine() ||
                                    editeur_->Son().Ouvertures_en_cours() > 0 ||
                                    editeur_->Parole().Travail_en_attente();
    Exiger(!travail_en_attente || !plateforme_.minuterie.active || plateforme_.minuterie.Tourne(),
           "the timer never rests while a clip, a check or a reading waits for it");
    Compter_refus();
    Exiger(plateforme_.wave.Ouvertures_non_fermees() <=
               editeur_->Son().Ouvertures_en_cours() + fermetures_refusees_,
           "every opening of the device followed by the editor until it is closed");
    if (++verifications_ % evenements_entre_recoupes == 0) {
        Verifier_lignes();
    }
}

// An edit re-wraps only the lines near it: they must be those of the text wrapped afresh.
void Course::Verifier_lignes() const {
    if (editeur_->Zone().Longueur() > longueur_recoupee_au_plus) {
        return;
    }
    Zone_texte entiere(plateforme_.mesure, largeur_zone_texte, hauteur_zone_texte);
    entiere.Remplacer_texte(editeur_->Zone().Texte());
    Exiger(entiere.Lignes_affichees() == editeur_->Zone().Lignes_affichees(),
           "the lines after an edit are those of the text wrapped afresh");
}

// An F2 that showed no box leaves the ".TXT" holding the text in the encoding it came in.
void Course::Verifier_sauvegarde() const {
    if (!plateforme_.journal.Filtrer("box ").empty()) {
        return;
    }
    Exiger(support::Lire_octets(Vers_utf8(editeur_->Mantisse() + ".TXT")) ==
               Encoder_fichier(editeur_->Zone().Texte(), editeur_->Codage_texte(),
                               editeur_->Zone().Fin_de_ligne_du_texte()),
           "F2 saves the text in the encoding it came in");
}

// The device's refused closes leave their opening open, as a real one would: those are
// not the editor's leaks. The journal is emptied as it is read, so that it stays small.
void Course::Compter_refus() {
    for (const auto& ligne : plateforme_.journal.Lignes()) {
        if (ligne.starts_with("wave close ") && ligne.find(" -> ") != std::string::npos) {
            ++fermetures_refusees_;
        }
        derniers_pas_.push_back(ligne.substr(0, longueur_pas_montree));
        if (derniers_pas_.size() > pas_montres) {
            derniers_pas_.pop_front();
        }
    }
    plateforme_.journal.Effacer();
}

void Course::Exiger(bool condition, const char* regle) const {
    if (condition) {
        return;
    }
    for (const auto& pas : derniers_pas_) {
        std::fprintf(stderr, "  %s\n", pas.c_str());
    }
    for (const auto& ligne : plateforme_.journal.Lignes()) {
        std::fprintf(stderr, "  %s\n", ligne.substr(0, longueur_pas_montree).c_str());
    }
    std::fprintf(stderr, "broken rule: %s\n", regle);
    std::abort();
}

} // namespace
} // namespace okavire::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    // Made once for the whole fuzzing run, put back before each input.
    static okavire::fuzz::Dossier_fuzz dossier;
    okavire::fuzz::Lecteur_octets lecteur(donnees, taille);
    okavire::fuzz::Course course(lecteur, dossier);
    course.Jouer();
    course.Finir();
    return 0;
}
