#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 with the isolation headers, except that a request for
graf.wasm is never answered: the page's loading must give up on its own. Prints the
address once it listens. Usage: hanging_server.py DIR"""

import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        if self.path.split("?")[0].endswith("graf.wasm"):
            threading.Event().wait(120)
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def log_message(self, format, *args):
        pass


Handler.extensions_map = {**Handler.extensions_map, ".js": "text/javascript"}
server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=sys.argv[1]))
server.daemon_threads = True
print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
server.serve_forever()
