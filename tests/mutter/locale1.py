"""A stand-in for the system's locale service (org.freedesktop.locale1) on a test's own
system bus, which the bus starts when mutter asks for it: it gives the keyboard layout named
on the command line, as systemd-localed gives the one the system was installed with.

Usage: locale1.py LAYOUT (started by the bus: tests/outils/avec-mutter)."""

import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.locale1"
PROPRIETES = "org.freedesktop.DBus.Properties"


class Locale(dbus.service.Object):
    def __init__(self, bus, disposition):
        super().__init__(bus, "/org/freedesktop/locale1")
        self._valeurs = {
            "Locale": dbus.Array(["LANG=fr_FR.UTF-8"], signature="s"),
            "VConsoleKeymap": disposition,
            "VConsoleKeymapToggle": "",
            "X11Layout": disposition,
            "X11Model": "pc105",
            "X11Variant": "",
            "X11Options": "",
        }

    @dbus.service.method(PROPRIETES, in_signature="ss", out_signature="v")
    def Get(self, interface, nom):
        return self.GetAll(interface)[nom]

    @dbus.service.method(PROPRIETES, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        if interface != INTERFACE:
            raise dbus.exceptions.DBusException(f"no interface {interface}",
                                                name="org.freedesktop.DBus.Error.UnknownInterface")
        return self._valeurs


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    # The bus that started it: the test's system bus, whatever DBUS_SYSTEM_BUS_ADDRESS says.
    bus = dbus.StarterBus()
    service = Locale(bus, sys.argv[1])
    nom = dbus.service.BusName(INTERFACE, bus)
    GLib.MainLoop().run()
    del service, nom


if __name__ == "__main__":
    main()
