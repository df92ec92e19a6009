#!/usr/bin/env bash
# Short fuzzing run of the level file readers and the stored integer arrays: configures the fuzz
# preset (clang++ with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer), builds the
# targets and runs each for a short time on a copy of fuzz/corpus. Fails on any crash, leak or
# sanitizer report; the offending inputs are left in build/fuzz/fuzz-work/artifacts/.
#   XML_SECONDS / PUZZLE_SECONDS / INT_ARRAY_SECONDS override the run times (defaults 60, 30
#   and 30).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(( $(nproc) < 8 ? $(nproc) : 8 ))

cmake --preset fuzz \
  -DMAHJONG_FUZZ_XML_SECONDS="${XML_SECONDS:-60}" \
  -DMAHJONG_FUZZ_PUZZLE_SECONDS="${PUZZLE_SECONDS:-30}" \
  -DMAHJONG_FUZZ_INT_ARRAY_SECONDS="${INT_ARRAY_SECONDS:-30}"
cmake --build --preset fuzz -j "$jobs" --target fuzz_level_xml fuzz_puzzle_file fuzz_int_array
cmake --build --preset fuzz --target fuzz-short
