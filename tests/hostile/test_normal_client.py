"""After a hostile client has tried its refusals on a player's account, the game's own client still
signs in as that player, plays a battle and shows the balances that the server keeps."""

import os
import subprocess
import tempfile
import unittest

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


if __name__ == "__main__":
    rest.main()
