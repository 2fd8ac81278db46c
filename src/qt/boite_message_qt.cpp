#include "qt/boite_message_qt.h"

namespace okavire::qt {

void Boite_message_qt::Afficher_erreur(const std::string& texte) {
    QMessageBox boite(QMessageBox::Critical, QString::fromUtf8(titre_erreur),
                      QString::fromStdString(texte), QMessageBox::Ok, &fenetre_);
    Executer(boite);
}

// The framework's own box for an error a service raised: its standard critical box, under
// the program's name, with the error's text.
void Boite_message_qt::Afficher_erreur_plateforme(const std::string& texte) {
    QMessageBox boite(QMessageBox::Critical, QString::fromUtf8(titre_plateforme),
                      QString::fromStdString(texte), QMessageBox::Ok, &fenetre_);
    Executer(boite);
}

void Boite_message_qt::Executer(QMessageBox& boite) {
    boite.setTextFormat(Qt::PlainText);
    minuterie_.Relancer_si_active();
    boite.exec();
    if (reprendre_clavier_) {
        reprendre_clavier_();
    }
}

} // namespace okavire::qt
