#pragma once

#include <QEventLoop>
#include <QObject>

#include "linux/impression/attente_travail.h"

namespace okavire::app {

// The printer's wait on the window's thread: the window's own events go on meanwhile (its
// timer, which ends the clips; its painting; a signal that ends the program), while the
// keys typed are held by Qt and handled once the wait is over, so that none is lost and
// none reaches the editor in the middle of the F11 it is handling.
class Attente_evenements : public QObject, public systeme::Attente_travail {
  public:
    void Attendre(Instant limite, const std::function<bool()>& termine) override;
    // From the job's thread: the wait's loop, on the window's thread, is ended through Qt's
    // event queue.
    void Reveiller() override;

  private:
    QEventLoop* boucle_ = nullptr;
};

} // namespace okavire::app
