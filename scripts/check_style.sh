#!/usr/bin/env bash
# Checks the tree against .clang-format and .clang-tidy; exits non-zero on any finding.
# Usage: scripts/check_style.sh [build folder with compile_commands.json, default build]
set -uo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "check_style: $build/compile_commands.json not found; configure a build first" >&2
  exit 2
fi
jobs=$(nproc 2>/dev/null || echo 4)
status=0

echo "clang-format: src tools tests bench fuzz testkit"
if ! find src tools tests bench fuzz testkit \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 -r clang-format --dry-run -Werror; then
  status=1
fi

echo "clang-tidy: src tools testkit"
if ! find src tools testkit -name '*.cpp' -print0 |
    xargs -0 -r -n 1 -P "$jobs" clang-tidy -p "$build" --quiet --warnings-as-errors='*' 2>/dev/null; then
  status=1
fi

if [ "$status" -ne 0 ]; then echo "check_style: findings above" >&2; fi
exit "$status"
