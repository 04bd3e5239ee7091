#!/usr/bin/env bash
# Builds what is missing and starts the station on a demo application directory:
#   scripts/run.sh
# The demo directory, build/demo, is made on first use: the host, the station library and
# the modules linked in from the build's station folder, a small model library of
# synthetic hubs with their trained comparison models, a work order in use listing them,
# a virtual camera playing pictures of those hubs with their valve holes, and a calibrated
# positioning task per model. Every start listens on a free port, which it prints.
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the station runs on the
# offscreen platform.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="$root/build"
demo_dir="$build_dir/demo"
station_dir="$build_dir/station"

"$root/scripts/setup.sh"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build_dir" --target hxstation hxdemoappdir

# A demo directory that was not finished is made again.
if [ ! -f "$demo_dir/.made" ]; then
  rm -rf "$demo_dir"
  echo "Making the demo application directory $demo_dir (the hub models are trained once)..."
  "$build_dir/tools/demoappdir/hxdemoappdir" --out "$demo_dir"
  touch "$demo_dir/.made"
fi
for entry in "$station_dir"/*; do
  ln -sfn "$(readlink -f "$entry")" "$demo_dir/$(basename "$entry")"
done

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("", 0)); print(s.getsockname()[1])')
python3 - "$demo_dir/user/selfdefine.json" "$port" <<'PY'
import json, sys
path, port = sys.argv[1], int(sys.argv[2])
with open(path, encoding="utf-8") as f:
    settings = json.load(f)
settings["tcpServerPort"] = port
with open(path, "w", encoding="utf-8") as f:
    json.dump(settings, f, ensure_ascii=False, indent=4)
PY

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
  echo "No display: the station runs on the offscreen platform (nothing is shown); end it with Ctrl+C."
fi
echo "The station listens for the line's control system on port $port."
exec "$demo_dir/hxhost" --app-dir "$demo_dir"
