#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

namespace okavire::systeme {

// The outcome of a request to the desktop portal. The portal answers the call at once with a
// request object; whether its backend could do anything comes later, as that object's
// Response signal (0: done). The signal is followed from before the call, on the path the
// portal derives from the caller's name and a token of the caller's choice, so that a
// response sent before the call's own answer is not missed.
class Reponse_portail : public QObject {
    Q_OBJECT
  public:
    // The response's code, or nothing when none came within the bound.
    using Issue = std::function<void(std::optional<uint> code)>;

    // Follows the path the portal will give a request named jeton by this connection.
    Reponse_portail(QDBusConnection bus, const QString& jeton, QObject* parent);

    static QString Chemin_prevu(const QDBusConnection& bus, const QString& jeton);

    // The call's answer named the request's path: the response is awaited on it, bounded.
    // A portal too old to honour the token names another path, which is followed too.
    void Attendre(const QString& chemin, std::chrono::milliseconds delai, Issue issue);

  private slots:
    void Recevoir(const QDBusMessage& signal);

  private:
    void Suivre(const QString& chemin);
    void Conclure(std::optional<uint> code);

    QDBusConnection bus_;
    QString chemin_;
    std::optional<uint> code_recu_;
    Issue issue_;
    QTimer borne_;
};

} // namespace okavire::systeme
