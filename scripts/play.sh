#!/usr/bin/env bash
# Installs what is missing, builds the release program with its tools (the level tool, the
# contact sheet and the sound preview) and starts the program. Arguments go to the program,
# e.g.: bash scripts/play.sh --fullscreen --lang de
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset release > /dev/null
cmake --build --preset release -j "$(nproc)" \
  --target mahjong mahjong-levels mahjong-contact-sheet mahjong-sounds
exec build/release/src/app/mahjong "$@"
