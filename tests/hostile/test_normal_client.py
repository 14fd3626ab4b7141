"""After a hostile client has tried its refusals on a player's account, the game's own client still
signs in as that player, plays a battle and shows the balances that the server keeps."""

import base64
import os
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import channels
import rest

HERE = os.path.dirname(os.path.abspath(__file__))
JOURNEY_SECONDS = 240


class NormalClient(unittest.TestCase):
    def setUp(self):
        self.server = rest.server().__enter__()
        self.addCleanup(self.server.__exit__)
        self.drive = os.path.join(os.path.dirname(os.path.abspath(rest.SERVER_BINARY)),
                                  "quorvex-drive")
        self.client = tempfile.mkdtemp(prefix="hostile-client-", dir=self.server.folder)

    def play(self, journey, **values):
        with open(os.path.join(HERE, journey), encoding="utf-8") as file:
            script = file.read()
        for key, value in values.items():
            script = script.replace(f"@{key}@", str(value))
        path = os.path.join(self.client, journey)
        with open(path, "w", encoding="utf-8") as file:
            file.write(script)
        run = subprocess.run([self.drive, "--data-dir", self.client, "--server-list",
                              self.server.list_url, path], capture_output=True, text=True,
                             timeout=JOURNEY_SECONDS, check=False)
        self.assertEqual(run.returncode, 0, run.stdout[-2000:] + run.stderr[-2000:])

    def accounts(self):
        """How many accounts the server's store holds."""
        store = sqlite3.connect(f"file:{self.server.folder}/server/server.sqlite?mode=ro",
                                uri=True)
        try:
            return store.execute("SELECT COUNT(*) FROM accounts").fetchone()[0]
        finally:
            store.close()

    def account(self, player):
        save = player.call("/account/getSave", version="1.0.0").body
        return save["currency"], save["pvp"]["defeats"]

    def achievement(self, player, kind):
        """A quest of the achievements whose first reward is of `kind`: a source that the server
        credits, so that only the amount can be refused."""
        quests = player.call("/configs/get")["quests"]
        pending = [quest for quest in quests["quests"]
                   if quest["id"] == quests["achievementsGroupId"]]
        while pending:
            quest = pending.pop(0)
            pending += quest.get("children") or []
            if not quest.get("children") and quest["rewards"][0]["type"] == kind:
                return quest["id"]
        self.fail(f"no achievement gives {kind}")

    def test_the_game_still_plays_after_the_refusals(self):
        self.play("first_battle.journey")
        with open(os.path.join(self.client, "account.token"), encoding="utf-8") as file:
            player = rest.Player(self.server, file.read().strip())
        currency, defeats = self.account(player)
        self.assertGreaterEqual(defeats, 1)
        gold_quest, crystal_quest = (self.achievement(player, kind) for kind in ("GOLD", "CRYSTAL"))
        attempts = [
            ("/shop/buy", dict(test=False, price=None,
                               product={"type": "CRYSTAL", "value": 10**9, "id": 0})),
            ("/chest/open", dict(test=False, chestId=1, count=100,
                                 price={"type": "GOLD", "value": 1, "id": 0})),
            ("/currency/add", dict(test=False, source=f"Quest {gold_quest}",
                                   currency={"type": "GOLD", "value": 2**31 - 1, "id": 0})),
            ("/currency/changeCrystal", dict(delta=10**6, source=f"Quest {crystal_quest}")),
        ]
        for path, fields in attempts:
            player.call(path, version="1.0.0", **fields)
        self.assertEqual(self.account(player), (currency, defeats))

        self.play("next_battle.journey", CRYSTALS=currency["crystal"])
        # The game's sign-in has ended this session.
        self.assertTrue(player.sign_in().ok)
        after, later_defeats = self.account(player)
        self.assertEqual(later_defeats, defeats + 1)
        self.assertEqual(after["crystal"], currency["crystal"])

    def test_the_game_plays_beside_idle_connections_from_its_own_address(self):
        holder = IdleHolder(self.server)
        holder.start()
        self.addCleanup(holder.stop)
        self.play("first_battle.journey")
        print(f"the game played its first battle while {holder.opened} idle connections from "
              "its address were opened", file=sys.stderr)
        self.assertGreater(holder.opened, 4 * IDLE_PER_SERVICE)

    def test_the_game_plays_beside_a_flood_of_rooms_pings(self):
        # Connections that send pings before any hello as fast as the socket takes them, never
        # read an echo, and connect anew whenever they are hung up on.
        endpoint = channels.endpoints(self.server)["rooms"]
        blob = (struct.pack(">i", 2) + bytes([1, 0x90])) * (64 * 1024)
        stop = threading.Event()

        def flood():
            while not stop.is_set():
                try:
                    with socket.create_connection(endpoint, timeout=1) as link:
                        while not stop.is_set():
                            link.sendall(blob)
                except OSError:
                    continue

        flooders = [threading.Thread(target=flood, daemon=True) for _ in range(PING_FLOODERS)]
        for flooder in flooders:
            flooder.start()
        self.addCleanup(stop.set)
        started = time.monotonic()
        self.play("first_battle.journey")
        played = time.monotonic() - started
        stop.set()
        for flooder in flooders:
            flooder.join(10)
        print(f"beside {PING_FLOODERS} ping floods a new player's first battle and menu took "
              f"{played:.1f} s", file=sys.stderr)

    def play_past(self, flood):
        """Our own client, started for the first time once the program's accounts have passed
        their first moments, signs in in the place of the newest and plays its first battle."""
        time.sleep(JUST_OPENED_SECONDS + 1)
        self.play("first_battle.journey")
        self.assertEqual(flood[-1].call("/currency/get").status, 440)
        with open(os.path.join(self.client, "account.token"), encoding="utf-8") as file:
            player = rest.Player(self.server, file.read().strip())
        self.assertGreaterEqual(self.account(player)[1], 1)
        return player

    def test_a_newcomer_past_the_saved_new_accounts_of_its_machine_plays_on(self):
        # A program on the same machine has opened the machine's share of new accounts and
        # written a save into each, which plays nothing.
        flood = []
        for number in range(ACCOUNTS_PER_MACHINE):
            flood.append(self.server.player(name=f"flood{number}",
                                            source=rest.crowd_address(number)))
            self.assertTrue(flood[-1].call("/account/setSaveData", dataVersion="1.0.0",
                                           data=base64.b64encode(b"own").decode()).ok)
        self.play_past(flood)
        self.assertLessEqual(self.accounts(), ACCOUNTS_PER_MACHINE + 1)

    def test_a_brand_new_player_plays_beside_a_program_that_opens_accounts_on_and_on(self):
        # A program on the same machine tries far more than the machine's share of new accounts
        # from as many loopback addresses, asks one thing with each, and goes on opening them as
        # fast as it can while the player starts the game for the first time.
        opened, refused = [], []

        def open_one(number):
            try:
                flood = self.server.player(name=f"flood{number}",
                                           source=rest.crowd_address(number))
                flood.call("/currency/get")
                opened.append(flood)
            except RuntimeError as refusal:
                refused.append(str(refusal))

        started = time.monotonic()
        for number in range(FLOOD_TRIES):
            open_one(number)
        took = time.monotonic() - started
        # Those of the last moments are kept, beside the machine's share; once their moments have
        # passed, the next to come gives up their places, and the store keeps the share.
        flooded = self.accounts()
        time.sleep(JUST_OPENED_SECONDS + 1)
        open_one(FLOOD_TRIES)
        kept = self.accounts()
        self.assertLessEqual(kept, ACCOUNTS_PER_MACHINE)
        stop = threading.Event()

        def go_on():
            number = FLOOD_TRIES
            while not stop.wait(FLOOD_PAUSE_SECONDS):
                open_one(number)
                number += 1

        flooder = threading.Thread(target=go_on, daemon=True)
        flooder.start()
        self.addCleanup(flooder.join, 10)
        self.addCleanup(stop.set)
        started = time.monotonic()
        self.play("first_battle.journey")
        played = time.monotonic() - started
        stop.set()
        flooder.join(10)
        going_on = self.accounts()
        time.sleep(JUST_OPENED_SECONDS + 1)
        open_one(FLOOD_TRIES + 1)
        print(f"{FLOOD_TRIES} new accounts tried from as many addresses in {took:.2f} s: "
              f"{flooded} in the store, {kept} once their first moments had passed; the new "
              f"player's first battle and menu took {played:.1f} s while the program went on "
              f"({len(opened)} opened in all, {len(refused)} refused, {going_on} in the store as "
              f"it stopped, {self.accounts()} after its first moments)", file=sys.stderr)
        self.assertEqual(refused, [])
        self.assertLessEqual(self.accounts(), ACCOUNTS_PER_MACHINE + 1)
        with open(os.path.join(self.client, "account.token"), encoding="utf-8") as file:
            player = rest.Player(self.server, file.read().strip())
        self.assertGreaterEqual(self.account(player)[1], 1)

    def test_a_newcomer_past_the_unused_accounts_of_its_machine_plays_on(self):
        # A program on the same machine has opened all the new accounts that it may, and left
        # them as they were opened.
        flood = [self.server.player(name=f"flood{number}")
                 for number in range(ACCOUNTS_PER_MACHINE)]
        player = self.play_past(flood)
        # The program opens on: each new account takes the place of one that nobody has played,
        # and the player's stays.
        for number in range(2 * ACCOUNTS_PER_MACHINE):
            self.server.player(name=f"again{number}")
        self.assertTrue(player.sign_in().ok)
        self.assertGreaterEqual(self.account(player)[1], 1)

