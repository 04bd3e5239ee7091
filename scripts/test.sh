#!/usr/bin/env bash
# Installs what the build needs, configures, builds with all cores and runs every test.
#   scripts/test.sh              plain build in build/
#   scripts/test.sh --sanitize   address + undefined-behaviour sanitizers in build-sanitize/
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
mode=plain
for arg in "$@"; do
  case "$arg" in
    --sanitize) mode=sanitize ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"

build_dir="$root/build"
cmake_args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DHX_WERROR=ON)
if [ "$mode" = sanitize ]; then
  build_dir="$root/build-sanitize"
  cmake_args+=(-DHX_SANITIZE=ON -DHX_BUILD_BENCH=OFF)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
fi
export QT_QPA_PLATFORM=offscreen

jobs=$(nproc)
cmake -S "$root" -B "$build_dir" -G Ninja "${cmake_args[@]}"
cmake --build "$build_dir" --parallel "$jobs"
ctest --test-dir "$build_dir" --output-on-failure --parallel "$jobs"
