#!/usr/bin/env python3
"""A Graph-like social endpoint on the loopback address, for trying the sample game's social
handler on a desktop.

    python3 scripts/social-endpoint.py --port 8123 --write-settings /tmp/social-settings.json &
    build/spinora run --frames 60 --settings /tmp/social-settings.json

It logs in every login (a fresh token each time), knows one player with three friends, answers
the request list with a gift and an invitation, accepts every app-request dialog, app event and
deletion, and serves a small picture for every user id. It listens on 127.0.0.1 only and never
prints a token.
"""
import argparse
import json
import secrets
import struct
import sys
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import unquote, urlsplit

PLAYER = {"id": "1001", "name": "Ada"}
FRIENDS = [{"id": "2001", "name": "Bo"}, {"id": "2002", "name": "Cy"}, {"id": "2003", "name": "Di"}]
REQUESTS = [
    {"id": "9001", "from": FRIENDS[0], "message": "Give you some free coins", "data": '{"sendcoin": 1}'},
    {"id": "9002", "from": FRIENDS[1], "message": "Play with me", "data": "{}"},
]
tokens = set()
dialogs = 0


def png(r, g, b):
    """A 2x2 picture of one colour."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + bytes([r, g, b]) * 2 for _ in range(2))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


class Handler(BaseHTTPRequestHandler):
    def log_message(self, fmt, *args):  # the request line only: no headers, so no token
        sys.stderr.write("social-endpoint: %s\n" % (fmt % args))

    def reply(self, status, body, kind="application/json"):
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def authorised(self):
        auth = self.headers.get("Authorization", "")
        return auth.startswith("Bearer ") and auth[len("Bearer "):] in tokens

    def segments(self):
        return [unquote(s) for s in urlsplit(self.path).path.split("/") if s]

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        try:
            return json.loads(self.rfile.read(length) or b"{}")
        except ValueError:
            return None

    def do_POST(self):
        global dialogs
        path = self.segments()
        args = self.body()
        if args is None:
            return self.reply(400, {"error": "the body is not JSON"})
        if path == ["login"]:
            token = secrets.token_hex(16)
            tokens.add(token)
            return self.reply(200, {"access_token": token, "user_id": PLAYER["id"]})
        if not self.authorised():
            return self.reply(401, {"error": "no valid token"})
        if path == ["dialog", "apprequests"]:
            dialogs += 1
            return self.reply(200, {"request": "r%d" % dialogs, "to": args.get("to", [])})
        if path == ["app_events"]:
            return self.reply(200, {})
        self.reply(404, {"error": "unknown"})

    def do_GET(self):
        path = self.segments()
        if len(path) == 2 and path[1] == "picture":
            shade = sum(path[0].encode()) % 200
            return self.reply(200, png(shade, 80, 200 - shade), "image/png")
        if not self.authorised():
            return self.reply(401, {"error": "no valid token"})
        if path == ["me"]:
            return self.reply(200, dict(PLAYER, friends={"data": FRIENDS}))
        if len(path) == 2 and path[1] == "apprequests":
            return self.reply(200, {"data": REQUESTS})
        self.reply(404, {"error": "unknown"})

    def do_DELETE(self):
        if not self.authorised():
            return self.reply(401, {"error": "no valid token"})
        self.reply(200, True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--port", type=int, default=8123)
    parser.add_argument("--write-settings", metavar="FILE",
                        help="write the sample game's settings with this endpoint to FILE")
    options = parser.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", options.port), Handler)
    endpoint = "http://127.0.0.1:%d" % server.server_address[1]
    if options.write_settings:
        here = __file__.rsplit("/", 2)[0] if "/" in __file__ else "."
        with open(here + "/game/settings.json") as f:
            settings = json.load(f)
        settings["socialEndpoint"] = endpoint
        with open(options.write_settings, "w") as f:
            json.dump(settings, f, indent=2)
    print("social-endpoint: listening on " + endpoint, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
