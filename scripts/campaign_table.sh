#!/usr/bin/env bash
# The campaign table: every chapter played in order at Easy, Normal and Brutal by the hunter, the
# defender and an idle player, over five seeds, in parallel shards of the game tests.
# Usage: scripts/campaign_table.sh [build dir] [shards] [test filter] > table.txt
set -euo pipefail
build=${1:-build}
shards=${2:-6}
filter=${3:-Campaign/ChapterRun.*}
tests=$(realpath "$build/tests")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# KORVALEN_CAMPAIGN_TABLE=0 leaves the idle player out, for a quicker look.
export KORVALEN_CAMPAIGN_TABLE=${KORVALEN_CAMPAIGN_TABLE:-1}
export GTEST_TOTAL_SHARDS=$shards
pids=()
for ((i = 0; i < shards; i++)); do
  mkdir -p "$work/$i"
  (cd "$work/$i" && GTEST_SHARD_INDEX=$i "$tests/game_tests" \
    --gtest_filter="$filter" >"$work/$i.log" 2>&1 || true) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
echo "map  difficulty | hunter: seeds won (lost by the radar falling), mean lives lost (a lost level"
echo "                |   counts 3), mean time of the seeds won | defender: seeds won, mean time of"
echo "                |   the seeds won | idle radar: the shortest time of the five seeds (300 s at most)"
# Rows by chapter, level, then Easy, Normal, Brutal; then the points that fail.
grep -h '^TABLE' "$work"/*.log | sed 's/^TABLE //' |
  awk '{split($1, m, "_"); d = $2 == "Easy" ? 1 : $2 == "Normal" ? 2 : 3;
        printf "%02d %02d %d\t%s\n", m[1], m[2], d, $0}' | sort | cut -f2-
grep -h -E '^[1-4]_[0-9]+ (Easy|Normal|Brutal): ' "$work"/*.log | sed 's/^/FAILS /' || true
