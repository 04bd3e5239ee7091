#!/usr/bin/env bash
# Builds the package-parser fuzz target with clang (address sanitizer + libFuzzer) in
# build-fuzz/ and runs it for a bounded time.
#   scripts/fuzz.sh [seconds]    default 60
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}

"$root/scripts/setup.sh"

build_dir="$root/build-fuzz"
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" \
  -DHX_WERROR=ON -DHX_BUILD_TESTS=OFF -DHX_BUILD_BENCH=OFF -DHX_BUILD_FUZZ=ON
cmake --build "$build_dir" --parallel "$(nproc)" --target packageparser_fuzz

# New inputs go to the build folder's corpus; the committed seeds are only read.
corpus="$build_dir/corpus/packageparser"
mkdir -p "$corpus"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
"$build_dir/fuzz/packageparser_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -dict="$root/fuzz/packageparser.dict" -artifact_prefix="$build_dir/" \
  "$corpus" "$root/fuzz/seeds/packageparser"
