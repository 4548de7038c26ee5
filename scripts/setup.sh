#!/usr/bin/env bash
# Shared by run.sh and test.sh: install what is missing from Debian, then configure and build.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev libjpeg-dev zlib1g-dev libfreetype-dev libogg-dev libvorbis-dev
  libcairo2-dev libpixman-1-dev libfluidsynth-dev fluid-soundfont-gm fonts-dejavu-core
  googletest libgtest-dev libbenchmark-dev clang-format clang-tidy
  libgl1-mesa-dri libegl-mesa0 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

korvalen_build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -- -j"$(nproc)"
}
