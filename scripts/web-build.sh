#!/usr/bin/env bash
# Builds the game for the browser into build/web/site/: index.html, mahjong.js, mahjong.wasm
# and the data packs (the content and the art at each shipped scale, gzip-compressed), a
# folder any static web server can host. Offline apart from Debian's and npm's packages:
#   - Debian's emscripten, and Chromium for the browser test;
#   - pugixml's source from Debian's source package (a deb-src list of our own, so the
#     machine's package lists stay as they are);
#   - the npm packages pinned in tests/web/package-lock.json, installed in build/web/npm (the
#     browser test's driver, and the SQLite amalgamation that an npm package carries);
#   - the art, drawn by the native program at the shipped scales (its release build).
#
# Usage: scripts/web-build.sh [--scales "0.5 1.0"] [--no-install]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out="$root/build/web"
scales="0.5 1.0"
install=1
while [[ $# -gt 0 ]]; do
  case "$1" in
    --scales) scales="$2"; shift 2 ;;
    --no-install) install=0; shift ;;
    *) echo "web-build: unknown option $1" >&2; exit 2 ;;
  esac
done
mkdir -p "$out"

# --- what the build needs -------------------------------------------------------------------
if [[ $install == 1 ]]; then
  missing=()
  for pkg in emscripten chromium chromium-driver nodejs python3; do
    dpkg -s "$pkg" >/dev/null 2>&1 || missing+=("$pkg")
  done
  command -v npm >/dev/null || missing+=(npm)
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "web-build: installing ${missing[*]}"
    sudo_cmd=(); [[ $(id -u) == 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q "${missing[@]}"
  fi
fi

# pugixml's source, from Debian's source package.
pugixml_dir="$out/deps/pugixml"
if [[ ! -f "$pugixml_dir/src/pugixml.cpp" ]]; then
  apt_dir="$out/deps/apt"
  mkdir -p "$apt_dir/lists/partial"
  cat > "$apt_dir/sources.list" <<EOF
deb-src http://deb.debian.org/debian bookworm main
EOF
  apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=/dev/null"
            -o "Dir::State::Lists=$apt_dir/lists" -o "APT::Sandbox::User=root")
  apt-get "${apt_opts[@]}" update -q >/dev/null
  (cd "$out/deps" && apt-get "${apt_opts[@]}" source --download-only -q pugixml >/dev/null)
  tarball=$(ls "$out"/deps/pugixml_*.orig.tar.* | head -1)
  mkdir -p "$pugixml_dir"
  tar -xf "$tarball" -C "$pugixml_dir" --strip-components=1
fi

# The npm packages, exactly as locked, in the build tree (a node_modules in the source tree would
# join the native test programs, which take every .cpp under tests/).
npm_dir="$out/npm"
if [[ ! -d "$npm_dir/node_modules/puppeteer-core" ]] ||
   ! cmp -s tests/web/package-lock.json "$npm_dir/package-lock.json"; then
  mkdir -p "$npm_dir"
  cp tests/web/package.json tests/web/package-lock.json "$npm_dir/"
  (cd "$npm_dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
fi
sqlite_dir="$npm_dir/node_modules/better-sqlite3/deps/sqlite3"

# --- the art, drawn natively ----------------------------------------------------------------
native="$root/build/release/src/app/mahjong"
if [[ ! -x "$native" ]]; then
  cmake --preset release >/dev/null
fi
cmake --build --preset release --target mahjong -j "$(nproc)" >/dev/null
for scale in $scales; do
  dir="$out/art/$scale"
  # The native program draws the art for its drawable's height (1000 pixels per unit of scale)
  # into its cache folder; a short headless run of the showcase (a few timed frames) draws every
  # group before it ends.
  height=$(python3 -c "print(max(1, round(1000 * $scale)))")
  width=$(( height * 16 / 9 ))
  rm -rf "$dir.tmp"
  mkdir -p "$dir.tmp"
  XDG_CACHE_HOME="$dir.tmp" "$native" --headless --no-audio --size "${width}x${height}" \
    --bench-frames 3 --data-dir "$dir.tmp/data" >/dev/null
  count=$(ls "$dir.tmp/mahjong"/*.atlas 2>/dev/null | wc -l)
  if [[ $count == 0 ]]; then
    echo "web-build: the native program drew no art at scale $scale" >&2
    exit 1
  fi
  rm -rf "$dir"
  mv "$dir.tmp/mahjong" "$dir"
  rm -rf "$dir.tmp"
done

# --- the program ----------------------------------------------------------------------------
export NODE_PATH=/usr/share/nodejs
wasm="$out/wasm"
emcmake cmake -S src/web -B "$wasm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPUGIXML_SOURCE_DIR="$pugixml_dir/src" -DSQLITE_SOURCE_DIR="$sqlite_dir" >/dev/null
cmake --build "$wasm" -j "$(nproc)"

# --- the site -------------------------------------------------------------------------------
site="$out/site"
rm -rf "$site"
mkdir -p "$site/data"
cp "$wasm/mahjong.js" "$wasm/mahjong.wasm" "$site/"
cp src/web/index.html src/web/loader.js "$site/"
python3 src/web/pack.py "$site/data/content" content/Puzzles content/localized_texts \
  --strip "$root/content" --under /content
packs="content"
for scale in $scales; do
  python3 src/web/pack.py "$site/data/art-$scale" "$out/art/$scale" --strip "$out/art/$scale" \
    --under /art
  packs="$packs art-$scale"
done
python3 - "$site" $scales <<'EOF'
import json, sys
site, scales = sys.argv[1], sys.argv[2:]
with open(site + "/data/packs.json", "w") as f:
    json.dump({"content": "data/content", "art": {s: "data/art-" + s for s in scales}}, f)
EOF

echo "web-build: $site"
python3 - "$site" <<'EOF'
import gzip, os, sys
site = sys.argv[1]
total = raw = 0
for dirpath, _, files in os.walk(site):
    for name in sorted(files):
        path = os.path.join(dirpath, name)
        data = open(path, "rb").read()
        size = len(data) if name.endswith(".gz") else len(gzip.compress(data, 9))
        print("  %-28s %9d bytes, %9d gzipped" % (os.path.relpath(path, site), len(data), size))
EOF
