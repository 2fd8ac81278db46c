#pragma once

#include <QMessageBox>
#include <QWidget>
#include <functional>

#include "core/plateforme/boite_message.h"
#include "qt/minuterie_qt.h"

namespace okavire::qt {

// The modal boxes, over the window. While one is open the timer keeps ticking and the
// text area gets no key; once it closes, the window takes the keyboard back (the window
// system gives it to no one), so the next key is not lost.
class Boite_message_qt : public Boite_message {
  public:
    static constexpr const char* titre_erreur = "Erreur";
    static constexpr const char* titre_plateforme = "OKAVIRE";

    Boite_message_qt(QWidget& fenetre, Minuterie_qt& minuterie,
                     std::function<void()> reprendre_clavier)
        : fenetre_(fenetre), minuterie_(minuterie),
          reprendre_clavier_(std::move(reprendre_clavier)) {}

    void Afficher_erreur(const std::string& texte) override;
    void Afficher_erreur_plateforme(const std::string& texte) override;

  private:
    void Executer(QMessageBox& boite);

    QWidget& fenetre_;
    Minuterie_qt& minuterie_;
    std::function<void()> reprendre_clavier_;
};

} // namespace okavire::qt
