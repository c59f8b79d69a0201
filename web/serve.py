#!/usr/bin/python3
"""Serves the web build on loopback: the right MIME types (application/wasm, so that browsers
compile the module while it downloads), cross-origin isolation (the page's clock then has its
fine resolution), the precompressed copies made by scripts/build-web.sh (.br, else .gz) to browsers
that accept them, and no caching of the page itself.

    web/serve.py FOLDER [--port 8080] [--bind 127.0.0.1]
"""

import argparse
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".ico": "image/x-icon",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        base, ext = os.path.splitext(path)
        kind = TYPES.get(ext)
        if kind is None or not os.path.isfile(path):
            self.send_error(404, "Not found")
            return None
        accepted = self.headers.get("Accept-Encoding", "")
        encoding = None
        for name, suffix in (("br", ".br"), ("gzip", ".gz")):
            if name in accepted and os.path.isfile(path + suffix):
                encoding, path = name, path + suffix
                break
        f = open(path, "rb")
        size = os.fstat(f.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache" if ext == ".html" else "max-age=300")
        self.send_header("X-Content-Type-Options", "nosniff")
        # Cross-origin isolation: the page's clock gets its fine resolution (the benchmark).
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("LANEDASH_SERVE_LOG"):
            sys.stderr.write("serve: " + fmt % args + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--bind", default="127.0.0.1")
    args = parser.parse_args()
    os.chdir(args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    print("serving %s on http://%s:%d/" % (args.folder, args.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
