"""An FTP server on 127.0.0.1 for the download tests (Debian's pyftpdlib).

Arguments: root folder, user, password, and optionally the number of data
bytes after which the server process ends, cutting every connection, and
"stall" to make it stop answering there instead.
Prints the chosen port on its first line and serves until it is stopped.
"""
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer

root, user, password = sys.argv[1:4]
cut_after = int(sys.argv[4]) if len(sys.argv) > 4 else -1
stall = len(sys.argv) > 5 and sys.argv[5] == "stall"


class CuttingDTPHandler(DTPHandler):
    def send(self, data):
        if cut_after >= 0 and self.tot_bytes_sent + len(data) > cut_after:
            data = data[: max(0, cut_after - self.tot_bytes_sent)]
            if data:
                DTPHandler.send(self, data)
            if stall:
                time.sleep(3600)  # until the test stops the server
            os._exit(0)
        return DTPHandler.send(self, data)


authorizer = DummyAuthorizer()
authorizer.add_user(user, password, root, perm="elr")
handler = FTPHandler
handler.authorizer = authorizer
handler.dtp_handler = CuttingDTPHandler
handler.use_sendfile = False
handler.passive_ports = None
server = FTPServer(("127.0.0.1", 0), handler)
print(server.address[1], flush=True)
server.serve_forever()
