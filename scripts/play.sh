#!/usr/bin/env bash
# Installs what is missing, builds the release program and starts it. Arguments go to the
# program, e.g.: bash scripts/play.sh --fullscreen --lang de
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release --target mahjong -j "$(nproc)"
exec build/release/src/app/mahjong "$@"
