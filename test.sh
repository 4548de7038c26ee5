#!/usr/bin/env bash
# The same set-up as run.sh, then every test headless: the normal build and a sanitizer build.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0

korvalen_build default
scripts/check_style.sh build
ctest --preset default

korvalen_build asan
ctest --preset asan
