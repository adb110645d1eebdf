#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${VIVEZ_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
ROOT=$PWD
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600

# The database tests once more, through a Firebird server on loopback
# (connection strings "server:path", user USRVURN8, password from the setting).
export VIVEZ_SENHA_BANCO=${VIVEZ_SENHA_BANCO:-$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')}
export VIVEZ_FB_DIR=${VIVEZ_FB_DIR:-$PWD/fbserver}
if [ -z "${VIVEZ_FB_PORTA:-}" ]; then
  for p in 3050 $(seq 3051 3099); do
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { VIVEZ_FB_PORTA=$p; break; }
  done
fi
export VIVEZ_FB_PORTA
if ! bash "$ROOT/scripts/fbserver.sh" start; then
  echo "The Firebird server for the server-path tests could not start (see above)." >&2
  exit 1
fi
trap 'bash "$ROOT/scripts/fbserver.sh" stop' EXIT
VIVEZ_TEST_SERVIDOR=$(cat "$VIVEZ_FB_DIR/servidor") \
  ctest --output-on-failure -j "$(nproc)" --timeout 600 --no-tests=error -L '^(data|registrations|sagres|reports|app|tools)$'
