#!/usr/bin/env bash
# Plays through every screen of the game on a virtual display and saves one picture of each
# into <build>/screens/. The game runs from a scratch copy of the game folder with a fresh
# configuration, so the player's settings, save and scores are never touched.
#
#   scripts/screenshots.sh [build folder, default "build"]
#
# Needs xvfb-run, xdotool and ImageMagick; takes about two minutes.
set -euo pipefail

build="${1:-$(dirname "$0")/../build}"
build="$(cd "$build" && pwd)" || exit 1
scratch="${KORVALEN_SHOTS_SCRATCH:-/tmp/korvalen-shots-game}"
screens="$build/screens"

if [[ "${KORVALEN_SHOTS_INNER:-}" != 1 ]]; then
  missing=()
  command -v xvfb-run >/dev/null || missing+=("xvfb-run (package xvfb)")
  command -v xdotool >/dev/null || missing+=("xdotool (package xdotool)")
  command -v import >/dev/null || missing+=("import (package imagemagick)")
  if ((${#missing[@]})); then
    echo "screenshots.sh: missing: ${missing[*]}" >&2
    echo "Install them, e.g.: sudo apt-get install xvfb xdotool imagemagick" >&2
    exit 1
  fi
  if [[ ! -x "$build/game/korvalen" ]]; then
    echo "screenshots.sh: no game at $build/game/korvalen; build it first" >&2
    exit 1
  fi
  rm -rf "$scratch"
  cp -a "$build/game" "$scratch"
  rm -f "$scratch/config.cfg" "$scratch/save.dat" "$scratch/scores.dat"
  mkdir -p "$screens"
  rm -f "$screens"/*.png
  start=$SECONDS
  KORVALEN_SHOTS_INNER=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$build"
  rm -rf "$scratch"
  echo "Screens saved in $screens ($((SECONDS - start)) s)"
  exit 0
fi

export SDL_AUDIODRIVER=dummy
log="$screens/game.log"

cd "$scratch"
./korvalen >"$log" 2>&1 &
game=$!

fail() {
  echo "screenshots.sh: $*" >&2
  kill "$game" 2>/dev/null || true
  exit 1
}

shot() {
  kill -0 "$game" 2>/dev/null || fail "the game ended before picture $1 (see $log)"
  import -window root "$screens/$1.png"
  echo "  $1"
}

click() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
}

# Some screens look at held keys rather than key presses, so every key is held for a while.
press() {
  xdotool keydown "$1"
  sleep 0.3
  xdotool keyup "$1"
}

hold() {
  xdotool keydown "$1"
  sleep "$2"
  xdotool keyup "$1"
}

window=""
for _ in $(seq 100); do
  window="$(xdotool search --name Korvalen 2>/dev/null | head -n 1 || true)"
  [[ -n "$window" ]] && break
  kill -0 "$game" 2>/dev/null || fail "the game did not start (see $log)"
  sleep 0.1
done
[[ -n "$window" ]] || fail "no game window appeared"
xdotool windowfocus "$window" 2>/dev/null || true
# The mouse rests in a corner so that it hovers over no button until it is meant to.
xdotool mousemove 1000 10

# Each splash fades in for 25 frames, holds three seconds and fades out again.
sleep 2.0
shot 01_developer_splash
sleep 4.0
shot 02_publisher_splash

# The menu resources load straight after the second splash. The loading screen is mostly black
# and is up only briefly, so pictures are taken in a burst and the last dark-but-not-black one is
# kept (the one with the fullest bar).
burst="${KORVALEN_SHOTS_BURST:-$scratch/burst}"
mkdir -p "$burst"
seen=0
for i in $(seq -w 1 200); do
  import -window root "$burst/$i.png"
  mean="$(convert "$burst/$i.png" -resize 64x48 -format '%[fx:mean<0.1 && mean>0.01 ? 1 : 0]' info:)"
  if [[ "$mean" == 1 ]]; then
    cp "$burst/$i.png" "$screens/03_loading.png"
    seen=1
  elif ((seen)); then
    break
  fi
done
((seen)) || fail "no loading screen seen"
echo "  03_loading"

# The menu slides in and ignores clicks until it has settled.
sleep 4.0
shot 04_main_menu

click 295 410
sleep 2.5
shot 05_play_setup
click 295 455
sleep 2.5
shot 06_options
click 295 500
sleep 2.5
shot 07_statistics
click 295 545
sleep 2.5
shot 08_credits
click 295 590
sleep 2.5
shot 09_help_page1
press Escape
sleep 2.0
click 295 635
sleep 1.5
press Right
sleep 0.5
shot 10_exit_dialog
press Escape
sleep 2.0

click 295 410
sleep 2.5
click 634 631
sleep 5.0
shot 11_story_page
press Return
sleep 3.0
shot 12_controls_hint
press space
# Once the hint has faded the first level darkens and marks the tanks, then waits for a key.
sleep 8.0
press space
sleep 1.0

# Drive about and fire while the first enemies arrive.
hold Up 1.0
press space
hold Left 0.6
press space
hold Up 0.8
sleep 0.5
press space
sleep 6.0
shot 13_level_in_play

press Escape
sleep 2.0
shot 14_pause_menu
click 295 530
sleep 2.5
shot 15_pause_help
press Escape
sleep 2.0
press Escape
sleep 2.0

xdotool type --delay 80 death
sleep 6.0
shot 16_end_message

# A score worth keeping asks for a name; without one the game goes straight back to the menu,
# which is told apart by the star and stripes left of the buttons, the same in every menu picture.
press Return
sleep 5.0
shot 17_name_entry
region=(-crop 440x110+40+220 +repage)
convert "$screens/17_name_entry.png" "${region[@]}" "$scratch/region_now.png"
convert "$screens/04_main_menu.png" "${region[@]}" "$scratch/region_menu.png"
difference="$(compare -metric RMSE "$scratch/region_now.png" "$scratch/region_menu.png" null: 2>&1 |
  sed 's/.*(\(.*\))/\1/' || true)"
if awk -v d="$difference" 'BEGIN { exit !(d < 0.04) }'; then
  rm -f "$screens/17_name_entry.png"
  echo "  (no name entry offered, the menu is back: difference $difference; picture 17 dropped)"
else
  xdotool type --delay 80 Shots
  press Return
  sleep 5.0
fi

click 295 635
sleep 1.5
press Left
sleep 0.3
press Return
for _ in $(seq 50); do
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$game" 2>/dev/null; then
  fail "the game did not end after Exit + Yes"
fi
wait "$game" || fail "the game ended with an error (see $log)"
