#pragma once

#include <QAccessibleObject>

namespace okavire::qt {

// The program as a screen reader lists the running applications: named as its window,
// "L'OKAVIRE", not after its executable. A screen reader says this name and files the
// settings a user makes for this application alone under it.
class Accessible_application : public QAccessibleApplication {
  public:
    QString text(QAccessible::Text genre) const override;
};

// Makes Qt give the application this interface; before a screen reader first asks for it,
// as Qt then keeps it. Calling it again changes nothing.
void Installer_accessibilite_application();

} // namespace okavire::qt
