"""The push channel, the rooms service and the clan chat, written from the wire alone, beside the
REST client of `rest`.

Every channel frames its messages behind a 4-byte big-endian length. The push channel's body is one
JSON object that names its "type"; the rooms service's and the chat's are a kind byte and then a
record as a MessagePack array of its members in key order.
"""

import json
import socket
import struct
import time
import urllib.parse

import msgpack

TIMEOUT_SECONDS = 5

# The kinds of the rooms service's messages, and its refusals.
ROOMS_PING, ROOMS_HELLO, ROOMS_CREATE, ROOMS_JOIN = 1, 2, 3, 4
ROOMS_EVENT, ROOMS_IN_LOBBY, ROOMS_JOINED, ROOMS_REFUSED = 7, 8, 9, 10
NO_SUCH_ROOM = 2
# The codes of the battle's events, and of the packets inside the server's PACKETS event.
BATTLE_COMMAND, PLAYER_INFO, PACKETS, ROOM_INIT, BATTLE_BOT, BATTLE_START = 1, 2, 99, 100, 101, 102
BATTLE_COMMAND_START = 0
# The kinds of the chat's messages.
CHAT_HELLO, CHAT_WELCOME, CHAT_SUBSCRIBE, CHAT_SUBSCRIBED = 1, 2, 3, 4
CHAT_PUBLISH, CHAT_MESSAGES = 7, 8


def host_and_port(address):
    host, port = address.rsplit(":", 1)
    return host, int(port)


def endpoints(server):
    """The (host, port) of each service that keeps a connection: REST, push, chat and rooms."""
    rest_address = urllib.parse.urlsplit(server.url)
    first = server.list["servers"][0]
    return {"rest": (rest_address.hostname, rest_address.port),
            "push": (first["tcpHost"], first["tcpPort"]),
            "chat": host_and_port(server.list["chatHost"]),
            "rooms": host_and_port(server.list["photonServers"][0]["host"])}


def hung_up(plain_socket):
    """Whether the peer has closed a socket, reading without waiting whatever it has sent."""
    plain_socket.setblocking(False)
    try:
        return plain_socket.recv(65536) == b""
    except BlockingIOError:
        return False
    except ConnectionError:
        return True


class Link:
    """One connection of any of the three channels."""

    def __init__(self, host, port, source=None):
        """From `source`, a loopback address of the caller's choice, or else the default one."""
        self.socket = socket.create_connection((host, port), timeout=TIMEOUT_SECONDS,
                                               source_address=(source, 0) if source else None)
        self.buffer = b""

    def close(self):
        self.socket.close()

    def send_frame(self, body: bytes):
        self.socket.sendall(struct.pack(">i", len(body)) + body)

    def frame(self, timeout=TIMEOUT_SECONDS):
        """The next frame's body; None when the peer has hung up or nothing came in time."""
        deadline = time.monotonic() + timeout
        while True:
            if len(self.buffer) >= 4:
                length = struct.unpack(">i", self.buffer[:4])[0]
                if len(self.buffer) >= 4 + length:
                    body, self.buffer = self.buffer[4:4 + length], self.buffer[4 + length:]
                    return body
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            self.socket.settimeout(left)
            try:
                chunk = self.socket.recv(65536)
            except socket.timeout:
                return None
            except ConnectionError:
                return None
            if not chunk:
                return None
            self.buffer += chunk

    def is_hung_up(self, timeout):
        """Whether the peer closes the connection within `timeout` seconds, reading all it sends."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.socket.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                if not self.socket.recv(65536):
                    return True
            except socket.timeout:
                return False
            except ConnectionError:
                return True
        return False


class Push(Link):
    """A peer of the push channel: it claims a user id, which the session it sends proves."""

    def __init__(self, server, source=None):
        first = server.list["servers"][0]
        super().__init__(first["tcpHost"], first["tcpPort"], source)

    def init(self, user_id, clan_id=None, session=None):
        """Claims `user_id`, sending `session` when one is given: without one, as a stranger."""
        packet = {"type": "INIT", "userId": user_id, "clanId": clan_id, "offset": 0,
                  "version": 6}
        if session is not None:
            packet["session"] = session
        self.send_packet(packet)
        return self.packet()

    def claim(self, player, clan_id=None):
        """Claims the player's id with its REST session, as our client does on connecting."""
        return self.init(player.user_id, clan_id, player.session)

    def send_packet(self, packet):
        self.send_frame(json.dumps(packet).encode())

    def packet(self, timeout=TIMEOUT_SECONDS):
        body = self.frame(timeout)
        return None if body is None else json.loads(body)

    def packets(self, seconds):
        """What arrives within `seconds`."""
        heard = []
        deadline = time.monotonic() + seconds
        while (left := deadline - time.monotonic()) > 0:
            packet = self.packet(left)
            if packet is None:
                break
            heard.append(packet)
        return heard


