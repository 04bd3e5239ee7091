#!/usr/bin/env python3
"""A small command-line client of the station's framed JSON protocol.

On connect it binds itself with a heartbeat carrying "client_name" and a non-empty
"client_ip", and repeats the heartbeat periodically. Every line read from standard input
is one JSON object to send; every message that arrives is printed to standard output as
one line of compact JSON. Python standard library only.
"""

import argparse
import json
import socket
import ssl
import struct
import sys
import threading
import time

HEADER = struct.Struct(">bbhi")   # mark 77, mark 88, mark 9999, body length; big-endian
MARKS = (77, 88, 9999)
MAX_BODY_BYTES = 104857600


def pack(body):
    text = json.dumps(body, ensure_ascii=False).encode("utf-8")
    return HEADER.pack(*MARKS, len(text)) + text


def read_exactly(sock, count):
    data = bytearray()
    while len(data) < count:
        chunk = sock.recv(count - len(data))
        if not chunk:
            return None
        data.extend(chunk)
    return bytes(data)


class LineClient:
    def __init__(self, args):
        self.args = args
        self.send_lock = threading.Lock()
        self.stop = threading.Event()
        self.printed = 0
        raw = socket.create_connection((args.host, args.port), timeout=args.connect_timeout)
        raw.settimeout(None)
        if args.tls:
            context = ssl.create_default_context(cafile=args.cafile)
            context.minimum_version = ssl.TLSVersion.TLSv1_2
            if args.insecure:
                context.check_hostname = False
                context.verify_mode = ssl.CERT_NONE
            self.sock = context.wrap_socket(raw, server_hostname=args.host)
        else:
            self.sock = raw
        self.client_ip = args.client_ip or raw.getsockname()[0]

    def send(self, body):
        with self.send_lock:
            self.sock.sendall(pack(body))

    def heartbeat(self):
        self.send({"heartbeat": 1, "client_name": self.args.name, "client_ip": self.client_ip,
                   "server_ip": self.args.host})

    def heartbeat_loop(self):
        while not self.stop.wait(self.args.heartbeat_interval):
            try:
                self.heartbeat()
            except OSError:
                self.stop.set()

    def receive_loop(self):
        try:
            while not self.stop.is_set():
                header = read_exactly(self.sock, HEADER.size)
                if header is None:
                    print("lineclient: the server closed the connection", file=sys.stderr)
                    break
                mark1, mark2, mark3, length = HEADER.unpack(header)
                if (mark1, mark2, mark3) != MARKS or not 1 <= length <= MAX_BODY_BYTES:
                    print("lineclient: stream out of step", file=sys.stderr)
                    break
                body = read_exactly(self.sock, length)
                if body is None:
                    break
                try:
                    message = json.loads(body.decode("utf-8"))
                except ValueError:
                    print("lineclient: a body that is not JSON was skipped", file=sys.stderr)
                    continue
                print(json.dumps(message, ensure_ascii=False, separators=(",", ":")), flush=True)
                self.printed += 1
                if self.args.quit_after and self.printed >= self.args.quit_after:
                    break
        except OSError as error:
            print("lineclient: %s" % error, file=sys.stderr)
        self.stop.set()

    def input_loop(self):
        """Sends each JSON object line of standard input until the input ends."""
        for line in sys.stdin:
            line = line.strip()
            if not line:
                continue
            try:
                body = json.loads(line)
            except ValueError:
                print("lineclient: not JSON, not sent: %s" % line, file=sys.stderr, flush=True)
                continue
            if not isinstance(body, dict):
                print("lineclient: not a JSON object, not sent: %s" % line, file=sys.stderr, flush=True)
                continue
            try:
                self.send(body)
            except OSError:
                break

    def run(self):
        self.heartbeat()
        for loop in (self.receive_loop, self.heartbeat_loop, self.input_loop):
            threading.Thread(target=loop, daemon=True).start()
        # After the input ends the client keeps listening until the connection ends or
        # --quit-after is reached.
        while not self.stop.wait(0.2):
            pass
        try:
            self.sock.close()
        except OSError:
            pass
        return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--host", default="127.0.0.1", help="station address (default 127.0.0.1)")
    parser.add_argument("--port", type=int, default=10100, help="station port (default 10100)")
    parser.add_argument("--name", required=True, help="client name the heartbeat binds")
    parser.add_argument("--client-ip", default="",
                        help="address reported as client_ip (default: this end's socket address)")
    parser.add_argument("--heartbeat-interval", type=float, default=1.0, help="seconds between heartbeats")
    parser.add_argument("--quit-after", type=int, default=0, help="exit after printing this many messages")
    parser.add_argument("--connect-timeout", type=float, default=10.0, help="seconds to wait for the connection")
    parser.add_argument("--tls", action="store_true", help="speak TLS")
    parser.add_argument("--cafile", default=None, help="certificate to trust for --tls")
    parser.add_argument("--insecure", action="store_true", help="with --tls: do not verify the station")
    args = parser.parse_args()
    if args.heartbeat_interval <= 0:
        parser.error("--heartbeat-interval must be positive")
    try:
        client = LineClient(args)
    except (OSError, ssl.SSLError) as error:
        print("lineclient: cannot connect: %s" % error, file=sys.stderr)
        return 1
    try:
        return client.run()
    except KeyboardInterrupt:
        return 130


if __name__ == "__main__":
    sys.exit(main())
