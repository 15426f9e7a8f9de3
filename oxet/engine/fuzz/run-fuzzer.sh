#!/usr/bin/env bash
# Builds the decode driver's fuzzer with clang and runs it, starting from the test frames (in every
# output mode, as the seeds test writes them) and the kept seeds.
# Usage: oxet/engine/fuzz/run-fuzzer.sh [seconds]      (default 600; BUILD_DIR overrides build-fuzz)
# Inputs that crash are written to the build directory; add them to oxet/engine/fuzz/seeds once fixed,
# so the seeds test keeps running them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../../.." && pwd)
build=${BUILD_DIR:-$repo/build-fuzz}
seconds=${1:-600}

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOXET_FUZZER=ON >/dev/null
cmake --build "$build" --target oxet_decode_fuzzer oxet_engine_tests

corpus=$build/oxet-corpus
mkdir -p "$corpus"
OXET_WRITE_SEEDS="$corpus" "$build/bin/oxet_engine_tests" --gtest_filter='DecodeFuzzSeeds.EveryFrameInEveryMode' \
  >/dev/null
"$build/bin/oxet_decode_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
  -artifact_prefix="$build/" "$corpus" "$repo/oxet/engine/fuzz/seeds"
