#!/usr/bin/env bash
# Builds the fuzz targets with clang (address sanitizer + libFuzzer) in build-fuzz/ and runs
# each for a bounded time: the package parser, and the session and server handler layer.
#   scripts/fuzz.sh [seconds per target]    default 60
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
targets=(packageparser sessionserver)

"$root/scripts/setup.sh"

build_dir="$root/build-fuzz"
cmake -S "$root" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=address,fuzzer-no-link -fno-omit-frame-pointer" \
  -DHX_WERROR=ON -DHX_BUILD_TESTS=OFF -DHX_BUILD_BENCH=OFF -DHX_BUILD_FUZZ=ON
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]/%/_fuzz}"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
for target in "${targets[@]}"; do
  # New inputs go to the build folder's corpus; the committed seeds are only read.
  corpus="$build_dir/corpus/$target"
  mkdir -p "$corpus"
  dict=()
  if [ -f "$root/fuzz/$target.dict" ]; then
    dict=(-dict="$root/fuzz/$target.dict")
  fi
  "$build_dir/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    "${dict[@]}" -artifact_prefix="$build_dir/$target-" \
    "$corpus" "$root/fuzz/seeds/$target"
done
