#include "linux/son/temps_reel.h"

#include <dbus/dbus.h>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace okavire::systeme {
namespace {

constexpr const char* service_rtkit = "org.freedesktop.RealtimeKit1";
constexpr const char* chemin_rtkit = "/org/freedesktop/RealtimeKit1";

// A thread that has run past its real-time allowance without blocking is stuck: every thread of
// the process goes back to normal scheduling, and the machine with it, instead of the kernel
// ending the program (and the text being written) at the hard limit. Only system calls here:
// this runs in a signal handler.
extern "C" void Renoncer_au_temps_reel(int) {
    const int erreur = errno;
    const int dossier = open("/proc/self/task", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dossier >= 0) {
        alignas(dirent64) char tampon[2048];
        ssize_t lus = 0;
        while ((lus = getdents64(dossier, tampon, sizeof tampon)) > 0) {
            for (ssize_t position = 0; position < lus;) {
                const auto* entree = reinterpret_cast<const dirent64*>(tampon + position);
                pid_t fil = 0;
                for (const char* c = entree->d_name; *c >= '0' && *c <= '9'; ++c) {
                    fil = fil * 10 + (*c - '0');
                }
                const sched_param normal{};
                if (fil > 0) {
                    sched_setscheduler(fil, SCHED_OTHER, &normal);
                }
                position += entree->d_reclen;
            }
        }
        close(dossier);
    }
    errno = erreur;
}

// Bounds the time a real-time thread may run without blocking, which also keeps a stuck thread
// from holding a processor. A tighter bound set before is kept; it may have come with the
// process, from a parent that set it (the limit outlives exec, the handler does not), and the
// fallback is set up all the same: without it the first limit would end the program.
void Borner_temps_reel(Temps_reel::Bornes bornes) {
    struct sigaction action {};
    if (sigaction(SIGXCPU, nullptr, &action) == 0 && action.sa_handler == SIG_DFL) {
        action.sa_handler = Renoncer_au_temps_reel;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGXCPU, &action, nullptr);
    }
    rlimit limite{};
    const auto avant_repli = static_cast<rlim_t>(bornes.avant_repli.count());
    const auto max = static_cast<rlim_t>(bornes.max.count());
    if (getrlimit(RLIMIT_RTTIME, &limite) == 0 && limite.rlim_max <= max) {
        return;
    }
    limite.rlim_cur = avant_repli;
    limite.rlim_max = max;
    setrlimit(RLIMIT_RTTIME, &limite);
}

// Fails, and leaves the thread as it is, where the process may not.
void Par_le_noyau(pid_t fil) {
    const sched_param parametre{.sched_priority = Temps_reel::priorite};
    sched_setscheduler(fil, SCHED_RR, &parametre);
}

} // namespace

Temps_reel::~Temps_reel() {
    if (bus_ != nullptr) {
        dbus_connection_close(bus_);
        dbus_connection_unref(bus_);
    }
}

void Temps_reel::Passer_en_temps_reel(pid_t fil) {
    if (!Par_realtimekit(fil)) {
        Par_le_noyau(fil);
    }
}

// A private connection of our own, opened at the first request and kept for the next threads;
// null when there is no system bus.
DBusConnection* Temps_reel::Bus_systeme() {
    if (!bus_essaye_) {
        bus_essaye_ = true;
        DBusError erreur;
        dbus_error_init(&erreur);
        bus_ = dbus_bus_get_private(DBUS_BUS_SYSTEM, &erreur);
        dbus_error_free(&erreur);
        if (bus_ != nullptr) {
            dbus_connection_set_exit_on_disconnect(bus_, false);
        }
    }
    return bus_;
}

// RealtimeKit lends real-time scheduling only to a process that bounds it as it requires.
// Without a system bus, the looser bound is set for the threads that set it themselves.
bool Temps_reel::Par_realtimekit(pid_t fil) {
    DBusConnection* bus = Bus_systeme();
    if (bus == nullptr) {
        Borner_temps_reel(bornes_noyau);
        return false;
    }
    Borner_temps_reel(bornes_realtimekit);
    return Demander_a_realtimekit(bus, fil);
}

bool Temps_reel::Demander_a_realtimekit(DBusConnection* bus, pid_t fil) {
    DBusMessage* demande = dbus_message_new_method_call(service_rtkit, chemin_rtkit, service_rtkit,
                                                        "MakeThreadRealtime");
    if (demande == nullptr) {
        return false;
    }
    const auto numero = static_cast<dbus_uint64_t>(fil);
    const dbus_uint32_t priorite_demandee = priorite;
    dbus_message_append_args(demande, DBUS_TYPE_UINT64, &numero, DBUS_TYPE_UINT32,
                             &priorite_demandee, DBUS_TYPE_INVALID);
    DBusError erreur;
    dbus_error_init(&erreur);
    DBusMessage* reponse = dbus_connection_send_with_reply_and_block(
        bus, demande, static_cast<int>(borne_reponse.count()), &erreur);
    dbus_message_unref(demande);
    const bool accorde = reponse != nullptr && !dbus_error_is_set(&erreur);
    if (reponse != nullptr) {
        dbus_message_unref(reponse);
    }
    dbus_error_free(&erreur);
    return accorde;
}

} // namespace okavire::systeme
