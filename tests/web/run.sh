#!/usr/bin/env bash
# The browser test: builds the web version (scripts/web-build.sh; --no-build skips it), takes
# the native renderer's picture of the still showcase at the page's size, then runs
# browser-test.mjs against build/web/site in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
if [[ "${1:-}" != "--no-build" ]]; then
  bash scripts/web-build.sh
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The native picture: SDL's offscreen driver, the same scene at the same size.
native="$root/build/release/src/app/mahjong"
shot=""
if SDL_VIDEODRIVER=offscreen XDG_CACHE_HOME="$work/cache" "$native" --showcase --still \
     --no-audio --size 390x844 --after 0.5 --data-dir "$work/data" \
     --screenshot "$work/native.png" >"$work/native.log" 2>&1; then
  shot="$work/native.png"
else
  echo "browser test: no native screenshot ($(tail -1 "$work/native.log"))"
fi
node tests/web/browser-test.mjs "$root/build/web/site" $shot
