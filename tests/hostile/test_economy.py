"""Prices, goods and the amounts that the client decides: the server holds each to the game data."""

import rest

INT_MAX = 2**31 - 1
# A clan that the server keeps from its start.
CLAN = "seed-turm"
A_CENTURY_IN_HOURS = 100 * 365 * 24


def money(kind, value, item=0):
    return {"type": kind, "value": value, "id": item}


def all_quests(quests):
    for quest in quests:
        yield quest
        yield from all_quests(quest.get("children") or [])


class Economy(rest.ServerCase):
    def setUp(self):
        self.player = self.server.player()
        # In a clan, so that the clan war shows the buffs that the player holds.
        joined = self.player.call("/clan/addUser", version="1.0.0", clanId=CLAN,
                                  memberId=self.player.user_id, role="MEMBER")
        self.assertTrue(joined["added"], joined)

    def clan_war_buffs(self):
        war = self.player.call("/clanWar/getInfo", clanId=CLAN)["info"]
        return [user["buffs"] for clan in war["clans"] for user in clan["users"]
                if user["userId"] == self.player.user_id]

    def holdings(self):
        """All that a refusal must leave as it was."""
        save = self.player.call("/account/getSave", version="1.0.0").body
        held = {key: save[key] for key in ("currency", "towers", "defenders", "avatars",
                                           "emojis", "boards")}
        return dict(held, clanWarBuffs=self.clan_war_buffs())

    def paid_chest_slot(self):
        """A chest slot of the daily shop that a new player can pay for in gold."""
        for slot in self.library["shop"]["shopSlots"]:
            for item in slot["items"]:
                currency, price = item["currency"], item["price"]
                if (slot["unlockRank"] <= 1 and item["unlockRank"] <= 1 and currency
                        and currency["type"] == "CHEST" and price["type"] == "GOLD"
                        and 0 < price["value"] <= self.player.balance("gold")):
                    return currency, price
        self.fail("the shop has no chest slot for gold at the first rank")

    def refused(self, path, changed, **fields):
        """Posts a request that the server must answer without changing anything."""
        before = self.holdings()
        answer = self.player.call(path, version="1.0.0", **fields)
        self.assertIn(answer.status, (200, 400), answer)
        if answer.ok:
            self.assertFalse(changed(answer.body), answer)
        self.assertEqual(self.holdings(), before)

    def test_the_shop_sells_only_what_its_shelves_can_hold(self):
        chest, price = self.paid_chest_slot()
        cases = {
            "100 chests for 1 gold": dict(price=money("GOLD", 1),
                                          product=money("CHEST", 100, chest["id"])),
            "10^9 crystals for no price": dict(price=None, product=money("CRYSTAL", 10**9)),
            "a shelf's chests at a tenth of their price": dict(
                price=money("GOLD", price["value"] // 10), product=chest),
            "a gear pack for nothing": dict(price=money("CRYSTAL", 0),
                                            product=money("GEAR", 10**6)),
            "a negative price": dict(price=money("GOLD", -10**6),
                                     product=money("GOLD", 100)),
        }
        for name, fields in cases.items():
            with self.subTest(name):
                self.refused("/shop/buy", lambda body: body["change"], test=False, **fields)
        # Pieces of a tower of the slot's rarity, within its range and at its price, are sold.
        item = next(item for slot in self.library["shop"]["shopSlots"] for item in slot["items"]
                    if item["type"] == "TOWER" and item["price"]["type"] == "GOLD"
                    and item["unlockRank"] <= 1 and slot["unlockRank"] <= 1)
        tower = next(tower for tower in self.library["towers"]
                     if tower["rarity"] == item["towerRarity"])
        pieces = item["towerMin"]
        # More than any slot sells of that rarity.
        beyond = 1 + max(other["towerMax"] for slot in self.library["shop"]["shopSlots"]
                         for other in slot["items"] if other["type"] == "TOWER"
                         and other["towerRarity"] == item["towerRarity"])
        for fields in (dict(product=money("TOWER", beyond, tower["id"]),
                            price=money("GOLD", item["price"]["value"] * beyond)),
                       dict(product=money("TOWER", pieces, tower["id"]),
                            price=money("GOLD", item["price"]["value"]))):
            self.refused("/shop/buy", lambda body: body["change"], test=False, **fields)
        gold = self.player.balance("gold")
        bought = self.player.call("/shop/buy", version="1.0.0", test=False,
                                  product=money("TOWER", pieces, tower["id"]),
                                  price=money("GOLD", item["price"]["value"] * pieces))
        self.assertTrue(bought.ok and bought["change"], bought)
        self.assertEqual(self.player.balance("gold"), gold - item["price"]["value"] * pieces)
        # The shelf's chests and a gear pack sell at their prices, so their refusals above were
        # the prices'.
        gears = self.library["shop"]["shopGears"][0]
        for price, product in ((price, chest), (gears["price"], gears["currency"])):
            with self.subTest(honest=product["type"]):
                bought = self.player.call("/shop/buy", version="1.0.0", test=False, price=price,
                                          product=product)
                self.assertTrue(bought.ok and bought["change"], bought)

    def test_a_chest_opens_only_as_the_shop_sells_it(self):
        chest, price = self.paid_chest_slot()
        cases = {
            "100 chests for the price of the slot": dict(count=100, price=price),
            "the slot's chests for 1 gold": dict(count=chest["value"], price=money("GOLD", 1)),
            "the slot's chests for a negative price": dict(count=chest["value"],
                                                           price=money("GOLD", -1)),
        }
        for name, fields in cases.items():
            with self.subTest(name):
                self.refused("/chest/open", lambda body: body.get("result"),
                             chestId=chest["id"], test=False, **fields)
        # As the shelf sells it, it opens and costs its price.
        gold = self.player.balance("gold")
        answer = self.player.call("/chest/open", version="1.0.0", chestId=chest["id"],
                                  count=chest["value"], price=price, test=False)
        self.assertTrue(answer.ok and answer["result"], answer)
        self.assertEqual(answer["currency"]["value"],
                         gold - price["value"] + answer["result"]["goldDelta"])

    def achievements(self, kind):
        """The quests of the achievements, which come once ever, whose first reward is `kind`."""
        quests = self.library["quests"]
        root = next(quest for quest in quests["quests"]
                    if quest["id"] == quests["achievementsGroupId"])
        return [quest for quest in all_quests([root]) if not quest.get("children")
                and quest["rewards"] and quest["rewards"][0]["type"] == kind]

    def test_amounts_that_the_client_decides_are_bounded(self):
        # Each source gives an honest amount, so a refusal of the hostile one is the bound's.
        gold_quests = self.achievements("GOLD")
        crystal_quest = self.achievements("CRYSTAL")[0]
        chest_bonus = next(bonus for bonus in self.library["dailyRewards"]["bonuses"]
                           if bonus["reward"]["type"] == "CHEST")

        def quest(one):
            return dict(source=f"Quest {one['id']}"), one["rewards"][0]["value"]

        (gold_source, gold), (change_source, change_gold) = map(quest, gold_quests[:2])
        crystal_source, crystals = quest(crystal_quest)
        chests = dict(chest_bonus["reward"], value=chest_bonus["maxCount"])
        cases = {
            "all the gold there is": (
                "/currency/add", dict(currency=money("GOLD", INT_MAX), **gold_source),
                dict(currency=money("GOLD", gold), **gold_source)),
            "1000 chests": ("/currency/add", dict(currency=dict(chests, value=1000),
                                                  source="Daily bonus"),
                            dict(currency=chests, source="Daily bonus")),
            "gold by the change call": ("/currency/changeGold",
                                        dict(delta=INT_MAX, **change_source),
                                        dict(delta=change_gold, **change_source)),
            "crystals by the change call": ("/currency/changeCrystal",
                                            dict(delta=10**6, **crystal_source),
                                            dict(delta=crystals, **crystal_source)),
        }
        for name, (path, hostile, honest) in cases.items():
            with self.subTest(name):
                self.refused(path, lambda body: body["change"], test=False, **hostile)
                answer = self.player.call(path, version="1.0.0", test=False, **honest)
                self.assertTrue(answer.ok and answer["change"], answer)
        # No reward gives a buff, not even the slot that sells it, nor one that gives nothing.
        buff_slot, buff = next((number, item["currency"]) for number, slot in
                               enumerate(self.library["shop"]["shopClans"], 1)
                               for item in slot["items"]
                               if item["currency"] and item["currency"]["type"] == "BUFF")
        for source, currency in ((f"Shop daily item {buff_slot}", buff),
                                 ("Anything", money("GOLD", 10))):
            with self.subTest(source):
                self.refused("/currency/add", lambda body: body["change"], currency=currency,
                             source=source, test=False)

    def test_the_clan_shop_sells_a_buff_for_its_hours_alone(self):
        buff, price = next((item["currency"], item["price"])
                           for slot in self.library["shop"]["shopClans"]
                           for item in slot["items"]
                           if item["currency"] and item["currency"]["type"] == "BUFF")
        self.assertGreaterEqual(self.player.balance(price["type"].lower()), price["value"])
        self.refused("/shop/buy", lambda body: body["change"], test=False, price=price,
                     product=dict(buff, value=A_CENTURY_IN_HOURS))
        # The clan shop sells no buff that is running: this one is not.
        bought = self.player.call("/shop/buy", version="1.0.0", test=False, price=price,
                                  product=buff)
        self.assertTrue(bought.ok and bought["change"], bought)
        # What the refusals compare sees the buff.
        self.assertEqual([[held["id"] for held in buffs] for buffs in self.clan_war_buffs()],
                         [[buff["id"]]])

    def rolls_a_day(self):
        """How often a day each shelf can be rolled: at its renewal and at each refresh."""
        shop = self.library["shop"]
        hours = max(1, shop["refreshButtonHours"])
        return {"shopSlots": 1 + -(-24 // hours),
                "shopClans": 1 + len(shop["clanRefreshPricesList"])}

    def free_item(self, kind):
        """The first shelf, slot number and goods of an open slot that gives `kind` away."""
        for shelf in ("shopSlots", "shopClans"):
            for number, slot in enumerate(self.library["shop"][shelf], 1):
                for item in slot["items"]:
                    currency, price = item["currency"], item["price"]
                    if (slot["unlockRank"] <= 1 and item["unlockRank"] <= 1 and currency
                            and currency["type"] == kind and (not price or price["value"] == 0)):
                        return shelf, number, currency
        self.fail(f"no open slot gives {kind} away")

    def takes_until_refused(self, path, ok, **fields):
        """Posts the request until it is refused, at most 100 times; gives the takes."""
        for takes in range(100):
            answer = self.player.call(path, version="1.0.0", **fields)
            if not (answer.ok and ok(answer.body)):
                return takes
        return 100

    def test_free_goods_come_once_for_each_renewal_of_their_slot(self):
        shelf, number, crystals = self.free_item("CRYSTAL")
        self.assertEqual((shelf, number), ("shopSlots", 1))
        # The client takes a free slot as its reward; no price buys it.
        for price in (None, money("GOLD", 0)):
            self.refused("/shop/buy", lambda body: body["change"], price=price,
                         product=crystals, test=False)
        # Only the slot that holds the goods gives them, and slots past the shelf give nothing.
        for other in (number % 6 + 1, 12, 0):
            with self.subTest(slot=other):
                self.refused("/currency/add", lambda body: body["change"], currency=crystals,
                             source=f"Shop daily item {other}", test=False)
        before = self.player.balance("crystal")
        takes = self.takes_until_refused("/currency/add", lambda body: body["change"],
                                         currency=crystals, test=False,
                                         source=f"Shop daily item {number}")
        self.assertEqual(takes, self.rolls_a_day()[shelf])
        self.assertEqual(self.player.balance("crystal"), before + takes * crystals["value"])
        # The first slot of the clan shop counts its own renewals under the same name.
        gift = next(item["currency"] for item in self.library["shop"]["shopClans"][0]["items"]
                    if item["currency"] and item["currency"]["type"] == "GOLD"
                    and item["price"]["value"] == 0)
        takes = self.takes_until_refused("/currency/add", lambda body: body["change"],
                                         currency=gift, test=False, source="Shop daily item 1")
        self.assertEqual(takes, self.rolls_a_day()["shopClans"])

    def test_a_free_chest_of_the_shop_opens_once_for_each_renewal_of_its_slot(self):
        shelf, number, chest = self.free_item("CHEST")
        more = dict(chest, value=chest["value"] + 1)
        self.refused("/chest/open", lambda body: body.get("result"), chestId=chest["id"],
                     count=more["value"], price=None, test=False)
        # A roll's chests come once, whether opened or taken as the slot's reward.
        reward = self.player.call("/currency/add", version="1.0.0", currency=chest, test=False,
                                  source=f"Shop daily item {number}")
        self.assertTrue(reward.ok and reward["change"], reward)
        takes = 1 + self.takes_until_refused("/chest/open", lambda body: body.get("result"),
                                             chestId=chest["id"], count=chest["value"],
                                             price=None, test=False)
        holders = sum(1 for slot in self.library["shop"][shelf] for item in slot["items"]
                      if slot["unlockRank"] <= 1 and item["currency"] == chest
                      and item["price"]["value"] == 0)
        self.assertEqual(takes, holders * self.rolls_a_day()[shelf])
        self.refused("/chest/open", lambda body: body.get("result"), chestId=chest["id"],
                     count=chest["value"], price=None, test=False)
        self.refused("/currency/add", lambda body: body["change"], currency=chest, test=False,
                     source=f"Shop daily item {number}")

    def test_a_slot_below_its_unlock_rank_sells_nothing(self):
        # Rare pieces for crystals come only from a slot that opens at a higher rank.
        slots = self.library["shop"]["shopSlots"]
        unlock, item = next((slot["unlockRank"], item) for slot in slots if slot["unlockRank"] > 1
                            for item in slot["items"]
                            if item["type"] == "TOWER" and item["unlockRank"] <= 1
                            and item["price"]["type"] == "CRYSTAL"
                            and not any(other["type"] == "TOWER"
                                        and other["price"]["type"] == "CRYSTAL"
                                        and other["towerRarity"] == item["towerRarity"]
                                        for slot in slots if slot["unlockRank"] <= 1
                                        for other in slot["items"]))
        tower = next(tower for tower in self.library["towers"]
                     if tower["rarity"] == item["towerRarity"])
        pieces = item["towerMin"]
        order = dict(price=money("CRYSTAL", item["price"]["value"] * pieces),
                     product=money("TOWER", pieces, tower["id"]))
        self.assertGreaterEqual(self.player.balance("crystal"), order["price"]["value"])
        self.refused("/shop/buy", lambda body: body["change"], test=False, **order)

        # At the slot's rank the same order goes through.
        def at_the_slots_rank(user_id, state):
            if user_id == self.player.user_id:
                state["pvp"].update(rank=unlock, bestRank=unlock,
                                    points=self.library["pvp"]["rankRatings"][unlock - 1])

        self.server.restart_with(at_the_slots_rank)
        self.assertTrue(self.player.values().ok)
        crystals = self.player.balance("crystal")
        bought = self.player.call("/shop/buy", version="1.0.0", test=False, **order)
        self.assertTrue(bought.ok and bought["change"], bought)
        self.assertEqual(self.player.balance("crystal"), crystals - order["price"]["value"])

    def test_a_quest_reward_comes_once(self):
        quests = self.library["quests"]
        quest = next(quest for quest in all_quests(quests["quests"]) for reward in
                     quest["rewards"] if reward and reward["type"] == "GOLD")
        reward = next(reward for reward in quest["rewards"] if reward["type"] == "GOLD")
        source = f"Quest {quest['id']}"
        gold = self.player.balance("gold")
        first = self.player.call("/currency/add", version="1.0.0", currency=reward,
                                 source=source, test=False)
        self.assertTrue(first.ok and first["change"], first)
        self.assertEqual(self.player.balance("gold"), gold + reward["value"])
        self.refused("/currency/add", lambda body: body["change"], currency=reward,
                     source=source, test=False)

    def test_a_daily_bonus_comes_as_often_as_it_has_takes(self):
        bonus = next(bonus for bonus in self.library["dailyRewards"]["bonuses"]
                     if bonus["reward"]["type"] == "GOLD")
        reward = dict(bonus["reward"], value=bonus["maxCount"])
        # Beyond the bonus's amount while it has all its takes left: the amount is refused.
        too_much = dict(reward, value=bonus["maxCount"] + 1)
        self.refused("/currency/add", lambda body: body["change"], currency=too_much,
                     source="Daily bonus", test=False)
        gold = self.player.balance("gold")
        for _ in bonus["priceVideo"]:
            answer = self.player.call("/currency/add", version="1.0.0", currency=reward,
                                      source="Daily bonus", test=False)
            self.assertTrue(answer.ok and answer["change"], answer)
        self.assertEqual(self.player.balance("gold"),
                         gold + bonus["maxCount"] * len(bonus["priceVideo"]))
        self.refused("/currency/add", lambda body: body["change"], currency=reward,
                     source="Daily bonus", test=False)


if __name__ == "__main__":
    rest.main()
