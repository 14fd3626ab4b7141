"""A REST client of the game's server written from the wire alone, to try what a hostile client
would: it shares no code with the game's own client, so that a fault in one does not hide in both.

The wire: a GET of the first printed address gives the server list, whose first server's `url` is
the base of the REST paths; the second printed address is the store's, which takes a purchase as
plain JSON and answers with its receipt. Every REST request is a POST of JSON, encrypted as
AES-128-CBC with PKCS#7 padding behind a fresh 16-byte initialisation vector, the key derived by
PBKDF2-HMAC-SHA1 (1000 rounds, 16 bytes) from the settings' `hash` and `salt`. A signed-in request names its `userId` and a
`requestId` that the session has not used, and carries the session in the header "Session".
"""

import http.client
import json
import os
import resource
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import unittest
import urllib.error
import urllib.parse
import urllib.request

from cryptography.hazmat.primitives import hashes, padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS = os.path.join(HERE, "..", "..", "config", "quorvex.json")
SIGN_IN = "/account/pvantorAuth"
WRONG_SESSION = 440
TIMEOUT_SECONDS = 30


class Envelope:
    """The encrypted body of every request and answer."""

    def __init__(self, settings_file=SETTINGS):
        with open(settings_file, encoding="utf-8") as file:
            settings = json.load(file)
        kdf = PBKDF2HMAC(algorithm=hashes.SHA1(), length=16,
                         salt=settings["salt"].encode(), iterations=1000)
        self.key = kdf.derive(settings["hash"].encode())

    def seal(self, plain: bytes) -> bytes:
        iv = os.urandom(16)
        padder = padding.PKCS7(128).padder()
        padded = padder.update(plain) + padder.finalize()
        encryptor = Cipher(algorithms.AES(self.key), modes.CBC(iv)).encryptor()
        return iv + encryptor.update(padded) + encryptor.finalize()

    def open(self, body: bytes) -> bytes:
        decryptor = Cipher(algorithms.AES(self.key), modes.CBC(body[:16])).decryptor()
        padded = decryptor.update(body[16:]) + decryptor.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return unpadder.update(padded) + unpadder.finalize()


class Answer:
    """What the server said: the HTTP status and the decrypted JSON, None for an empty body."""

    def __init__(self, status, body):
        self.status = status
        self.body = body

    @property
    def ok(self):
        return self.status == 200

    def __getitem__(self, key):
        return self.body[key]

    def __repr__(self):
        return f"Answer({self.status}, {self.body!r})"


