# What the test servers' scripts of this folder share: sourced, never run. The script that
# sources it sets `outils` to this folder first:
#   outils=$(cd "$(dirname "$0")" && pwd)
#   . "$outils/commun.sh"
# The functions' own variables carry their function's name, as sh has no local ones.

# Makes DOSSIER, mode 700 as a session's runtime directory must be, and exports it as
# XDG_RUNTIME_DIR.
preparer_repertoire_execution() { # DOSSIER
    mkdir -m 700 "$1"
    XDG_RUNTIME_DIR=$1
    export XDG_RUNTIME_DIR
}

# Starts COMMANDE… in the background, its input from nowhere, its output and errors added
# to JOURNAL; its process id is left in lance_pid.
lancer() { # JOURNAL COMMANDE…
    lancer_journal=$1
    shift
    "$@" </dev/null >>"$lancer_journal" 2>&1 &
    lance_pid=$!
}

# Adds the process id of the last `lancer` to FICHIER, one a line, for a later stop.
noter_pid() { # FICHIER
    echo "$lance_pid" >>"$1"
}

# Waits until COMMANDE… succeeds (what it prints is thrown away), trying every 0.05 s for
# SECONDES at most; fails, saying QUOI, once they have passed or once the process PID has
# ended ("" for no process). The bounds are generous, for a loaded machine.
attendre() { # QUOI PID SECONDES COMMANDE…
    attendre_quoi=$1
    attendre_pid=$2
    attendre_essais=$(($3 * 20))
    shift 3
    until "$@" >/dev/null 2>&1; do
        if [ "$attendre_essais" -le 0 ] ||
            { [ -n "$attendre_pid" ] && ! kill -0 "$attendre_pid" 2>/dev/null; }; then
            echo "$(basename "$0"): $attendre_quoi" >&2
            return 1
        fi
        attendre_essais=$((attendre_essais - 1))
        sleep 0.05
    done
}

# Waits for the socket CHEMIN, as `attendre` does.
attendre_socket() { # CHEMIN QUOI PID SECONDES
    attendre "$2" "$3" "$4" test -S "$1"
}

# Whether the process PID is still there: neither gone nor a zombie that no one reaps here.
est_vivant() { # PID
    ps -o stat= -p "$1" 2>/dev/null | grep -qv Z
}

# Whether the process PID has gone within ESSAIS tries, 0.02 s apart.
attendre_fin() { # PID ESSAIS
    attendre_fin_essais=$2
    while est_vivant "$1"; do
        [ "$attendre_fin_essais" -gt 0 ] || return 1
        attendre_fin_essais=$((attendre_fin_essais - 1))
        sleep 0.02
    done
}

# Stops processes by their ids: each is woken (a frozen one could not leave) and asked to
# end, then given 5 s to go, so that no server still writes its files when its directory is
# removed; one still there is killed. Those this shell started are reaped.
arreter_pids() { # PID…
    for arreter_pid in "$@"; do
        kill -CONT "$arreter_pid" 2>/dev/null || true
        kill "$arreter_pid" 2>/dev/null || true
    done
    for arreter_pid in "$@"; do
        if ! attendre_fin "$arreter_pid" 250; then
            kill -KILL "$arreter_pid" 2>/dev/null || true
            attendre_fin "$arreter_pid" 250 || true
        fi
        wait "$arreter_pid" 2>/dev/null || true
    done
}

# The end of a wrapper: removes its directory (retirer-dossier) and leaves with STATUT, the
# command's, or with 1 when the command passed but the directory could not be removed.
sortir_en_retirant() { # STATUT DOSSIER
    # shellcheck disable=SC2154 # set by the script that sources this file
    if ! "$outils/retirer-dossier" "$2" && [ "$1" -eq 0 ]; then
        exit 1
    fi
    exit "$1"
}

# Runs the function ARRET when the script leaves, also when it is interrupted.
arreter_a_la_sortie() { # ARRET
    # shellcheck disable=SC2064 # the function's name, given now
    trap "$1" EXIT
    trap 'exit 130' INT TERM
}
