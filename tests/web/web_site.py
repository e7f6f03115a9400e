"""What the web edition's tests share: the edition's folder served on
127.0.0.1 by a server that records every request, and the art module's bytes
as the host build wrote them."""

import http.server
import os
import re
import threading


class Server:
    """The folder served on 127.0.0.1 from a thread of this process. Every
    request is kept with its status; stop() ends it, as a server gone."""

    def __init__(self, folder, port=0):
        requests = self.requests = []

        class Handler(http.server.SimpleHTTPRequestHandler):
            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_request(self, code="-", size="-"):
                requests.append((self.command, self.path, int(code) if str(code).isdigit() else 0))

            def log_message(self, *args):
                pass

            def end_headers(self):
                # As a static host with no caching rules of its own.
                self.send_header("Cache-Control", "no-cache")
                super().end_headers()

        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", port), Handler)
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def failed(self):
        return [r for r in self.requests if r[2] >= 400 or r[2] == 0]

    def stop(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def art_pictures(host_build):
    """name -> (width, height, rows of RGB bytes), from the files art-embed wrote."""
    folder = os.path.join(host_build, "src", "art")
    arrays = {}
    table = []
    for name in ("embedded_pictures.cpp", "embedded_splash.cpp"):
        with open(os.path.join(folder, name)) as source:
            text = source.read()
        for match in re.finditer(r"unsigned char (k\w+)\[\] = \{(.*?)\};", text, re.S):
            arrays[match.group(1)] = bytes(int(v) for v in match.group(2).replace("\n", "")
                                           .split(",") if v.strip())
        table += re.findall(r"\{(\d+), (\d+), (\d+), (k\w+), \"(\w+)\"\}", text)
    pictures = {}
    for width, height, per_line, array, name in table:
        width, height, per_line = int(width), int(height), int(per_line)
        bits = arrays[array]
        pictures[name] = (width, height,
                          [bits[y * per_line:y * per_line + 3 * width] for y in range(height)])
    return pictures
