#!/usr/bin/env bash
# A Firebird 3 server of our own for the tests of the server path: listens on
# loopback only, keeps its configuration, security database, lock files and
# log in its own folder (no system service involved), and knows one user,
# USRVURN8, whose password is the setting VIVEZ_SENHA_BANCO (never printed).
#
#   scripts/fbserver.sh start   starts it (VIVEZ_SENHA_BANCO must be set) and
#                                writes the connection prefix to $DIR/servidor;
#                                a server still running in $DIR is stopped first
#   scripts/fbserver.sh stop    stops the server this script started
#   scripts/fbserver.sh status  exits 0 when it is running
#
# VIVEZ_FB_DIR (default /tmp/vivez-fbserver-$UID) is its folder and
# VIVEZ_FB_PORTA (default 3050) its port. With port 3050 the prefix is
# "localhost"; with another one "localhost/PORT".
set -euo pipefail

DIR=${VIVEZ_FB_DIR:-/tmp/vivez-fbserver-$(id -u)}
PORTA=${VIVEZ_FB_PORTA:-3050}
FBROOT=/usr/lib/x86_64-linux-gnu/firebird/3.0
SERVIDOR_BIN=/usr/sbin/firebird
SECURITY_ORIGEM=/var/lib/firebird/3.0/system/security3.fdb
PIDFILE="$DIR/firebird.pid"

falha() { echo "fbserver: $*" >&2; exit 1; }

rodando() {
    # The recorded process is alive and still the server (not a later process
    # that was given the same number).
    [ -f "$PIDFILE" ] && kill -0 "$(cat "$PIDFILE")" 2>/dev/null &&
        [ "$(cat "/proc/$(cat "$PIDFILE")/comm" 2>/dev/null)" = firebird ]
}

prepara_pasta() {
    # Only a folder this script made (or a new one) is emptied.
    if [ -e "$DIR" ]; then
        [ -f "$DIR/.vivez-fbserver" ] || falha "$DIR exists and was not made by this script"
        rm -rf "$DIR"
    fi
    mkdir -p "$DIR/root" "$DIR/lock" "$DIR/tmp"
    touch "$DIR/.vivez-fbserver"
    chmod 700 "$DIR"
    # The engine's files come from the installed package, copied rather than
    # linked (the engine resolves modules by their real path); the
    # configuration is ours.
    for item in "$FBROOT"/*; do
        case "$(basename "$item")" in
            firebird.conf|databases.conf|include) ;;
            *) cp -rL "$item" "$DIR/root/" ;;
        esac
    done
    [ -r "$SECURITY_ORIGEM" ] || falha "security database template not found: $SECURITY_ORIGEM"
    cp "$SECURITY_ORIGEM" "$DIR/security3.fdb"
    chmod 600 "$DIR/security3.fdb"
    cat > "$DIR/root/firebird.conf" <<CONF
RemoteBindAddress = 127.0.0.1
RemoteServicePort = $PORTA
ServerMode = Super
AuthServer = Srp
UserManager = Srp
WireCrypt = Enabled
SecurityDatabase = $DIR/security3.fdb
CONF
    cat > "$DIR/root/databases.conf" <<CONF
security.db = $DIR/security3.fdb
CONF
}

ambiente() {
    export FIREBIRD="$DIR/root" FIREBIRD_LOCK="$DIR/lock" FIREBIRD_TMP="$DIR/tmp"
}

cria_usuario() {
    # Embedded access to our own security database, before the server opens it.
    # The password travels on standard input, never on a command line.
    local senha=${VIVEZ_SENHA_BANCO//\'/\'\'}
    ( ambiente
      printf "CREATE OR ALTER USER USRVURN8 PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$senha" |
          isql-fb -q -user SYSDBA "$DIR/security3.fdb" ) > "$DIR/usuario.log" 2>&1 ||
        { cat "$DIR/usuario.log" >&2; falha "could not create the user USRVURN8"; }
}

porta_ocupada() {
    (exec 3<>"/dev/tcp/127.0.0.1/$PORTA") 2>/dev/null
}

inicia() {
    [ -n "${VIVEZ_SENHA_BANCO:-}" ] || falha "VIVEZ_SENHA_BANCO is not set"
    [ -x "$SERVIDOR_BIN" ] || falha "$SERVIDOR_BIN not installed (package firebird3.0-server)"
    # A server of this folder left running by an earlier start (a test run
    # that was killed before its clean-up) knows USRVURN8 with that start's
    # password, not with this one: every connection would be refused with
    # "user name and password are not defined". Start afresh instead.
    if rodando; then
        echo "fbserver: stopping the server left running in $DIR (pid $(cat "$PIDFILE"))"
        parar
    fi
    porta_ocupada && falha "port $PORTA on 127.0.0.1 is already in use; set VIVEZ_FB_PORTA"
    prepara_pasta
    cria_usuario
    ( ambiente; exec "$SERVIDOR_BIN" ) > "$DIR/firebird.out" 2>&1 < /dev/null &
    echo $! > "$PIDFILE"
    for _ in $(seq 1 50); do
        if ! rodando; then
            cat "$DIR/firebird.out" >&2 || true
            falha "the server ended at start"
        fi
        porta_ocupada && break
        sleep 0.1
    done
    porta_ocupada || { parar; falha "the server does not answer on 127.0.0.1:$PORTA"; }
    if [ "$PORTA" = 3050 ]; then echo localhost > "$DIR/servidor"; else echo "localhost/$PORTA" > "$DIR/servidor"; fi
    echo "fbserver: running on 127.0.0.1:$PORTA (pid $(cat "$PIDFILE")), folder $DIR"
}

parar() {
    if rodando; then
        local pid
        pid=$(cat "$PIDFILE")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$pid" 2>/dev/null && kill -9 "$pid" 2>/dev/null || true
        echo "fbserver: stopped"
    fi
    rm -f "$PIDFILE"
}

case "${1:-}" in
    start) inicia ;;
    stop) parar ;;
    status) rodando ;;
    *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