# The new accounts of the machine that nobody has played or uses which the store keeps, whatever
# loopback addresses they come from, and how many a program tries at once.
ACCOUNTS_PER_MACHINE = 30
FLOOD_TRIES = 600
# Between two accounts of the program that goes on: none, for as long as the player's journey.
FLOOD_PAUSE_SECONDS = 0
# How long a new account is kept from its opening, claimed or not.
JUST_OPENED_SECONDS = 15
# Connections of a flood of rooms pings beside the game.
PING_FLOODERS = 30
# As many idle connections as one address may keep waiting on each service.
IDLE_PER_SERVICE = 64


class IdleHolder(threading.Thread):
    """Keeps `IDLE_PER_SERVICE` connections that never say a word open from 127.0.0.1 to each of
    REST, the push channel, the chat and the rooms service, opening one anew for each that the
    server hangs up on, until stopped.

    Its connections come in batches: the first ones as the game starts, and then those that the
    server hung up on together, as at the end of the REST request deadline. So a connection of the
    game's may also meet a whole batch of fresh idle ones before it has said its first word."""

    def __init__(self, server):
        super().__init__(daemon=True)
        self.endpoints = list(channels.endpoints(server).values())
        self.stopped = threading.Event()
        self.opened = 0

    def run(self):
        links = {endpoint: [] for endpoint in self.endpoints}
        while not self.stopped.wait(0.2):
            for endpoint, held in links.items():
                held[:] = [link for link in held if not channels.hung_up(link)]
                while len(held) < IDLE_PER_SERVICE:
                    held.append(socket.create_connection(endpoint, timeout=5))
                    self.opened += 1
        for held in links.values():
            for link in held:
                link.close()

    def stop(self):
        self.stopped.set()
        self.join(timeout=10)


if __name__ == "__main__":
    rest.main()
