"""A lying X server for tests: a proxy on a display of its own that passes
everything between its clients and a real X server, and changes one kind of
reply on the way.

XProxy(display, rewrite) listens on a free display number's abstract socket
(no file is made) and forwards each client to the real server at display.
rewrite(major, minor, reply) is called with every reply, its request's major
and minor opcode, and returns the bytes to hand on. Requests are followed from
the client's side to know which request each reply answers: a reply names its
request by sequence number only.
"""

import socket
import struct
import threading


def _shut_down(*connections):
    """Ends both directions of each connection, whatever state it is in."""
    for conn in connections:
        try:
            conn.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass


class XProxy:
    def __init__(self, display, rewrite):
        self.real = "/tmp/.X11-unix/X" + display.lstrip(":").split(".")[0]
        self.rewrite = rewrite
        self.listener = None
        for number in range(600, 1000):
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                s.bind(f"\0/tmp/.X11-unix/X{number}")
            except OSError:
                s.close()
                continue
            self.listener, self.display = s, f":{number}"
            break
        if self.listener is None:
            raise OSError("no free display number for the proxy")
        self.listener.listen(16)
        self.done = False
        self.rewritten = 0  # replies changed so far
        self.lock = threading.Lock()
        threading.Thread(target=self._accept, daemon=True).start()

    def close(self):
        self.done = True
        self.listener.close()

    def _accept(self):
        while not self.done:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                server.connect(self.real)
            except OSError:
                client.close()
                continue
            asked = {}  # sequence number (16 bits) -> (major, minor)
            threading.Thread(target=self._requests, args=(client, server, asked),
                             daemon=True).start()
            threading.Thread(target=self._replies, args=(server, client, asked),
                             daemon=True).start()

    @staticmethod
    def _read(conn, buffer, size):
        while len(buffer) < size:
            chunk = conn.recv(65536)
            if not chunk:
                raise EOFError
            buffer += chunk
        return buffer

    def _requests(self, client, server, asked):
        """Client to server: the setup request, then requests, each counted."""
        buffer = bytearray()
        try:
            buffer = self._read(client, buffer, 12)
            check_order = buffer[0:1]
            if check_order != b"l":
                raise EOFError  # the tests' clients are little-endian
            name, data = struct.unpack_from("<HH", buffer, 6)
            pad = lambda n: (n + 3) & ~3
            size = 12 + pad(name) + pad(data)
            buffer = self._read(client, buffer, size)
            server.sendall(bytes(buffer[:size]))
            del buffer[:size]
            sequence = 0
            while True:
                buffer = self._read(client, buffer, 4)
                major, minor, length = struct.unpack_from("<BBH", buffer, 0)
                if length == 0:  # BIG-REQUESTS: the length follows
                    buffer = self._read(client, buffer, 8)
                    length = struct.unpack_from("<I", buffer, 4)[0]
                size = length * 4
                buffer = self._read(client, buffer, size)
                sequence = (sequence + 1) & 0xFFFF
                with self.lock:
                    asked[sequence] = (major, minor)
                server.sendall(bytes(buffer[:size]))
                del buffer[:size]
        except (EOFError, OSError):
            pass
        finally:
            _shut_down(client, server)

    def _replies(self, server, client, asked):
        """Server to client: the setup, then replies, errors and events."""
        buffer = bytearray()
        try:
            buffer = self._read(server, buffer, 8)
            size = 8 + struct.unpack_from("<H", buffer, 6)[0] * 4
            buffer = self._read(server, buffer, size)
            client.sendall(bytes(buffer[:size]))
            del buffer[:size]
            while True:
                buffer = self._read(server, buffer, 32)
                kind = buffer[0] & 0x7F
                size = 32
                if kind == 1 or kind == 35:  # a reply, or a generic event
                    size += struct.unpack_from("<I", buffer, 4)[0] * 4
                buffer = self._read(server, buffer, size)
                message = bytes(buffer[:size])
                del buffer[:size]
                if kind == 1:
                    with self.lock:
                        request = asked.pop(struct.unpack_from("<H", message, 2)[0], None)
                    if request:
                        changed = self.rewrite(*request, message)
                        if changed != message:
                            with self.lock:
                                self.rewritten += 1
                        message = changed
                client.sendall(message)
        except (EOFError, OSError):
            pass
        finally:
            _shut_down(client, server)
