#!/usr/bin/env bash
# The same set-up as run.sh, then every test headless: the normal build and a sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
# Leak checks on: a leak of ours fails the sanitizer run (the harness keeps the drivers loaded).
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1

korvalen_build default
scripts/check_style.sh build
ctest --preset default

korvalen_build asan
ctest --preset asan
