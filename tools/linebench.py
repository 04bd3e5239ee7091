#!/usr/bin/env python3
"""Trigger-to-"algRlt" latency of the whole station over the line protocol, and a soak run.

  tools/linebench.py [--models 1,5,20] [--clients 1,4] [--triggers 30]
  tools/linebench.py --soak [--soak-models 5] [--minutes 10] [--rate 2]

Each case starts the host program (offscreen) on an application directory of N synthetic
hub models made by hxdemoappdir (kept in <build>/linebench/models-N, so the models are
trained once), binds C clients by heartbeat and sends {"cmd": "trigerCam"} from the first
client, one trigger after the previous result has reached every client. The latency is
the time from sending the trigger to the arrival of its "algRlt" at a client; the median
and the 90th percentile over every client's arrivals are reported, with the ratio to the
same run's baseline case (1 model, 1 client; the first case), and beside them the
trigger-to-"triggerAck" round trip, the share of the line protocol itself.

The soak mode triggers at a fixed rate for a number of minutes without waiting for the
results, and reports the station's memory (resident and peak), its thread count and the
queue lengths at the start and at the end: triggers whose "algRlt" has not arrived yet, and
the bytes waiting in the kernel's queues of the station's connections (sent by the station
but not yet taken by a client, and the reverse).

Needs a configured build (scripts/test.sh or scripts/run.sh made one). Python standard
library only; the frames are those of lineclient.py.
"""

import argparse
import json
import os
import socket
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lineclient  # noqa: E402  (the protocol's frames, from the same folder)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
START_SECONDS = 180.0      # the station starts and switches detection on
RESULT_SECONDS = 120.0     # one result reaches every client
WARM_UP_TRIGGERS = 2       # the first results load caches; not counted
HEARTBEAT_SECONDS = 1.0
PORT_ATTEMPTS = 3


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def make_app_dir(build, models):
    """The application directory of `models` library hubs, made on first use."""
    folder = os.path.join(build, "linebench", "models-%d" % models)
    if not os.path.exists(os.path.join(folder, ".made")):
        subprocess.run(["rm", "-rf", folder], check=True)
        print("Making %s with %d models (trained once)..." % (folder, models), file=sys.stderr, flush=True)
        subprocess.run([os.path.join(build, "tools", "demoappdir", "hxdemoappdir"), "--out", folder,
                        "--models", str(models)], check=True)
        open(os.path.join(folder, ".made"), "w").close()
    station = os.path.join(build, "station")
    for entry in os.listdir(station):
        link = os.path.join(folder, entry)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(os.path.realpath(os.path.join(station, entry)), link)
    return folder


class Client:
    """One line client: binds by heartbeat and records when each message arrives."""

    def __init__(self, port, name):
        self.name = name
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.sock.settimeout(None)
        self.lock = threading.Condition()
        self.arrivals = []          # (monotonic seconds, message)
        self.closed = False
        self.send_lock = threading.Lock()
        self.heartbeat()
        threading.Thread(target=self._receive, daemon=True).start()
        threading.Thread(target=self._beat, daemon=True).start()

    def send(self, body):
        with self.send_lock:
            self.sock.sendall(lineclient.pack(body))

    def heartbeat(self):
        self.send({"heartbeat": 1, "client_name": self.name, "client_ip": "127.0.0.1", "server_ip": "127.0.0.1"})

    def _beat(self):
        while not self.closed:
            time.sleep(HEARTBEAT_SECONDS)
            try:
                self.heartbeat()
            except OSError:
                return

    def _receive(self):
        try:
            while True:
                header = lineclient.read_exactly(self.sock, lineclient.HEADER.size)
                if header is None:
                    break
                length = lineclient.HEADER.unpack(header)[3]
                body = lineclient.read_exactly(self.sock, length)
                if body is None:
                    break
                arrived = time.monotonic()
                with self.lock:
                    self.arrivals.append((arrived, json.loads(body.decode("utf-8"))))
                    self.lock.notify_all()
        except OSError:
            pass
        with self.lock:
            self.closed = True
            self.lock.notify_all()

    def arrivals_of(self, command):
        with self.lock:
            return [(t, m) for t, m in self.arrivals if m.get("cmd") == command]

    def wait(self, condition, seconds):
        """Waits until condition(self) holds; False on time-out or when the station closed."""
        deadline = time.monotonic() + seconds
        with self.lock:
            while not condition(self):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or self.closed:
                    return False
                self.lock.wait(remaining)
            return True

    def close(self):
        self.closed = True
        try:
            self.sock.close()
        except OSError:
            pass