class MessageLink(Link):
    """A peer of the rooms service or the chat: a kind byte, then the record as an array."""

    def send(self, kind, *members):
        self.send_frame(bytes([kind]) + msgpack.packb(list(members)))

    def receive(self, timeout=TIMEOUT_SECONDS):
        """(kind, members), or None."""
        body = self.frame(timeout)
        if body is None:
            return None
        return body[0], msgpack.unpackb(body[1:]) if len(body) > 1 else []

    def receive_kind(self, kinds, timeout=TIMEOUT_SECONDS):
        """The next message of one of `kinds`, skipping others; None if none comes in time."""
        deadline = time.monotonic() + timeout
        while (left := deadline - time.monotonic()) > 0:
            message = self.receive(left)
            if message is None:
                return None
            if message[0] in kinds:
                return message
        return None


class Rooms(MessageLink):
    """A connection to the rooms service, signed in as the player with its REST session."""

    def __init__(self, server, player, version="hostile", source=None):
        super().__init__(*host_and_port(server.list["photonServers"][0]["host"]), source)
        self.send(ROOMS_HELLO, player.user_id, player.name, version, player.session)

    def create(self, room, seats=2, battle=None):
        """Creates an open room that random joins do not find, for `battle` if one is named."""
        properties = [] if battle is None else [["C0", str(battle)]]
        self.send(ROOMS_CREATE, room, [seats, False, True, 1000, 1000, properties])
        return self.receive_kind({ROOMS_JOINED, ROOMS_REFUSED})

    def join(self, room):
        self.send(ROOMS_JOIN, room, False)
        return self.receive_kind({ROOMS_JOINED, ROOMS_REFUSED})

    def event(self, code, *members):
        """An event for the room's battle: its code, and its record as an array."""
        self.send(ROOMS_EVENT, code, msgpack.packb(list(members)))

    def packets(self, timeout=TIMEOUT_SECONDS):
        """The (code, members) of the battle's packets that arrive within `timeout` seconds."""
        heard = []
        deadline = time.monotonic() + timeout
        while (left := deadline - time.monotonic()) > 0:
            message = self.receive_kind({ROOMS_EVENT}, left)
            if message is None:
                break
            code, payload = message[1]
            if code == PACKETS:
                heard += [(packet[0], msgpack.unpackb(packet[1]) if packet[1] else [])
                          for packet in msgpack.unpackb(payload)[0]]
        return heard


class Chat(MessageLink):
    """A connection to the clan chat."""

    def __init__(self, server):
        super().__init__(*host_and_port(server.list["chatHost"]))

    def hello(self, app_id, player):
        """Signs in as the player with its REST session; whether the chat welcomes it."""
        self.send(CHAT_HELLO, app_id, "hostile", player.user_id, player.session)
        return self.receive_kind({CHAT_WELCOME}) is not None

    def subscribe(self, channel, history=100):
        """Whether the channel is admitted, and the (senders, texts) of its history."""
        self.send(CHAT_SUBSCRIBE, channel, 0, history)
        subscribed = self.receive_kind({CHAT_SUBSCRIBED})
        if not subscribed or not subscribed[1][1]:
            return False, ([], [])
        messages = self.receive_kind({CHAT_MESSAGES}, timeout=1)
        return True, (messages[1][1], messages[1][2]) if messages else ([], [])

    def publish(self, channel, text):
        self.send(CHAT_PUBLISH, channel, text)

    def messages(self, timeout=TIMEOUT_SECONDS):
        """(senders, texts, last id) of the next texts that arrive, or None."""
        message = self.receive_kind({CHAT_MESSAGES}, timeout)
        return None if message is None else tuple(message[1][1:4])
