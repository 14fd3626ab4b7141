"""Goods that the client names and the server holds to the game data: the PvP passes in their order,
offers only as the offer slots can show them, quest rewards as often as their groups renew, each
slot of the daily and the clan shop once for each roll of its shelf, and units still being tested
only for the developer tools."""

import json
import os
import shutil
import tempfile

import rest

VERSION = "1.0.0"
# The developer tools buy the pass of season 0 under this store product of the game data.
DEVELOPER_PASS_SKU = 8
HOURS_A_DAY = 24


def money(kind, value, item=0):
    return {"type": kind, "value": value, "id": item}


def children(quest):
    return quest.get("children") or []


def leaves(quest):
    if not children(quest):
        yield quest
    for child in children(quest):
        yield from leaves(child)


class Goods(rest.ServerCase):
    def save(self, player):
        return player.call("/account/getSave", version=VERSION).body

    def add(self, player, currency, source, test=False):
        answer = player.call("/currency/add", version=VERSION, currency=currency, source=source,
                             test=test)
        self.assertTrue(answer.ok, answer)
        return answer["change"]

    def sku(self, sku_id):
        return next(sku["androidSku"] for sku in self.library["skus"] if sku["id"] == sku_id)

    def order(self, player, kind, product, sku_id):
        properties = {"type": kind, "userId": player.user_id, "targetUserId": player.user_id,
                      "gameProductId": str(product), "gameVersion": VERSION, "holiday": "False"}
        receipt = player.server.purchase(properties, self.sku(sku_id))
        return player.call("/payments/test",
                           parameters=dict(properties, gameVersion=f"{VERSION}+{receipt}"))

    def root(self, group_id):
        return next(quest for quest in self.library["quests"]["quests"] if quest["id"] == group_id)

    def test_pvp_passes_are_sold_in_their_order(self):
        player = self.server.player()
        passes = self.library["pvp"]["pvpPasses"]
        self.assertGreaterEqual(len(passes), 3)

        def buy(number):
            return self.order(player, "PVP_PASS", number, passes[number - 1]["skuId"])

        for refused in (len(passes), 2):
            self.assertEqual(buy(refused).status, 400)
            self.assertEqual(self.save(player)["pvp"]["pass"], 0)
        self.assertTrue(buy(1).ok)
        for refused in (1, 3):
            self.assertEqual(buy(refused).status, 400)
        self.assertTrue(buy(2).ok)
        self.assertEqual(self.save(player)["pvp"]["pass"], 2)

    def test_an_offer_is_sold_only_as_a_slot_can_show_it_and_once_a_renewal(self):
        player = self.server.player()
        rank = self.save(player)["pvp"]["rank"]
        offers = self.library["offers"]
        beyond_rank = next(offer for offer in offers if offer.get("special")
                           and offer["fromRank"] > rank)
        beginners = next(offer for offer in offers if offer.get("noob") and offer["active"])
        # Up to rank 3 the second slot holds beginner offers, so one for none of the slots' rules
        # is an offer without towers and neither beginner nor special.
        unshown = next(offer for offer in offers if not offer.get("noob")
                       and not offer.get("special")
                       and not any(award["type"] == "TOWER" for award in offer["awards"]))
        before = self.save(player)["currency"]
        for offer in (beyond_rank, unshown):
            with self.subTest(offer["name"]):
                self.assertEqual(self.order(player, "OFFER", offer["id"], offer["skuId"]).status,
                                 400)
                self.assertEqual(self.save(player)["currency"], before)
        self.assertTrue(self.order(player, "OFFER", beginners["id"], beginners["skuId"]).ok)
        bought = self.save(player)["currency"]
        self.assertEqual(self.order(player, "OFFER", beginners["id"], beginners["skuId"]).status,
                         400)
        self.assertEqual(self.save(player)["currency"], bought)

    def test_the_developer_pass_is_not_for_sale_without_the_cheats(self):
        player = self.server.player()
        self.assertEqual(self.order(player, "BATTLE_PASS", 0, DEVELOPER_PASS_SKU).status, 400)
        self.assertFalse(self.save(player)["battlePass"]["active"])
        # The developer tools buy it so, with the cheats on.
        with rest.server(cheats=True) as tools:
            developer = tools.player()
            self.assertTrue(self.order(developer, "BATTLE_PASS", 0, DEVELOPER_PASS_SKU).ok)
            self.assertTrue(self.save(developer)["battlePass"]["active"])

    def test_quest_rewards_come_as_often_as_their_groups_draw_quests(self):
        player = self.server.player()
        quests = self.library["quests"]
        daily = self.root(quests["dailyQuestsGroupId"])
        season = self.root(self.library["battlePass"]["seasons"][0]["questsGroup"])
        league = self.root(self.library["leagues"]["questsGroup"])
        achievements = self.root(quests["achievementsGroupId"])
        for group, drawn in ((daily, daily["slotsCount"]), (season, season["slotsCount"]),
                             (league, None), (achievements, None)):
            with self.subTest(group["name"]):
                everything = list(leaves(group))
                taken = [quest for quest in everything
                         if self.add(player, quest["rewards"][0], f"Quest {quest['id']}")]
                self.assertEqual(len(taken), drawn or len(everything))
                # A quest taken gives its other rewards too, each once; one refused gives none.
                for quest in everything:
                    source = f"Quest {quest['id']}"
                    later = [self.add(player, reward, source) for reward in quest["rewards"][1:]]
                    self.assertEqual(later, [quest in taken] * len(later))
                    for reward in quest["rewards"]:
                        self.assertFalse(self.add(player, reward, source))

    def test_a_slot_sells_once_for_each_roll_of_its_shelf(self):
        player = self.server.player()
        shop = self.library["shop"]
        # Pieces of a common tower at the fewest that one slot only sells.
        item, slot_count = None, 0
        for slot in shop["shopSlots"]:
            for candidate in slot["items"]:
                if candidate.get("type") == "TOWER" and candidate["towerRarity"] == "COMMON":
                    if item is None:
                        item = candidate
                    elif candidate["towerMin"] <= item["towerMin"] <= candidate["towerMax"]:
                        slot_count += 1
        self.assertIsNotNone(item)
        self.assertEqual(slot_count, 0, "the fewest pieces are sold by one slot alone")
        tower = next(tower for tower in self.library["towers"]
                     if tower["rarity"] == "COMMON" and tower.get("show"))
        pieces = item["towerMin"]
        price = money(item["price"]["type"], item["price"]["value"] * pieces)
        refresh_hours = shop["refreshButtonHours"]
        rolls = 1 + (HOURS_A_DAY + refresh_hours - 1) // refresh_hours
        # Gold enough from an achievement that gives it once.
        rich = max((quest for quest in leaves(self.root(self.library["quests"][
            "achievementsGroupId"])) if quest["rewards"][0]["type"] == price["type"]),
            key=lambda quest: quest["rewards"][0]["value"])
        self.assertTrue(self.add(player, rich["rewards"][0], f"Quest {rich['id']}"))
        self.assertGreater(player.balance(price["type"].lower()), price["value"] * (rolls + 1))

        def buy():
            return player.call("/shop/buy", version=VERSION, price=price, test=False,
                               product=money("TOWER", pieces, tower["id"]))

        for _ in range(rolls):
            self.assertTrue(buy()["change"])
        balance = player.balance(price["type"].lower())
        self.assertFalse(buy()["change"])
        self.assertEqual(player.balance(price["type"].lower()), balance)

    def test_the_clan_shop_sells_no_buff_that_is_running(self):
        player = self.server.player()
        buff, price = next((item["currency"], item["price"]) for slot in
                           self.library["shop"]["shopClans"] for item in slot["items"]
                           if item["currency"] and item["currency"]["type"] == "BUFF")
        rich = max((quest for quest in leaves(self.root(self.library["quests"][
            "achievementsGroupId"])) if quest["rewards"][0]["type"] == price["type"]),
            key=lambda quest: quest["rewards"][0]["value"])
        self.assertTrue(self.add(player, rich["rewards"][0], f"Quest {rich['id']}"))
        self.assertGreater(player.balance(price["type"].lower()), 2 * price["value"])

        def buy():
            return player.call("/shop/buy", version=VERSION, price=price, product=buff,
                               test=False)

        self.assertTrue(buy()["change"])
        balance = player.balance(price["type"].lower())
        self.assertFalse(buy()["change"])
        self.assertEqual(player.balance(price["type"].lower()), balance)