class Server:
    """A `quorvex-server` of its own on free ports, with a fresh data folder; a context manager."""

    def __init__(self, binary, cheats=False, extra_args=(), open_files=None):
        """With `open_files`, the server starts with that soft limit of open descriptors."""
        self.binary = binary
        self.cheats = cheats
        self.extra_args = list(extra_args)
        self.open_files = open_files
        self.folder = None
        self.process = None
        self.list = None
        self.list_url = None
        self.store_url = None
        self.url = None
        self.envelope = Envelope()

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="hostile-")
        self.log = open(os.path.join(self.folder, "server.log"), "w", encoding="utf-8")
        self.start()
        return self

    def __exit__(self, *_):
        self.stop()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self):
        arguments = [self.binary, "--data-dir", os.path.join(self.folder, "server"), "--port", "0"]
        arguments += ["--cheats"] if self.cheats else []
        arguments += self.extra_args
        self.process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=self.log,
                                        text=True, preexec_fn=self.limit_open_files)
        address = self.process.stdout.readline().strip()
        if not address:
            raise RuntimeError("the server printed no address")
        self.list_url = address
        self.store_url = self.process.stdout.readline().strip()
        with urllib.request.urlopen(address, timeout=TIMEOUT_SECONDS) as reply:
            self.list = json.load(reply)
        self.url = self.list["servers"][0]["url"]

    def limit_open_files(self):
        if self.open_files is not None:
            hard = resource.getrlimit(resource.RLIMIT_NOFILE)[1]
            resource.setrlimit(resource.RLIMIT_NOFILE, (self.open_files, hard))

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=TIMEOUT_SECONDS)
        self.process.stdout.close()

    def restart_with(self, change):
        """Starts the server anew after `change(user_id, state)` has altered the stored state of
        each account: a test's stand-in for the hours until a renewal falls due."""
        self.stop()
        with sqlite3.connect(os.path.join(self.folder, "server", "server.sqlite")) as database:
            accounts = database.execute("SELECT user_id, state FROM accounts").fetchall()
            for user_id, state in accounts:
                state = json.loads(state)
                change(user_id, state)
                database.execute("UPDATE accounts SET state = ? WHERE user_id = ?",
                                 (json.dumps(state), user_id))
        database.close()
        self.start()

    def post(self, path, fields, session="", source=None):
        """Posts one request as it stands, from the loopback address `source` if one is given;
        gives the server's `Answer`."""
        body = self.envelope.seal(json.dumps(fields).encode())
        address = urllib.parse.urlsplit(self.url + path)
        connection = http.client.HTTPConnection(
            address.hostname, address.port, timeout=TIMEOUT_SECONDS,
            source_address=(source, 0) if source else None)
        try:
            connection.request("POST", address.path, body=body,
                               headers={"Session": session, "Content-Type": "application/bin"})
            reply = connection.getresponse()
            return self.decode(reply.status, reply.read())
        finally:
            connection.close()

    def decode(self, status, body):
        if not body:
            return Answer(status, None)
        try:
            return Answer(status, json.loads(self.envelope.open(body)))
        except ValueError:
            return Answer(status, body)

    def purchase(self, properties, product):
        """Has the store make a purchase of its product with these properties; gives its receipt."""
        body = json.dumps({"productId": product, "properties": properties}).encode()
        request = urllib.request.Request(self.store_url, data=body, method="POST",
                                         headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(request, timeout=TIMEOUT_SECONDS) as reply:
            return json.load(reply)["receipt"]

    def player(self, token=None, name="player", offset=0, source=None):
        """A new player signed in with its own device token, from the loopback address `source`
        if one is given."""
        return Player(self, token or os.urandom(12).hex(), name, offset, source)


def crowd_address(index):
    """A loopback address of its own for the player `index` of a crowd, as each service keeps only
    so many connections of one address waiting."""
    return f"127.1.{index // 250}.{1 + index % 250}"


class Player:
    """One signed-in player: its user id, its session and the request ids it has used."""

    def __init__(self, server, token, name="player", offset=0, source=None):
        self.server = server
        self.token = token
        self.source = source
        self.next_request = 1
        self.user_id = None
        self.session = ""
        answer = self.sign_in(name, offset)
        if not answer.ok:
            raise RuntimeError(f"the sign-in failed: {answer}")

    def request_id(self):
        self.next_request += 1
        return self.next_request

    def sign_in(self, name="player", offset=0):
        answer = self.server.post(SIGN_IN, {"requestId": self.request_id(),
                                            "accessToken": self.token, "version": "1.0.0",
                                            "offset": offset, "platform": "Android",
                                            "name": name}, source=self.source)
        if answer.ok:
            self.user_id = answer["userId"]
            self.session = answer["session"]
            self.name = answer["name"]
        return answer

    def call(self, path, request_id=None, session=None, user_id=None, **fields):
        """Posts `fields` as this player, with a fresh request id unless one is given."""
        body = {"requestId": request_id if request_id is not None else self.request_id(),
                "userId": user_id if user_id is not None else self.user_id}
        body.update(fields)
        return self.server.post(path, body, self.session if session is None else session,
                                self.source)

    def values(self):
        """The account as the server keeps it."""
        return self.call("/account/getValues", version="1.0.0")

    def balance(self, kind):
        """The amount of "gold", "crystal" or "gear" that the server holds for this player."""
        answer = self.call("/currency/get")
        if not answer.ok:
            raise RuntimeError(f"the balance cannot be read: {answer}")
        held = answer[kind]
        return held["value"] if held else 0


def resident_kib(process):
    """The memory that a process holds, in KiB."""
    with open(f"/proc/{process.pid}/status", encoding="utf-8") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS")


def main():
    """Runs the calling file's tests against the `quorvex-server` named by its first argument."""
    if len(sys.argv) < 2:
        sys.exit(f"usage: {sys.argv[0]} QUORVEX_SERVER [unittest options]")
    global SERVER_BINARY
    SERVER_BINARY = sys.argv.pop(1)
    unittest.main(module="__main__", verbosity=2)


SERVER_BINARY = None


# Enough new accounts in an hour for any crowd of a test: the machine opens only 30 otherwise.
CROWD_ACCOUNTS = ["--new-accounts", "100000"]


def server(cheats=False, crowd=False):
    """A fresh server of the binary that `main` was given; for a crowd, one that opens as many
    accounts as it needs."""
    return Server(SERVER_BINARY, cheats=cheats, extra_args=CROWD_ACCOUNTS if crowd else ())


class ServerCase(unittest.TestCase):
    """Tests that share one fresh server, and the game data that it serves."""

    @classmethod
    def setUpClass(cls):
        cls.server = server().__enter__()
        cls.library = cls.server.player().call("/configs/get").body

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__()
