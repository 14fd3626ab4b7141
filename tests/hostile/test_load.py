"""Load: a slow client holds no REST worker, and peers that never say who they are cost nothing
for long; a save that others may read has a bound, and a rating costs as much for a crowd as for
a few. Every loop here is bounded in count and time, and talks to loopback only."""

import base64
import collections
import json
import multiprocessing
import os
import resource
import socket
import sqlite3
import statistics
import struct
import sys
import threading
import time
import unittest
import urllib.parse

import channels
import rest
from test_channels import player_info

SLOW_CLIENTS = 32
# Texts of a battle's cards as long as a frame of the rooms service holds, five of them in one, and
# a result more than ten times as long as an honest one's.
CARD_TEXT_BYTES = 512 * 1024
HONEST_RESULT_BYTES = 32 * 1024
# Where a card holds its version and its clan, and the commands that ready a player and give up.
CARD_VERSION, CARD_CLAN = 13, 15
BATTLE_COMMAND_READY = 1
INPUT_SERVICE, SERVICE_LOOSE = 95, 7
# The requests of a player beside idle connections.
HONEST_REQUESTS = 28
# The accounts that the machine may open in an hour, whatever its loopback addresses.
ACCOUNTS_PER_ADDRESS = 30
# How long a new account is kept whatever it holds, so that its player can claim it.
JUST_OPENED_SECONDS = 15
# How many connections each service takes at once, and how many of one address that have not
# signed in.
ALL_PEERS = 256
WAITING_PER_ADDRESS = 64
# How many accounts a crowd opens at most to find those it brings to a full push channel.
CROWD_ACCOUNTS_TRIED = 2000
# The connections that one account keeps at once.
PER_ACCOUNT = 4
# How often a program connects to the full rooms service from the player's own address.
RECONNECTS = 40
# Loopback answers to every 127.x.y.z, so one machine can come from many addresses.
HOLDER = "127.0.0.2"
SILENT_PEERS = 10
# The connections of a fast flood that its side keeps open at once.
FLOOD_HELD = 300
# Connections that announce bodies of gigabytes and send them. Each read up to 4 MiB a poll grew
# the server by some 31 MiB beside 30 of them; read no further than a request may hold, by
# less than 1 MiB.
HUGE_FLOODERS = 30
HUGE_FLOOD_MEMORY_KIB = 12 * 1024
# How long the services wait for a peer's hello, and for a request's head and body.
HELLO_SECONDS = 15
REQUEST_SECONDS = 10
# Twenty peers that hold half a hello cost the server 24 KiB when nothing of theirs is reused; a
# second round of closed connections left 0 KiB in every measurement. Four pages let the allocator
# move, and a leak of what those peers held shows above them.
MEMORY_SLACK_KIB = 16
# What an idle signed-in peer may cost a service.
IDLE_PEER_KIB = 16
# Connections of a flood of rooms pings that never say hello nor read, each sending and connecting
# anew for the flood's seconds; and what a player beside them may take for a REST answer (0.01 s
# alone), its median and its slowest, and the memory that the flood may leave the server.
PING_FLOODERS = 30
PING_FLOOD_SECONDS = 12
PING_BLOB = (struct.pack(">i", 2) + bytes([1, 0x90])) * (64 * 1024)
HONEST_MEDIAN_SECONDS = 0.25
HONEST_SLOWEST_SECONDS = 1.5
FLOOD_MEMORY_KIB = 32 * 1024
# Programs that open new accounts as fast as they can, each its own process, as a script on the
# machine would run them; and the requests of a signed-in player timed calm and beside them (the
# median went from 2 ms to 97 ms with thirty of them, when their sign-ins were answered first).
SIGN_IN_FLOODERS = 16
TIMED_REQUESTS = 40
# The soft limit of open files with which many systems start a program, fewer than the peers of
# the services when every one is full; and the few more that the holder itself needs.
COMMON_OPEN_FILES = 1024
HOLDER_SPARE_FILES = 64
# REST, the push channel, the chat and the rooms service.
SERVICES_OF_PEERS = 4
# Far beyond any save that the game data lets a client write, and well within a request's body.
HUGE_SAVE_BYTES = 256 * 1024
HONEST_SAVE_BYTES = 2048
# More than a rating shows, with equal points among them; and the crowd that joins them.
RANKED_PLAYERS = 60
DISTINCT_POINTS = 25
CROWD = 600
TIMED_ASKS = 15
# A reading of every account took seven times as long for the crowd as for the ranked alone.
CROWD_SLOWDOWN_LIMIT = 3


