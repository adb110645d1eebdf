#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build folder of its own and runs the whole test suite on it, on both engines,
# as scripts/test.sh does. Any undefined behaviour stops the test that met it
# (-fno-sanitize-recover=undefined), so a clean run means none was met.
#
#   bash scripts/sanitizers.sh
#
# VIVEZ_SANITIZER_BUILD_DIR (default build-sanitizers) is the build folder and
# VIVEZ_JOBS (default: the number of processors) the parallel jobs of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${VIVEZ_SANITIZER_BUILD_DIR:-build-sanitizers}
FLAGS="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j "${VIVEZ_JOBS:-$(nproc)}"

# The suppressions file holds what is found inside the libraries we use (see
# the file). intercept_tls_get_addr=0: with it on, this compiler's LeakSanitizer crashes
# ("Tracer caught signal 11") scanning the threads of a plain executable that
# runs the embedded database engine (vivez-demo, vivez-fbsql).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0:suppressions=$PWD/scripts/asan-suppressions.txt}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks of the libraries we use, never of this program (see the file); the
# caller's own LeakSanitizer options come after, and win.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
VIVEZ_BUILD_DIR="$BUILD" bash scripts/test.sh
