#!/usr/bin/env bash
# Builds, installs into local/vivez and starts the program on a screen.
# The first run also makes local/vivez a program folder with the demo databases.
#   bash scripts/run.sh ["Operator name"]
set -euo pipefail
cd "$(dirname "$0")/.."
OPERADOR=${1:-Operador}
bash scripts/deps.sh
BUILD=${VIVEZ_BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
cmake --install "$BUILD" --prefix local/vivez >/dev/null
PASTA=$(pwd)/local/vivez
if [ ! -f "$PASTA/VURN.INI" ]; then
  echo "Creating the demo program folder in $PASTA"
  "$PASTA/vivez-demo" "$PASTA"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the program needs a screen (DISPLAY or WAYLAND_DISPLAY)." >&2
  echo "Without one, use the driver: $PASTA/vivez-driver --dir $PASTA startup" >&2
  exit 1
fi
unset QT_QPA_PLATFORM
exec "$PASTA/vivez" VIVEZ "$OPERADOR"