def open_accounts(server, stop, index):
    """Signs in new accounts from loopback addresses of its own until `stop` is set."""
    opened = 0
    while not stop.is_set():
        try:
            server.player(name=f"flood{index}", source=rest.crowd_address(index * 500 + opened % 500))
        except (OSError, RuntimeError):
            pass
        opened += 1


def honest_timings(test, player):
    """How long each of a player's requests took, each of which must succeed."""
    timings = []
    for _ in range(HONEST_REQUESTS):
        asked = time.monotonic()
        test.assertTrue(player.call("/currency/get").ok)
        timings.append(time.monotonic() - asked)
    return timings


class Load(unittest.TestCase):
    def setUp(self):
        # In the sanitizer build freed memory is held back to catch late uses; let it go at once,
        # so that what a closed connection leaves is what the server really keeps.
        os.environ.setdefault("ASAN_OPTIONS", "quarantine_size_mb=0")
        self.server = rest.server(crowd=True).__enter__()
        self.addCleanup(self.server.__exit__)

    def connect_rest(self):
        address = urllib.parse.urlsplit(self.server.url)
        link = socket.create_connection((address.hostname, address.port), timeout=5)
        self.addCleanup(link.close)
        return link

    def test_slow_clients_leave_a_request_its_pace_and_are_cut_off(self):
        player = self.server.player()
        slow = [self.connect_rest() for _ in range(SLOW_CLIENTS)]
        for link in slow:
            link.sendall(b"POST /currency/get HTTP/1.1\r\nHost: x\r\n")
        started = time.monotonic()
        timings = []
        # A byte now and then keeps each slow head alive, while a normal player plays on.
        while time.monotonic() - started < REQUEST_SECONDS - 3:
            for link in slow:
                link.sendall(b"X")
            asked = time.monotonic()
            self.assertTrue(player.call("/currency/get").ok)
            timings.append(time.monotonic() - asked)
            time.sleep(0.5)
        print(f"slowest of {len(timings)} requests beside {SLOW_CLIENTS} slow clients: "
              f"{max(timings):.3f} s", file=sys.stderr)
        self.assertLess(max(timings), 1.0, timings)
        # The whole request has a deadline, however steadily its bytes come.
        time.sleep(5)
        for link in slow:
            link.settimeout(5)
            try:
                link.sendall(b"Y")
                answer = link.recv(1024)
            except TimeoutError:
                self.fail("the server neither answered nor hung up past the request's deadline")
            except OSError:  # reset or broken: the server has hung up
                answer = b""
            self.assertTrue(answer == b"" or answer.startswith(b"HTTP/1.1 408"), answer)

    def signed_in(self, name, player):
        """The player's own connection to the service `name`, signed in as our client signs in;
        None for REST, where each request is a connection of its own."""
        if name == "rest":
            return None
        if name == "push":
            link = channels.Push(self.server)
            self.assertIn("time", link.claim(player))
        elif name == "chat":
            link = channels.Chat(self.server)
            self.assertTrue(link.hello(self.app_id(), player))
        else:
            link = channels.Rooms(self.server, player)
            self.assertIsNotNone(link.receive_kind({channels.ROOMS_IN_LOBBY}))
        self.addCleanup(link.close)
        return link

    def plays_on(self, name, player, link):
        """Whether the player's connection still serves it; for REST, how long a request took."""
        if name == "rest":
            timings = honest_timings(self, player)
            return max(timings)
        if name == "rooms":
            self.assertEqual(link.create(f"pvp{player.user_id}_hostile")[0],
                             channels.ROOMS_JOINED)
        else:
            self.assertFalse(link.is_hung_up(0.5))
        return 0

    @staticmethod
    def app_id():
        with open(rest.SETTINGS, encoding="utf-8") as file:
            return json.load(file)["chatAppId"]

    def test_peers_that_never_sign_in_keep_no_player_out_of_any_service(self):
        for name, endpoint in channels.endpoints(self.server).items():
            player = self.server.player()
            links = []

            def hold(source, count=1):
                """Connections from `source` that say nothing; which of them were hung up on."""
                opened = [socket.create_connection(endpoint, timeout=5, source_address=(source, 0))
                          for _ in range(count)]
                links.extend(opened)
                time.sleep(0.5)
                return [channels.hung_up(link) for link in opened]

            with self.subTest(name):
                # An address that asks for every place keeps its newest quarter waiting.
                self.assertEqual(hold(HOLDER, ALL_PEERS),
                                 [True] * (ALL_PEERS - WAITING_PER_ADDRESS) +
                                 [False] * WAITING_PER_ADDRESS)
                # The player's own address is full of idle connections, and the player signs in.
                hold("127.0.0.1", WAITING_PER_ADDRESS)
                own = self.signed_in(name, player)
                # Every address full: a newcomer still finds a place, the service holds no more
                # than its cap, and the signed-in player goes on.
                for index in range(ALL_PEERS // WAITING_PER_ADDRESS):
                    hold(f"127.0.0.{3 + index}", WAITING_PER_ADDRESS)
                self.assertEqual(hold("127.0.1.1"), [False])
                open_links = sum(not channels.hung_up(link) for link in links)
                self.assertLessEqual(open_links, ALL_PEERS)
                took = self.plays_on(name, player, own)
                if name == "rest":
                    print(f"slowest of {HONEST_REQUESTS} requests beside {ALL_PEERS} idle REST "
                          f"connections: {took:.3f} s", file=sys.stderr)
                    self.assertLess(took, 1.0)
            for link in links:
                link.close()

    def test_a_service_full_of_signed_in_accounts_still_lets_a_newcomer_in(self):
        # Accounts are cheap for a program that comes from many loopback addresses: enough of
        # them, each with all the connections that one account keeps, fill every place. The push
        # channel counts one claim of an account as signed in.
        crowd = [self.server.player(name=f"crowd{index}", source=rest.crowd_address(index))
                 for index in range(ALL_PEERS)]
        for name, per_account in (("push", 1), ("chat", PER_ACCOUNT), ("rooms", PER_ACCOUNT)):
            with self.subTest(name):
                flood = [self.signed_in(name, member) for member in crowd[:ALL_PEERS // per_account]
                         for _ in range(per_account)]
                player = self.server.player(name=f"newcomer {name}")
                own = self.signed_in(name, player)
                self.plays_on(name, player, own)
                # The newcomer took one place of an account that kept the most, and every other
                # connection of the crowd still stands.
                hung_up = [channels.hung_up(link.socket) for link in flood]
                self.assertEqual(sum(hung_up), 1)
                for link in flood:
                    link.close()

    def pay(self, player):
        """The player buys the first pack of crystals for real money, which keeps its account."""
        library = player.call("/configs/get").body
        pack = library["shop"]["shopCrystals"][0]
        sku = next(sku["androidSku"] for sku in library["skus"] if sku["id"] == pack["skuId"])
        properties = {"type": "CRYSTAL", "userId": player.user_id,
                      "targetUserId": player.user_id, "gameProductId": str(pack["id"]),
                      "gameVersion": "1.0.0", "holiday": "False"}
        receipt = self.server.purchase(properties, sku)
        self.assertTrue(player.call("/payments/test", parameters=dict(
            properties, gameVersion="1.0.0+" + receipt)).ok)

    def test_a_crowd_of_new_accounts_never_takes_the_place_of_a_player_who_has_played(self):
        # New accounts cost a program nothing, and on one machine their connections come from the
        # player's own address; a player who has played keeps its places while they come and go.
        player = self.server.player(name="player")
        self.pay(player)
        crowd = [self.server.player(name=f"crowd{index}", source=rest.crowd_address(index))
                 for index in range(ALL_PEERS)]
        for name in ("push", "chat", "rooms"):
            with self.subTest(name):
                own = self.signed_in(name, player)
                flood = [self.signed_in(name, member) for member in crowd]
                flood += [self.signed_in(name, member) for member in crowd]
                self.plays_on(name, player, own)
                self.assertTrue(player.call("/currency/get").ok)
                # The newest of the crowd still stand.
                self.assertFalse(any(channels.hung_up(link.socket) for link in flood[-8:]))
                for link in flood + [own]:
                    link.close()

    def test_a_crowd_that_reconnects_to_a_full_push_channel_leaves_the_player_its_place(self):
        # On the push channel each account keeps one place, as the player's does. A crowd picks
        # which of its accounts it brings: here those whose ids sort after the player's.
        player = min((self.server.player(name="player") for _ in range(4)),
                     key=lambda candidate: candidate.user_id)
        own = self.signed_in("push", player)
        crowd = []
        for index in range(CROWD_ACCOUNTS_TRIED):
            if len(crowd) == ALL_PEERS - 1:
                break
            member = self.server.player(name=f"crowd{index}", source=rest.crowd_address(index))
            if member.user_id > player.user_id:
                crowd.append(member)
        self.assertEqual(len(crowd), ALL_PEERS - 1)

        def claim(member):
            """A claim of the member from its own address; whether the channel answered it."""
            link = channels.Push(self.server, source=member.source)
            self.addCleanup(link.close)
            return link, link.claim(member) is not None

        first = [claim(member) for member in crowd]
        self.assertTrue(all(answered for _, answered in first))
        # Every member connects again while its old connection still stands, as a client that
        # lost its link may find it: each takes its own old place, and the player's stays.
        again = [claim(member) for member in crowd]
        self.assertFalse(own.is_hung_up(0.5))
        self.assertTrue(player.call("/currency/get").ok)
        self.assertTrue(all(channels.hung_up(link.socket) for link, _ in first))
        self.assertTrue(all(answered for _, answered in again))
        self.assertFalse(any(channels.hung_up(link.socket) for link, _ in again))

    def test_a_program_that_reconnects_beside_a_crowd_leaves_a_new_players_battle_its_room(self):
        # Before its first battle is paid, a new player's account looks like any of a crowd's, and
        # on one machine a program connects from the player's own address. A crowd that waits in
        # the lobby gives its places before a room's, whichever loopback address each comes from.
        player = self.server.player(name="player")
        own = self.signed_in("rooms", player)
        self.plays_on("rooms", player, own)
        crowd = [self.server.player(name=f"crowd{index}", source=rest.crowd_address(index))
                 for index in range(ALL_PEERS)]
        flood = [self.signed_in("rooms", member) for member in crowd]
        reconnector = self.server.player(name="reconnector")
        for _ in range(RECONNECTS):
            link = channels.Rooms(self.server, reconnector)
            self.assertIsNotNone(link.receive_kind({channels.ROOMS_IN_LOBBY}))
            link.close()
        self.assertFalse(own.is_hung_up(0.5))
        # The oldest of the crowd gave their places, and the newest still stand.
        self.assertTrue(channels.hung_up(flood[0].socket))
        self.assertFalse(any(channels.hung_up(link.socket) for link in flood[-8:]))

    def test_idle_signed_in_peers_cost_each_service_a_bounded_memory(self):
        crowd = [self.server.player(name=f"idle{index}", source=rest.crowd_address(index))
                 for index in range(ALL_PEERS)]
        # What the accounts' first requests cost the store is not the peers'.
        for member in crowd:
            self.assertTrue(member.call("/currency/get").ok)
        # Each service's peers stay while the next one's come, so that none reuses what another
        # has freed.
        for name in ("push", "chat", "rooms"):
            with self.subTest(name):
                before = rest.resident_kib(self.server.process)
                links = [self.signed_in(name, member) for member in crowd]
                time.sleep(0.5)
                grown = rest.resident_kib(self.server.process) - before
                print(f"{name}: {grown:+d} KiB for {ALL_PEERS} idle signed-in peers, "
                      f"{grown * 1024 // ALL_PEERS} bytes each", file=sys.stderr)
                self.assertLess(grown, ALL_PEERS * IDLE_PEER_KIB)
                self.assertFalse(any(channels.hung_up(link.socket) for link in links))

    def test_a_fast_flood_of_rest_connections_leaves_a_players_requests_their_answers(self):
        player = self.server.player()
        endpoint = channels.endpoints(self.server)["rest"]
        stop = threading.Event()
        opened = []

        def flood():
            # Fresh silent connections from the player's own address, as fast as they open; only
            # the newest few hundred are kept open on this side.
            held = collections.deque()
            while not stop.is_set():
                held.append(socket.create_connection(endpoint, timeout=5))
                opened.append(1)
                if len(held) > FLOOD_HELD:
                    held.popleft().close()
            for link in held:
                link.close()

        flooder = threading.Thread(target=flood, daemon=True)
        flooder.start()
        self.addCleanup(flooder.join, 10)
        self.addCleanup(stop.set)
        # The player asks on until the flood has gone well past what one address may keep
        # waiting, however fast the answers come.
        answers = []
        deadline = time.monotonic() + 60
        while ((len(answers) < HONEST_REQUESTS or len(opened) <= 4 * WAITING_PER_ADDRESS)
               and time.monotonic() < deadline):
            answers.append(player.call("/currency/get"))
        stop.set()
        flooder.join(10)
        print(f"{sum(a.ok for a in answers)} of {len(answers)} requests answered beside "
              f"{len(opened)} fresh REST connections", file=sys.stderr)
        self.assertGreater(len(opened), 4 * WAITING_PER_ADDRESS)
        self.assertTrue(all(answer.ok for answer in answers), answers)

    def test_requests_that_announce_huge_bodies_cost_the_server_no_more_than_requests_may(self):
        # Each connection says that its body has gigabytes, and sends as fast as it can; the
        # server refuses it at its head, and reads no more of it than a request may hold.
        player = self.server.player()
        endpoint = channels.endpoints(self.server)["rest"]
        stop = threading.Event()
        head = (b"POST /currency/get HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000000\r\n"
                b"Session: x\r\n\r\n")
        sent = []

        def flood():
            chunk = b"A" * 65536
            while not stop.is_set():
                try:
                    with socket.create_connection(endpoint, timeout=5) as link:
                        link.sendall(head)
                        while not stop.is_set():
                            link.sendall(chunk)
                            sent.append(len(chunk))
                except OSError:
                    pass

        before = rest.resident_kib(self.server.process)
        flooders = [threading.Thread(target=flood, daemon=True) for _ in range(HUGE_FLOODERS)]
        for flooder in flooders:
            flooder.start()
            self.addCleanup(flooder.join, 10)
        self.addCleanup(stop.set)
        time.sleep(1)
        timings = honest_timings(self, player)
        grown = rest.resident_kib(self.server.process) - before
        stop.set()
        for flooder in flooders:
            flooder.join(10)
        print(f"{HUGE_FLOODERS} connections that sent {sum(sent) >> 20} MiB of huge bodies: "
              f"median answer {1000 * statistics.median(timings):.1f} ms, slowest "
              f"{1000 * max(timings):.1f} ms, {grown:+d} KiB of memory", file=sys.stderr)
        self.assertLess(max(timings), 1.0)
        self.assertLess(grown, HUGE_FLOOD_MEMORY_KIB)

    def test_a_flood_of_short_frames_before_any_hello_slows_no_player(self):
        # Each service that keeps a connection meets the same flood: tiny frames before any hello,
        # as fast as the socket takes them, never reading an answer, on connections made anew
        # whenever they are hung up on. The push channel once parsed every frame that one read
        # had brought in after the first bad one had closed the connection, and the chat decoded
        # them all before it looked at the first.
        player = self.server.player()
        for name in ("rooms", "chat", "push"):
            with self.subTest(name):
                self.flood_beside(player, name)

    def flood_beside(self, player, name):
        endpoint = channels.endpoints(self.server)[name]
        stop = threading.Event()
        sent = []

        def flood():
            while not stop.is_set():
                try:
                    with socket.create_connection(endpoint, timeout=1) as link:
                        while not stop.is_set():
                            link.sendall(PING_BLOB)
                            sent.append(len(PING_BLOB))
                except OSError:
                    continue

        flooders = [threading.Thread(target=flood, daemon=True) for _ in range(PING_FLOODERS)]
        for flooder in flooders:
            flooder.start()
        self.addCleanup(stop.set)
        before = rest.resident_kib(self.server.process)
        times = []
        lobby = []
        deadline = time.monotonic() + PING_FLOOD_SECONDS
        while time.monotonic() < deadline:
            started = time.monotonic()
            self.assertTrue(player.call("/currency/get").ok)
            times.append(time.monotonic() - started)
            if len(times) % 10 == 1:
                # The player's own rooms connection is let in and answered meanwhile.
                started = time.monotonic()
                rooms = channels.Rooms(self.server, player)
                self.assertEqual(rooms.receive_kind({channels.ROOMS_IN_LOBBY})[0],
                                 channels.ROOMS_IN_LOBBY)
                lobby.append(time.monotonic() - started)
                rooms.close()
        grown = rest.resident_kib(self.server.process) - before
        stop.set()
        for flooder in flooders:
            flooder.join(10)
        # Once the flood has stopped the server answers at once: nothing of it is still queued.
        started = time.monotonic()
        self.assertTrue(player.call("/currency/get").ok)
        after = time.monotonic() - started
        median, slowest = statistics.median(times), max(times)
        print(f"beside {PING_FLOODERS} floods of {name} ({sum(sent) >> 20} MiB sent): "
              f"{len(times)} REST answers, median {median:.3f} s, slowest {slowest:.3f} s, "
              f"{after:.3f} s after; rooms lobby in {max(lobby):.3f} s at most; server memory "
              f"{grown:+d} KiB", file=sys.stderr)
        self.assertLess(median, HONEST_MEDIAN_SECONDS)
        self.assertLess(slowest, HONEST_SLOWEST_SECONDS)
        self.assertLess(after, HONEST_SLOWEST_SECONDS)
        self.assertLess(grown, FLOOD_MEMORY_KIB)

    def test_a_flood_of_new_accounts_slows_no_signed_in_player(self):
        player = self.server.player()

        def timed():
            times = []
            for _ in range(TIMED_REQUESTS):
                started = time.monotonic()
                self.assertTrue(player.call("/currency/get").ok)
                times.append(time.monotonic() - started)
            return statistics.median(times), max(times)

        calm, _ = timed()
        started = time.monotonic()
        self.server.player(name="alone")
        sign_in = time.monotonic() - started
        stop = multiprocessing.Event()
        flooders = [multiprocessing.Process(target=open_accounts, args=(self.server, stop, index),
                                            daemon=True) for index in range(SIGN_IN_FLOODERS)]
        for flooder in flooders:
            flooder.start()
        self.addCleanup(stop.set)
        time.sleep(1)
        median, slowest = timed()
        # A new player still gets in beside them.
        started = time.monotonic()
        self.server.player(name="newcomer")
        newcomer = time.monotonic() - started
        stop.set()
        for flooder in flooders:
            flooder.join(10)
        print(f"calm median {calm * 1000:.1f} ms, a sign-in alone {sign_in * 1000:.1f} ms; beside "
              f"{SIGN_IN_FLOODERS} floods of new accounts: median {median * 1000:.1f} ms, slowest "
              f"{slowest * 1000:.1f} ms, a newcomer's sign-in {newcomer * 1000:.1f} ms",
              file=sys.stderr)
        # At most the few sign-ins of one poll stand before a player's request.
        self.assertLess(median, calm + 4 * sign_in)
        self.assertLess(slowest, HONEST_SLOWEST_SECONDS)
        self.assertLess(newcomer, HONEST_SLOWEST_SECONDS)

    def test_a_program_opens_only_the_machines_share_of_accounts_and_its_players_play_on(self):
        with rest.server() as server:
            honest = server.player(name="honest")
            self.assertTrue(honest.call("/account/setSaveData", dataVersion="1.0.0",
                                        data=base64.b64encode(b"own").decode()).ok)
            store = os.path.join(server.folder, "server")
            before = rest.resident_kib(server.process)
            stored_before = stored_bytes(store)
            started = time.monotonic()
            # From as many loopback addresses as it tries, each asking one thing: every one
            # opens, in the place of another that nobody has played once the share is full.
            for number in range(CROWD):
                server.player(name=f"new{number}", source=rest.crowd_address(number)).values()
            took = time.monotonic() - started
            grown = rest.resident_kib(server.process) - before
            flooded = count_accounts(store)
            # Those of the last moments are kept beside the share; once their moments have
            # passed, the next to come gives up their places.
            time.sleep(JUST_OPENED_SECONDS + 1)
            server.player(name="last", source=rest.crowd_address(CROWD)).values()
            stored = stored_bytes(store) - stored_before
            accounts = count_accounts(store)
            print(f"{CROWD} new accounts tried from as many addresses in {took:.2f} s: "
                  f"{flooded} in the store, {accounts} kept once their first moments had passed, "
                  f"{grown:+d} KiB of memory, {stored >> 10:+d} KiB stored", file=sys.stderr)
            # The share of accounts that nobody has played, the honest player's saved one among
            # them, and the last one's.
            self.assertLessEqual(accounts, ACCOUNTS_PER_ADDRESS + 1)
            # Those who have accounts sign in as ever.
            self.assertTrue(honest.sign_in().ok)
            self.assertTrue(honest.call("/currency/get").ok)

    def hang_up_silent_peers(self):
        peers = [channels.Push(self.server) for _ in range(SILENT_PEERS)]
        peers += [channels.Chat(self.server) for _ in range(SILENT_PEERS)]
        for peer in peers:
            self.addCleanup(peer.close)
        for peer in peers:
            self.assertTrue(peer.is_hung_up(HELLO_SECONDS + 5))
        time.sleep(1)
        return peers

    def test_silent_peers_are_hung_up_on_and_leave_no_memory_behind(self):
        # A first round lets the allocator map what any connection needs; the second must cost
        # nothing more.
        self.hang_up_silent_peers()
        before = rest.resident_kib(self.server.process)
        peers = self.hang_up_silent_peers()
        grown = rest.resident_kib(self.server.process) - before
        print(f"memory after {len(peers)} silent peers: {grown:+d} KiB", file=sys.stderr)
        self.assertLess(grown, MEMORY_SLACK_KIB)

    def test_a_big_first_frame_is_refused_at_once(self):
        for peer in (channels.Push(self.server), channels.Chat(self.server)):
            self.addCleanup(peer.close)
            peer.socket.sendall(b"\x00\x10\x00\x00" + b"x" * 4096)
            self.assertTrue(peer.is_hung_up(2))

    def test_a_save_beyond_what_the_game_data_holds_is_refused(self):
        player = self.server.player()
        reader = self.server.player()
        library = player.call("/configs/get").body
        deck_size = library["globals"]["deckTowersCount"]

        # One tower more than a deck holds, bought as a shelf sells its pieces.
        item = next(item for slot in library["shop"]["shopSlots"] for item in slot["items"]
                    if item["type"] == "TOWER" and item["price"]["type"] == "GOLD"
                    and item["unlockRank"] <= 1 and slot["unlockRank"] <= 1)
        save = player.call("/account/getSave", version="1.0.0")
        held = {tower["id"] for tower in save["towers"]}
        extra = next(tower["id"] for tower in library["towers"]
                     if tower["rarity"] == item["towerRarity"] and tower["id"] not in held)
        pieces = item["towerMin"]
        bought = player.call("/shop/buy", version="1.0.0", test=False,
                             price=dict(item["price"], value=item["price"]["value"] * pieces),
                             product={"type": "TOWER", "value": pieces, "id": extra})
        self.assertTrue(bought.ok and bought["change"], bought)
        owned = [{"id": tower["id"], "level": tower["level"]}
                 for tower in player.call("/account/getSave", version="1.0.0")["towers"]]
        self.assertGreater(len(owned), deck_size)

        def save(size, towers, deck=None):
            deck = deck if deck is not None else owned[:towers]
            return player.call("/account/setSaveData", dataVersion="1.0.0",
                               data=base64.b64encode(bytes(size)).decode(), deck=deck)

        def kept():
            own = player.call("/account/getSave", version="1.0.0")["data"]
            card = reader.call("/account/getUserInfo", getUserId=player.user_id)["deck"]
            return own, card

        self.assertTrue(save(HONEST_SAVE_BYTES, deck_size).ok)
        before = kept()
        self.assertEqual(len(before[1]), deck_size)
        self.assertEqual(save(HUGE_SAVE_BYTES, deck_size).status, 400)
        self.assertEqual(save(HONEST_SAVE_BYTES, deck_size + 1).status, 400)
        # Other players see the deck, so it holds only what the collection does.
        first, owned_ids = owned[0], {tower["id"] for tower in owned}
        stranger = next(tower for tower in range(1, 100) if tower not in owned_ids)
        for deck in ([{"id": stranger, "level": 1}] + owned[1:deck_size],
                     [first, first] + owned[2:deck_size],
                     [dict(first, level=first["level"] + 1)] + owned[1:deck_size]):
            self.assertEqual(save(HONEST_SAVE_BYTES, deck_size, deck).status, 400, deck)
        self.assertEqual(kept(), before)

    def test_a_card_of_megabytes_stores_a_result_of_the_usual_size(self):
        player = self.server.player()
        library = player.call("/configs/get").body
        battle = next(battle["id"] for battle in library["battles"] if battle["type"] == "PVP")
        board = library["boards"][0]["id"]
        room = channels.Rooms(self.server, player)
        self.addCleanup(room.close)
        self.assertEqual(room.create("pvp0000077_hostile", battle=battle)[0],
                         channels.ROOMS_JOINED)
        # Training against a bot whose card the creator's client writes, with texts as long as a
        # frame of the rooms service holds, and a version as long on the player's own card.
        card = player_info(board, player)
        card[CARD_VERSION] = "v" * CARD_TEXT_BYTES
        bot = player_info(board, None, "b" * CARD_TEXT_BYTES)
        bot[CARD_VERSION] = "v" * CARD_TEXT_BYTES
        bot[CARD_CLAN] = ["c" * CARD_TEXT_BYTES, "k" * CARD_TEXT_BYTES, None, False]
        room.event(channels.ROOM_INIT, "dev", False, False, battle, False, 0, False, False,
                   "hostile", 0)
        room.event(channels.PLAYER_INFO, *card)
        room.event(channels.BATTLE_BOT, *bot)
        room.event(channels.BATTLE_COMMAND, channels.BATTLE_COMMAND_START)
        room.packets(0.5)
        room.event(channels.BATTLE_COMMAND, BATTLE_COMMAND_READY)
        room.packets(0.3)
        room.event(INPUT_SERVICE, SERVICE_LOOSE, b"")
        folder = os.path.join(self.server.folder, "server")
        deadline = time.monotonic() + 5
        while not (bodies := stored_result_bytes(folder)) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.assertEqual(len(bodies), 1)
        self.assertLess(bodies[0], HONEST_RESULT_BYTES)


def stored_result_bytes(folder):
    """The length of each battle result that the server keeps."""
    store = sqlite3.connect(f"file:{folder}/server.sqlite?mode=ro", uri=True)
    try:
        return [row[0] for row in store.execute("SELECT LENGTH(body) FROM battle_results")]
    finally:
        store.close()


def stored_bytes(folder):
    """What the server's database files take."""
    return sum(os.path.getsize(os.path.join(folder, name)) for name in os.listdir(folder)
               if name.startswith("server.sqlite"))


def count_accounts(folder):
    store = sqlite3.connect(f"file:{folder}/server.sqlite?mode=ro", uri=True)
    try:
        return store.execute("SELECT COUNT(*) FROM accounts").fetchone()[0]
    finally:
        store.close()


def asked_ms(player, path, **fields):
    """The median time of asking, in milliseconds."""
    times = []
    for _ in range(TIMED_ASKS):
        asked = time.monotonic()
        if not player.call(path, **fields).ok:
            raise RuntimeError(f"{path} failed")
        times.append(time.monotonic() - asked)
    return statistics.median(times) * 1000


class Ratings(unittest.TestCase):
    def test_a_rating_costs_a_crowd_what_it_costs_a_few_and_ranks_them_all(self):
        with rest.server(cheats=True, crowd=True) as server:
            points = {}
            for index in range(RANKED_PLAYERS):
                player = server.player(source=rest.crowd_address(CROWD + index))
                points[player.user_id] = 10 + index % DISTINCT_POINTS
                player.call("/pvp/setPoints", version="1.0.0", points=points[player.user_id])
            asker = player
            library = asker.call("/configs/get").body
            rating = next(rating for rating in library["ratings"]
                          if rating["type"] == "RANK_POINTS" and rating["resetType"] == "TOTAL")
            few = asked_ms(asker, "/ratings/get", ratingId=rating["id"])
            for index in range(CROWD):
                server.player(source=rest.crowd_address(index))
            crowd = asked_ms(asker, "/ratings/get", ratingId=rating["id"])
            print(f"a rating beside {RANKED_PLAYERS} accounts: {few:.1f} ms, beside "
                  f"{RANKED_PLAYERS + CROWD}: {crowd:.1f} ms", file=sys.stderr)
            self.assertLess(crowd, CROWD_SLOWDOWN_LIMIT * few)

            # The most points first, equals by their user ids, as many as the rating shows.
            ranked = sorted(points, key=lambda user: (-points[user], user))
            shown = asker.call("/ratings/get", ratingId=rating["id"])["users"]
            self.assertEqual([(user["info"]["userId"], user["value"]) for user in shown],
                             [(user, points[user]) for user in ranked[:rating["viewCount"]]])
            self.assertEqual([user["place"] for user in shown], list(range(1, len(shown) + 1)))
            items = asker.call("/ratings/list")["ratings"]
            own = next(item for item in items if item["id"] == rating["id"])
            self.assertEqual(own["curPlace"], ranked.index(asker.user_id) + 1)

class OpenFiles(unittest.TestCase):
    def test_every_service_full_of_idle_peers_at_once_leaves_a_player_its_answers(self):
        # Started with the common limit of open files, the server makes room for all its peers:
        # past the limit a newcomer is never accepted, so it takes no waiting peer's place.
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        held = ALL_PEERS + WAITING_PER_ADDRESS
        wanted = SERVICES_OF_PEERS * held + HOLDER_SPARE_FILES
        if hard != resource.RLIM_INFINITY and hard < wanted:
            self.skipTest(f"the hard limit of open files is {hard}")
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, wanted), hard))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_NOFILE, (soft, hard))
        server = rest.Server(rest.SERVER_BINARY, extra_args=rest.CROWD_ACCOUNTS,
                             open_files=COMMON_OPEN_FILES).__enter__()
        self.addCleanup(server.__exit__)
        player = server.player()
        links = []
        self.addCleanup(lambda: [link.close() for link in links])
        for endpoint in channels.endpoints(server).values():
            for index in range(held // WAITING_PER_ADDRESS):
                links += [socket.create_connection(endpoint, timeout=5,
                                                   source_address=(f"127.0.{10 + index}.1", 0))
                          for _ in range(WAITING_PER_ADDRESS)]
        time.sleep(0.5)
        timings = honest_timings(self, player)
        print(f"slowest of {HONEST_REQUESTS} requests beside {len(links)} idle connections to "
              f"four services, started with {COMMON_OPEN_FILES} open files: {max(timings):.3f} s",
              file=sys.stderr)
        self.assertLess(max(timings), 1.0, timings)


if __name__ == "__main__":
    rest.main()
