#!/usr/bin/env bash
# Builds what is missing and starts the station on a demo application directory:
#   scripts/run.sh              the station, until it is closed or Ctrl+C
#   scripts/run.sh --demo N     headless: N detections triggered over the line protocol
#                               (tools/linedemo.py with tools/lineclient.py), each result
#                               printed, then "exitApp"; the station's exit status
# The demo directory, build/demo, is made on first use: the host, the station library and
# the modules linked in from the build's station folder, a small model library of
# synthetic hubs with their trained comparison models, a work order in use listing them,
# a virtual camera playing pictures of those hubs with their valve holes, and a calibrated
# positioning task per model. Every start listens on a free port of 127.0.0.1 only, which it
# prints (the station's own default, every address, stays for real lines).
# Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the station runs on the
# offscreen platform.
set -euo pipefail

demo_triggers=""
case "${1:-}" in
  "") ;;
  --demo)
    demo_triggers="${2:-}"
    if ! [[ "$demo_triggers" =~ ^[1-9][0-9]*$ ]] || [ $# -ne 2 ]; then
      echo "usage: $0 [--demo N]   (N: detections to trigger, 1 or more)" >&2
      exit 2
    fi ;;
  *) echo "usage: $0 [--demo N]" >&2; exit 2 ;;
esac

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
# Only this machine drives the demo (a folder made before the demo maker said so gets it too).
settings.setdefault("Network", {})["listenAddress"] = "127.0.0.1"
with open(path, "w", encoding="utf-8") as f:
    json.dump(settings, f, ensure_ascii=False, indent=4)
PY

if [ -n "$demo_triggers" ]; then
  export QT_QPA_PLATFORM=offscreen
  echo "The station runs headless on 127.0.0.1, port $port; its own messages go to $demo_dir/hxhost.log."
  "$demo_dir/hxhost" --app-dir "$demo_dir" > "$demo_dir/hxhost.log" 2>&1 &
  host=$!
  if ! python3 "$root/tools/linedemo.py" --port "$port" --triggers "$demo_triggers"; then
    kill "$host" 2>/dev/null || true
    wait "$host" || true
    exit 1
  fi
  status=0
  wait "$host" || status=$?
  exit "$status"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
  echo "No display: the station runs on the offscreen platform (nothing is shown); end it with Ctrl+C."
fi
echo "The station listens for the line's control system on 127.0.0.1, port $port."
exec "$demo_dir/hxhost" --app-dir "$demo_dir"
