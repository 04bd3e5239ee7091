#!/usr/bin/env python3
"""Triggers detections of a running station over the line protocol and prints each result.

Runs lineclient.py (beside this file) as the line's control system would: it binds with a
heartbeat, this waits until the station reports that detection runs, sends
{"cmd": "trigerCam"} N times, each once the previous result has arrived, prints each
"algRlt" (model, angle, centre, result type) and ends the station with {"cmd": "exitApp"}.
Exit status 0 when every result arrived. Python standard library only.
"""

import argparse
import json
import os
import queue
import socket
import subprocess
import sys
import threading
import time

RESULT_TYPES = {0: "found", 1: "valve not found", 2: "model not calibrated", 3: "no task", 4: "no model"}
# Seconds between looks at the port while the station is still starting.
RETRY_SECONDS = 0.5


class Line:
    """lineclient.py as a child process; messages arrive on a queue, one dict each."""

    def __init__(self, port, name):
        tool = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lineclient.py")
        self.process = subprocess.Popen(
            [sys.executable, tool, "--port", str(port), "--name", name],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, encoding="utf-8",
            bufsize=1)
        self.messages = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            try:
                self.messages.put(json.loads(line))
            except ValueError:
                continue
        self.messages.put(None)  # the client has ended

    def send(self, body):
        self.process.stdin.write(json.dumps(body) + "\n")
        self.process.stdin.flush()

    def wait_for(self, accept, deadline):
        """The first message accept() takes before the deadline; None when there is none."""
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            try:
                message = self.messages.get(timeout=remaining)
            except queue.Empty:
                return None
            if message is None:
                return None
            if accept(message):
                return message

    def close(self):
        """Ends the client; what it complained about."""
        try:
            self.process.stdin.close()
        except OSError:
            pass
        self.process.terminate()
        self.process.wait()
        return self.process.stderr.read()


def is_command(name):
    return lambda message: message.get("cmd") == name


def station_listens(port, deadline):
    """Waits until the station accepts connections: lineclient.py gives up on a refused one."""
    while time.monotonic() < deadline:
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return True
        except OSError:
            time.sleep(RETRY_SECONDS)
    return False


def describe(number, result):
    result_type = result.get("resultType")
    return "detection %d: model %s, angle %.2f°, centre (%g, %g), result type %s (%s)" % (
        number, result.get("modeName"), result.get("angle", float("nan")), result.get("center_x", float("nan")),
        result.get("center_y", float("nan")), result_type, RESULT_TYPES.get(result_type, "unknown"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, required=True, help="the station's port")
    parser.add_argument("--triggers", type=int, default=3, help="detections to trigger (default 3)")
    parser.add_argument("--name", default="demo", help="client name (default demo)")
    parser.add_argument("--timeout", type=float, default=120.0,
                        help="seconds to wait for the station to run and for each result (default 120)")
    args = parser.parse_args()
    if args.triggers < 1:
        parser.error("--triggers must be 1 or more")

    if not station_listens(args.port, time.monotonic() + args.timeout):
        print("linedemo: no station answered on port %d" % args.port, file=sys.stderr)
        return 1
    line = Line(args.port, args.name)
    succeeded = False
    try:
        running = lambda message: message.get("cmd") == "heartbit" and message.get("runState") is True
        if line.wait_for(running, time.monotonic() + args.timeout) is None:
            print("linedemo: the station did not switch detection on", file=sys.stderr)
            return 1
        for number in range(1, args.triggers + 1):
            line.send({"cmd": "trigerCam"})
            result = line.wait_for(is_command("algRlt"), time.monotonic() + args.timeout)
            if result is None:
                print("linedemo: no result for detection %d" % number, file=sys.stderr)
                return 1
            print(describe(number, result), flush=True)
        line.send({"cmd": "exitApp"})
        # The station closes the connection as it ends, which ends the client.
        line.wait_for(lambda message: False, time.monotonic() + args.timeout)
        succeeded = True
        return 0
    finally:
        complaints = line.close()
        # The client's own lines matter only when something went wrong.
        if not succeeded and complaints:
            print(complaints, end="", file=sys.stderr)


if __name__ == "__main__":
    sys.exit(main())
