#!/usr/bin/env bash
# Installs what is missing, builds the game and its data, and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/setup.sh
korvalen_build default
cd build/game
exec ./korvalen "$@"
