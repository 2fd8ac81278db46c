#pragma once

#include <QObject>

namespace okavire::qt {

// Drops the keyboard events that are waiting to be delivered: while it is installed on the
// application and the waiting events are processed, every key press, release, input-method
// commit and shortcut query is swallowed; the other events (timers, painting) go through.
class Filtre_touches : public QObject {
  public:
    // Processes what waits now; true when at least one keyboard event was dropped.
    bool Retirer_touches_en_attente();

  protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

  private:
    int retirees_ = 0;
};

} // namespace okavire::qt
