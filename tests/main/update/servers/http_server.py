"""A web root on 127.0.0.1 for the update check tests.

Serves the files of a folder. /r/<n>/<name> reaches <name> after n
redirects; /toftp/<name> redirects to
an ftp:// address. Prints the chosen port on its first line and serves until
it is stopped.
"""
import http.server
import os
import socketserver
import sys

root = sys.argv[1]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, *args):
        pass

    def redirect(self, location):
        self.send_response(302)
        self.send_header("Location", location)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def do_GET(self):
        parts = self.path.split("/")
        if len(parts) >= 4 and parts[1] == "r":
            n = int(parts[2])
            rest = "/".join(parts[3:])
            self.redirect("/%s" % rest if n <= 1 else "/r/%d/%s" % (n - 1, rest))
            return
        if len(parts) >= 3 and parts[1] == "toftp":
            self.redirect("ftp://127.0.0.1:1/" + "/".join(parts[2:]))
            return
        super().do_GET()


class Server(socketserver.TCPServer):
    allow_reuse_address = True


with Server(("127.0.0.1", 0), Handler) as httpd:
    print(httpd.server_address[1], flush=True)
    httpd.serve_forever()
