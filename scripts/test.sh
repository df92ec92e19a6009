#!/usr/bin/env bash
# The test command: installs what is missing, builds from scratch and runs every test,
# first in the release build, then under AddressSanitizer and UndefinedBehaviorSanitizer,
# then fuzzes the level file readers and the stored integer arrays for a short while
# (scripts/fuzz-short.sh, about two and a half minutes with its build; any crash, leak or
# sanitizer report fails the run). Between the two, the browser build is made and played in
# headless Chromium (tests/web/run.sh, two to three minutes with its build).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

for preset in release asan; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
done

bash tests/web/run.sh

bash scripts/fuzz-short.sh
