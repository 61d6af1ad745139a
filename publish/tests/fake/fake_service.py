#!/usr/bin/env python3
"""A scripted fake web service for the share feature's tests.

Serves HTTPS (or plain HTTP without --cert) on 127.0.0.1 at a free port and
prints "PORT <n>" once it listens. Every request is appended to the --log
file as one JSON line: method, path, query, headers, body (base64).

Answers come from, in order:
  1. the optional --module: a Python file defining handle(request, state)
     that returns (status, headers, body), or (status, headers, body, delay)
     to answer after that many seconds (a delay of "hold": never), or None; `request` is the logged
     dict plus "body_bytes"; `state` is a dict kept for the server's life.
     Publishers put their service's contract here (sign-in pages that
     redirect to the callback, token checks, uploads, ...).
  2. the --routes JSON list; each route: method, path (exact, without the
     query), optional query_contains, status, headers (object), body (text)
     or body_b64, delay (seconds before answering), hold (never answer:
     the request is logged and its connection kept open until the server
     ends, so that the client's own stall time-out, which the test sets off,
     is what ends it), repeat (send the body this many times), truncate
     (promise this many more bytes than sent and close).
  3. otherwise 404.
"""
import argparse
import base64
import http.server
import importlib.util
import json
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

MAX_BODY = 64 * 1024 * 1024

# The contract module (and what it imports) is loaded from the source tree:
# no compiled copy of it is written there.
sys.dont_write_bytecode = True


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--routes")
    parser.add_argument("--module")
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    routes = []
    if args.routes:
        with open(args.routes, encoding="utf-8") as f:
            routes = json.load(f)
    module = None
    if args.module:
        spec = importlib.util.spec_from_file_location("fake_module", args.module)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
    state = {}
    lock = threading.Lock()
    never = threading.Event()  # never set: what a held request waits on

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def handle_any(self):
            parsed = urllib.parse.urlsplit(self.path)
            length = int(self.headers.get("Content-Length") or 0)
            if length > MAX_BODY:
                self.send_error(413)
                return
            body = self.rfile.read(length) if length else b""
            request = {
                "method": self.command,
                "path": parsed.path,
                "query": parsed.query,
                "headers": {k: v for k, v in self.headers.items()},
                "body": base64.b64encode(body).decode(),
            }
            with lock:
                with open(args.log, "a", encoding="utf-8") as f:
                    f.write(json.dumps(request) + "\n")
            request["body_bytes"] = body
            answer = None
            if module is not None:
                with lock:
                    answer = module.handle(request, state)
            if answer is not None:
                # A contract may add a delay, waited outside the lock so
                # that other requests are answered meanwhile.
                status, headers, payload = answer[:3]
                delay = answer[3] if len(answer) > 3 else 0
                if isinstance(payload, str):
                    payload = payload.encode()
                self.answer(status, headers, payload, delay, 1, 0)
                return
            for route in routes:
                if route.get("method", "GET") != self.command or route.get("path") != parsed.path:
                    continue
                if route.get("query_contains", "") not in parsed.query:
                    continue
                payload = base64.b64decode(route["body_b64"]) if "body_b64" in route \
                    else route.get("body", "").encode()
                delay = "hold" if route.get("hold") else route.get("delay", 0)
                self.answer(route.get("status", 200), route.get("headers", {}), payload,
                            delay, route.get("repeat", 1), route.get("truncate", 0))
                return
            self.answer(404, {"Content-Type": "text/plain"}, b"no route", 0, 1, 0)

        def answer(self, status, headers, payload, delay, repeat, truncate):
            if delay == "hold":
                never.wait()
            if delay:
                time.sleep(delay)
            self.send_response(status)
            for k, v in headers.items():
                self.send_header(k, v)
            self.send_header("Content-Length", str(len(payload) * repeat + truncate))
            self.end_headers()
            try:
                for _ in range(repeat):
                    self.wfile.write(payload)
                self.wfile.flush()
            except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
                pass
            if truncate:
                self.close_connection = True

        do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = handle_any

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", 0), Handler)
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
