#!/usr/bin/env python3
"""A local configuration server for manual runs of the game.

Serves a configuration collection document (assets/config.json unless told otherwise) at both
download paths the game uses, so either build kind can fetch it:

    tools/config_server.py [--port 8700] [--document FILE]
    CARVELLA_CONFIG_SERVER_DEV=http://127.0.0.1:8700 ./dev run

The document is read again on every request, so edits show at the game's next refresh.
"""
import argparse
import http.server
import pathlib
import urllib.parse

ROOT = pathlib.Path(__file__).resolve().parent.parent
PATHS = {"/getconfig", "/prodconfig/download/"}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8700)
    parser.add_argument("--document", type=pathlib.Path, default=ROOT / "assets" / "config.json")
    args = parser.parse_args()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            if url.path not in PATHS:
                self.send_error(404)
                return
            try:
                body = args.document.read_bytes()
            except OSError as error:
                self.send_error(500, str(error))
                return
            self.send_response(200)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    # Loopback only: this is a developer's tool, not a server to expose.
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print(f"serving {args.document} on http://127.0.0.1:{args.port}")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