def count_of(command, count):
    return lambda client: sum(1 for _, m in client.arrivals if m.get("cmd") == command) >= count


def running(client):
    beats = [m for _, m in client.arrivals if m.get("cmd") == "heartbit"]
    return bool(beats) and beats[-1].get("runState") is True


class Station:
    """The host program on an application directory, on a free port, offscreen."""

    def __init__(self, app_dir):
        self.app_dir = app_dir
        self.log = None
        # Another program may take the free port before the host listens on it: then another.
        for _ in range(PORT_ATTEMPTS):
            if self._start():
                return
        raise RuntimeError("the station did not listen; see %s" % self.log.name)

    def _start(self):
        self.port = free_port()
        settings_path = os.path.join(self.app_dir, "user", "selfdefine.json")
        with open(settings_path, encoding="utf-8") as f:
            settings = json.load(f)
        settings["tcpServerPort"] = self.port
        with open(settings_path, "w", encoding="utf-8") as f:
            json.dump(settings, f, ensure_ascii=False, indent=4)
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen")
        log_path = os.path.join(self.app_dir, "linebench-host.log")
        self.log = open(log_path, "w")
        self.process = subprocess.Popen([os.path.join(self.app_dir, "hxhost"), "--app-dir", self.app_dir],
                                        stdout=self.log, stderr=subprocess.STDOUT, env=environment)
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline and self.process.poll() is None:
            with open(log_path, errors="replace") as written:
                if "Could not start server" in written.read():
                    break
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return True
            except OSError:
                time.sleep(0.2)
        self.kill()
        return False

    def bind(self, count):
        clients = [Client(self.port, "bench-%d" % k) for k in range(count)]
        if not clients[0].wait(running, START_SECONDS):
            raise RuntimeError("the station did not switch detection on")
        for client in clients:
            if not client.wait(count_of("heartbit", 1), START_SECONDS):
                raise RuntimeError("%s was not bound" % client.name)
        return clients

    def status(self):
        """Resident and peak memory (kB) and the thread count of the host process."""
        fields = {}
        with open("/proc/%d/status" % self.process.pid) as f:
            for line in f:
                key, _, value = line.partition(":")
                fields[key] = value.split()[0] if value.split() else ""
        return {"rss_kb": int(fields["VmRSS"]), "peak_kb": int(fields["VmHWM"]), "threads": int(fields["Threads"])}

    def socket_queues(self):
        """Bytes in the kernel's send and receive queues of the station's connections."""
        sent = received = 0
        for table in ("/proc/net/tcp", "/proc/net/tcp6"):
            try:
                with open(table) as f:
                    rows = f.readlines()[1:]
            except OSError:
                continue
            for row in rows:
                columns = row.split()
                local_port = int(columns[1].rsplit(":", 1)[1], 16)
                established = columns[3] == "01"
                if local_port == self.port and established:
                    tx, rx = columns[4].split(":")
                    sent += int(tx, 16)
                    received += int(rx, 16)
        return sent, received

    def stop(self, client):
        """Ends the station with "exitApp"; its exit status."""
        client.send({"cmd": "exitApp"})
        try:
            return self.process.wait(START_SECONDS)
        except subprocess.TimeoutExpired:
            return self.kill()

    def kill(self):
        """Ends a station that is still running; its exit status."""
        if self.process.poll() is None:
            self.process.kill()
        status = self.process.wait()
        self.log.close()
        return status


def percentile(values, share):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def trigger_and_wait(clients, number):
    """Sends trigger `number` (1-based) and waits for its "algRlt" at every client."""
    sent = time.monotonic()
    clients[0].send({"cmd": "trigerCam"})
    for client in clients:
        if not client.wait(count_of("algRlt", number), RESULT_SECONDS):
            raise RuntimeError("no result %d at %s" % (number, client.name))
    return sent


