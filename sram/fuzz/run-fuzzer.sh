#!/usr/bin/env bash
# Builds the configuration image reader's fuzzer with clang (every library with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs it over a working
# copy of the kept seeds.
# Usage: sram/fuzz/run-fuzzer.sh [seconds]      (default 300; BUILD_DIR overrides build-sram-fuzz)
# Inputs that fail are written to the build directory; once fixed, add them to
# sram/fuzz/seeds so that the regression test keeps running them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$repo/build-sram-fuzz}
seconds=${1:-300}

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSANITIZE=ON -DSRAM_FUZZER=ON >/dev/null
cmake --build "$build" --target sram_read_image_fuzzer

corpus=$build/sram-corpus
mkdir -p "$corpus"
# The target writes each input and its images here (in memory where possible).
work=$(mktemp -d /dev/shm/sram-fuzz.XXXXXX 2>/dev/null || mktemp -d)
trap 'rm -rf "$work"' EXIT
SRAM_FUZZ_WORK_DIR=$work "$build/bin/sram_read_image_fuzzer" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -artifact_prefix="$build/" "$corpus" "$repo/sram/fuzz/seeds"
