#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/plateforme/horloge.h"
#include "core/plateforme/imprimante.h"
#include "core/plateforme/tonalite.h"
#include "simulation/journal.h"

namespace okavire::simulation {

// Reports the platform identifier a test chooses (2 by default: the tone service exists).
class Version_simulee : public Version_systeme {
  public:
    std::uint32_t Identifiant_plateforme() override { return identifiant; }
    std::uint32_t identifiant = 2;
};

// Journal line: "tone <hz> <ms>".
class Bip_simule : public Service_bip {
  public:
    explicit Bip_simule(Journal& journal) : journal_(journal) {}
    void Bip(std::uint32_t frequence, std::uint32_t duree_ms) override;

  private:
    Journal& journal_;
};

// Journal lines: "in 0x61", "out 0x61 0x33" (hexadecimal, two digits for the value).
class Ports_simules : public Ports_es {
  public:
    explicit Ports_simules(Journal& journal) : journal_(journal) {}
    std::uint16_t Lire(std::uint16_t port) override;
    void Ecrire(std::uint8_t valeur, std::uint16_t port) override;
    std::map<std::uint16_t, std::uint16_t> valeurs; // what a read of each port gives

  private:
    Journal& journal_;
};

// A tick count that a test sets; by default every read moves it on by `pas` ms, so that
// anything that waits on the clock ends.
class Horloge_simulee : public Horloge {
  public:
    std::uint32_t Nombre_ticks() override;
    std::uint32_t maintenant = 0;
    std::uint32_t pas = 1;
    // When set, gives each read's value instead (the test scripts the clock).
    std::function<std::uint32_t()> lecture;
};

// A default printer. Journal lines: "print open", "print line <UTF-8 text>", "print close".
// A test can make the open, the n-th line or the close fail.
class Imprimante_simulee : public Imprimante {
  public:
    explicit Imprimante_simulee(Journal& journal) : journal_(journal) {}
    void Ouvrir() override;
    void Ecrire_ligne(std::string_view ligne) override;
    void Fermer() override;

    bool presente = true;    // false: no default printer
    int ligne_en_echec = -1; // 0-based line whose write fails
    bool fermeture_en_echec = false;
    std::vector<std::string> pages; // the lines of the jobs closed, cp1252

  private:
    Journal& journal_;
    std::vector<std::string> travail_;
};

} // namespace okavire::simulation