def measure(build, models, client_count, triggers):
    station = Station(make_app_dir(build, models))
    clients = []
    try:
        clients = station.bind(client_count)
        for number in range(1, WARM_UP_TRIGGERS + 1):
            trigger_and_wait(clients, number)
        latencies, acks = [], []
        for number in range(WARM_UP_TRIGGERS + 1, WARM_UP_TRIGGERS + triggers + 1):
            sent = trigger_and_wait(clients, number)
            for client in clients:
                latencies.append(client.arrivals_of("algRlt")[number - 1][0] - sent)
            ack_arrival = clients[0].arrivals_of("triggerAck")[number - 1][0]
            acks.append(ack_arrival - sent)
        status = station.stop(clients[0])
    finally:
        for client in clients:
            client.close()
        station.kill()
    return {"median": statistics.median(latencies), "p90": percentile(latencies, 0.9),
            "ack": statistics.median(acks), "status": status}


def latency_table(args):
    rows = []
    for models in args.models:
        for clients in args.clients:
            result = measure(args.build, models, clients, args.triggers)
            rows.append((models, clients, result))
            print("measured %d models, %d clients" % (models, clients), file=sys.stderr, flush=True)
    baseline = rows[0][2]["median"]
    print("trigger-to-algRlt over the line protocol, %d triggers per case (ms; ratio to the first case's median)"
          % args.triggers)
    print("%7s %8s %9s %9s %9s %14s %7s" % ("models", "clients", "median", "p90", "ratio", "triggerAck med", "exit"))
    for models, clients, r in rows:
        print("%7d %8d %9.1f %9.1f %9.2f %14.2f %7d" % (models, clients, 1000 * r["median"], 1000 * r["p90"],
                                                        r["median"] / baseline, 1000 * r["ack"], r["status"]))


def soak_sample(station, client, sent):
    status = station.status()
    results = len(client.arrivals_of("algRlt"))
    to_clients, from_clients = station.socket_queues()
    return dict(status, outstanding=sent - results, socket_to_clients=to_clients, socket_from_clients=from_clients)


def soak(args):
    station = Station(make_app_dir(args.build, args.soak_models))
    client = None
    try:
        client = station.bind(1)[0]
        trigger_and_wait([client], 1)
        start = soak_sample(station, client, 1)
        sent = 1
        period = 1.0 / args.rate
        began = time.monotonic()
        end = began + 60.0 * args.minutes
        while time.monotonic() < end:
            client.send({"cmd": "trigerCam"})
            sent += 1
            time.sleep(max(0.0, began + (sent - 1) * period - time.monotonic()))
        at_end = soak_sample(station, client, sent)
        client.wait(count_of("algRlt", sent), RESULT_SECONDS)
        drained = soak_sample(station, client, sent)
        results = len(client.arrivals_of("algRlt"))
        status = station.stop(client)
    finally:
        if client:
            client.close()
        station.kill()
    print("soak: %d models, %.1f triggers per second for %g minutes, %d triggers, %d results, host exit %d"
          % (args.soak_models, args.rate, args.minutes, sent, results, status))
    print("%-28s %10s %10s %8s %12s %18s %20s" % ("", "RSS kB", "peak kB", "threads", "outstanding",
                                                  "socket to clients", "socket from clients"))
    for label, sample in (("start", start), ("end (last trigger sent)", at_end), ("end (results drained)", drained)):
        print("%-28s %10d %10d %8d %12d %18d %20d" % (label, sample["rss_kb"], sample["peak_kb"], sample["threads"],
                                                       sample["outstanding"], sample["socket_to_clients"],
                                                       sample["socket_from_clients"]))


def number_list(text):
    return [int(part) for part in text.split(",") if part]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="the build folder (default build/)")
    parser.add_argument("--models", type=number_list, default=[1, 5, 20], help="model counts (default 1,5,20)")
    parser.add_argument("--clients", type=number_list, default=[1, 4], help="client counts (default 1,4)")
    parser.add_argument("--triggers", type=int, default=30, help="measured triggers per case (default 30)")
    parser.add_argument("--soak", action="store_true", help="run the soak mode instead")
    parser.add_argument("--soak-models", type=int, default=5, help="models of the soak run (default 5)")
    parser.add_argument("--minutes", type=float, default=10.0, help="length of the soak run (default 10)")
    parser.add_argument("--rate", type=float, default=2.0, help="soak triggers per second (default 2)")
    args = parser.parse_args()
    if not os.path.isdir(os.path.join(args.build, "station")):
        parser.error("%s has no station folder: build first (scripts/test.sh)" % args.build)
    if args.soak:
        soak(args)
    else:
        latency_table(args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