class TestUnits(rest.unittest.TestCase):
    """A server whose game data holds a common tower still being tested, which the chests would
    draw nearly always if they could: it comes only for the developer tools, with the cheats on."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="hostile-test-units-")
        built = os.path.dirname(os.path.abspath(rest.SERVER_BINARY))
        self.binary = os.path.join(self.folder, os.path.basename(rest.SERVER_BINARY))
        shutil.copy(rest.SERVER_BINARY, self.binary)
        content = os.path.join(self.folder, "content")
        os.mkdir(content)
        for entry in os.listdir(os.path.join(built, "content")):
            if entry != "library.json":
                os.symlink(os.path.join(built, "content", entry), os.path.join(content, entry))
        with open(os.path.join(built, "content", "library.json"), encoding="utf-8") as file:
            library = json.load(file)
        unlocked = {unlock["id"] for unlock in library["globals"]["towerUnlocks"]
                    if unlock["rank"] <= 1}
        self.tower = next(tower for tower in library["towers"]
                          if tower["rarity"] == "COMMON" and tower["id"] in unlocked)
        self.tower.update(test=True, show=False, dropCoef=10**6)
        with open(os.path.join(content, "library.json"), "w", encoding="utf-8") as file:
            json.dump(library, file)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def chest_towers(self, cheats):
        """The towers that a quest's chest, taken with the flag of the developer tools, gives."""
        with rest.Server(self.binary, cheats=cheats) as server:
            library = server.player().call("/configs/get").body
            quest = next(quest for root in library["quests"]["quests"] for quest in leaves(root)
                         if quest["rewards"][0]["type"] == "CHEST")
            player = server.player()
            answer = player.call("/currency/add", version=VERSION, currency=quest["rewards"][0],
                                 source=f"Quest {quest['id']}", test=True)
            self.assertTrue(answer.ok and answer["change"], answer)
            opened = answer["chestOpenResult"]
            return {piece["towerId"] for piece in opened["pieces"]}

    def test_units_being_tested_come_only_with_the_cheats(self):
        self.assertNotIn(self.tower["id"], self.chest_towers(cheats=False))
        self.assertIn(self.tower["id"], self.chest_towers(cheats=True))


if __name__ == "__main__":
    rest.main()
