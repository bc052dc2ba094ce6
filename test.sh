#!/usr/bin/env bash
# Installs what is missing, builds twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer), and runs every test in both builds. The browser's test (with
# emscripten and Chromium, installed here) builds the page into build-web/ first.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
scripts/setup.sh install-web
scripts/setup.sh build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
scripts/setup.sh build build-san -DCMAKE_BUILD_TYPE=Debug -DZIRE_SANITIZE=ON -DZIRE_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
echo "== tests (plain build)"
(cd build && ctest --output-on-failure -j "$(nproc)")
echo "== tests (sanitizers)"
(cd build-san && ctest --output-on-failure -j "$(nproc)")
