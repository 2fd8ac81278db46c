"""A stand-in for RealtimeKit on the tests' own system bus (DBUS_SYSTEM_BUS_ADDRESS): each
MakeThreadRealtime call is written to a journal, one JSON object a line ({"fil", "priorite",
"expediteur"}), then granted as the real service grants it (round-robin, reset on fork),
which the test may do since it runs as root. The journal's first line is {"pret": true}.

  realtimekit.py JOURNAL"""

import json
import os
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NOM = "org.freedesktop.RealtimeKit1"
CHEMIN = "/org/freedesktop/RealtimeKit1"
SCHED_RESET_ON_FORK = 0x40000000


class Realtimekit(dbus.service.Object):
    def __init__(self, bus, journal):
        super().__init__(bus, CHEMIN)
        self.journal = journal

    @dbus.service.method(NOM, in_signature="tu", out_signature="", sender_keyword="expediteur")
    def MakeThreadRealtime(self, fil, priorite, expediteur=None):
        self.Noter({"fil": int(fil), "priorite": int(priorite), "expediteur": str(expediteur)})
        os.sched_setscheduler(int(fil), os.SCHED_RR | SCHED_RESET_ON_FORK,
                              os.sched_param(int(priorite)))

    def Noter(self, entree):
        self.journal.write(json.dumps(entree) + "\n")
        self.journal.flush()


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SystemBus()
    with open(sys.argv[1], "w", encoding="utf-8") as journal:
        service = Realtimekit(bus, journal)
        nom = dbus.service.BusName(NOM, bus)
        service.Noter({"pret": True})
        GLib.MainLoop().run()
        del nom


if __name__ == "__main__":
    main()
