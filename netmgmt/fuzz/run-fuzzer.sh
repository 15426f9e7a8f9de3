#!/usr/bin/env bash
# Builds the SNMP message parser's fuzzer with clang and runs it over a working copy of the kept seeds.
# Usage: netmgmt/fuzz/run-fuzzer.sh [seconds]      (default 300; BUILD_DIR overrides build-fuzz)
# Inputs that crash are written to the build directory; add them to netmgmt/fuzz/seeds once fixed, so the
# regression test keeps running them.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$repo/build-fuzz}
seconds=${1:-300}

CC=clang CXX=clang++ cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNETMGMT_FUZZER=ON >/dev/null
cmake --build "$build" --target netmgmt_parse_fuzzer

corpus=$build/netmgmt-corpus
mkdir -p "$corpus"
"$build/bin/netmgmt_parse_fuzzer" -max_total_time="$seconds" -max_len=8000 \
  -artifact_prefix="$build/" "$corpus" "$repo/netmgmt/fuzz/seeds"
