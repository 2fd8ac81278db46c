#pragma once

#include <deque>
#include <functional>
#include <string>

#include "core/plateforme/boite_message.h"
#include "core/plateforme/ecran_veille.h"
#include "core/plateforme/etiquettes.h"
#include "core/plateforme/fenetre.h"
#include "core/plateforme/minuterie.h"
#include "core/plateforme/vue_texte.h"
#include "simulation/journal.h"

namespace okavire::simulation {

// Journal lines: "caption <label> <text>", "repaint <label>".
class Etiquettes_simulees : public Etiquettes {
  public:
    explicit Etiquettes_simulees(Journal& journal) : journal_(journal) {}
    void Definir_legende(Etiquette etiquette, const std::string& legende) override;
    void Rafraichir(Etiquette etiquette) override;
    const std::string& Legende(Etiquette etiquette) const;

  private:
    Journal& journal_;
    std::string legendes_[4] = {" ", "", "", ""};
};

// Journal lines: "box <text>", "platform box <text>". While a box is "open", the test's
// hook runs: a modal box keeps the timer ticking, so a test may tick there.
class Boite_simulee : public Boite_message {
  public:
    explicit Boite_simulee(Journal& journal) : journal_(journal) {}
    void Afficher_erreur(const std::string& texte) override;
    void Afficher_erreur_plateforme(const std::string& texte) override;
    std::function<void()> pendant_affichage;

  private:
    Journal& journal_;
};

// Journal lines: "timer on", "timer off". Resting and waking are not journaled (they change
// nothing the user notices); `au_repos` tells whether the timer rests.
class Minuterie_simulee : public Minuterie {
  public:
    explicit Minuterie_simulee(Journal& journal) : journal_(journal) {}
    void Activer() override;
    void Desactiver() override;
    void Reveiller() override { au_repos = false; }
    void Reposer() override { au_repos = true; }
    // Whether a real timer would tick now.
    bool Tourne() const { return active && !au_repos; }
    bool active = true; // enabled from the window's creation
    bool au_repos = false;

  private:
    Journal& journal_;
};

// Journal lines: "window close", "window repaint", "drop key <name>". The test queues the
// key messages that the flush would find waiting.
class Fenetre_simulee : public Fenetre {
  public:
    explicit Fenetre_simulee(Journal& journal) : journal_(journal) {}
    void Fermer() override;
    void Rafraichir() override;
    bool Retirer_message_touche() override;
    std::deque<std::string> touches_en_attente;
    bool fermee = false;

  private:
    Journal& journal_;
};

// Journal lines: "text repaint", "text focus".
class Vue_texte_simulee : public Vue_texte {
  public:
    explicit Vue_texte_simulee(Journal& journal) : journal_(journal) {}
    void Rafraichir() override;
    void Prendre_focus() override;

  private:
    Journal& journal_;
};

// Every character is the same width, as with a fixed-pitch font.
class Mesure_fixe : public Mesure_texte {
  public:
    explicit Mesure_fixe(int largeur_caractere = 7, int hauteur_ligne = 13)
        : largeur_caractere_(largeur_caractere), hauteur_ligne_(hauteur_ligne) {}
    int Largeur(std::u32string_view caracteres) const override {
        return static_cast<int>(caracteres.size()) * largeur_caractere_;
    }
    int Hauteur_ligne() const override { return hauteur_ligne_; }

  private:
    int largeur_caractere_;
    int hauteur_ligne_;
};

// Journal lines: "screensaver read", "screensaver on", "screensaver off".
class Ecran_veille_simule : public Ecran_veille {
  public:
    explicit Ecran_veille_simule(Journal& journal) : journal_(journal) {}
    bool Est_actif() override;
    void Definir_actif(bool actif) override;
    bool actif = true;

  private:
    Journal& journal_;
};

} // namespace okavire::simulation
