"""Real-money purchases: goods go only where the game lets them go, for the buyer who confirms, and
only for a receipt that the store signed for that very order, once."""

import rest

VERSION = "1.0.0"


class Purchases(rest.ServerCase):
    def properties(self, buyer, kind, product, target=None, user=None):
        return {"type": kind, "userId": user or buyer.user_id,
                "targetUserId": target or buyer.user_id, "gameProductId": str(product),
                "gameVersion": VERSION, "holiday": "False"}

    def sku(self, kind, product):
        """The store's product under which the game data sells these goods."""
        library = self.library
        sku_ids = {
            "CRYSTAL": lambda: next(pack["skuId"] for pack in library["shop"]["shopCrystals"]
                                    if pack["id"] == product),
            "BATTLE_PASS": lambda: next(season["skuId"]
                                        for season in library["battlePass"]["seasons"]
                                        if season["id"] == product),
            "PVP_PASS": lambda: library["pvp"]["pvpPasses"][product - 1]["skuId"],
            "CLAN_PREMIUM": lambda: library["clan"]["premiumSku"],
            "OFFER": lambda: next(offer["skuId"] for offer in library["offers"]
                                  if offer["id"] == product),
        }
        sku_id = sku_ids[kind]()
        return next(sku["androidSku"] for sku in library["skus"] if sku["id"] == sku_id)

    def receipted(self, properties, sku=None):
        """The properties as the store stand-in hands them on: the receipt after the version."""
        sku = sku or self.sku(properties["type"], int(properties["gameProductId"]))
        return dict(properties, gameVersion=VERSION + "+" + self.server.purchase(properties, sku))

    def order(self, buyer, kind, product, target=None, user=None):
        return self.confirm(buyer, self.receipted(self.properties(buyer, kind, product, target,
                                                                  user)))

    def confirm(self, buyer, parameters, request_id=None):
        return buyer.call("/payments/test", request_id=request_id, parameters=parameters)

    def holdings(self, player):
        save = player.call("/account/getSave", version=VERSION).body
        return {key: save[key] for key in ("currency", "pvp", "battlePass", "clanPremium")}

    def test_a_gift_goes_only_to_whom_the_game_lets_one_give(self):
        buyer, stranger = self.server.player(), self.server.player()
        pack = self.library["shop"]["shopCrystals"][0]["id"]
        season = buyer.call("/account/getSave", version=VERSION)["battlePass"]["season"]
        cases = {
            "crystals for another player": ("CRYSTAL", pack, stranger.user_id, None),
            "a battle pass for another player": ("BATTLE_PASS", season, stranger.user_id, None),
            "a PvP pass for another player": ("PVP_PASS", 1, stranger.user_id, None),
            "clan premium for a stranger": ("CLAN_PREMIUM", 0, stranger.user_id, None),
            "an order in another buyer's name": ("CRYSTAL", pack, stranger.user_id,
                                                 stranger.user_id),
        }
        before = self.holdings(buyer), self.holdings(stranger)
        for name, (kind, product, target, user) in cases.items():
            with self.subTest(name):
                self.assertEqual(self.order(buyer, kind, product, target, user).status, 400)
                self.assertEqual((self.holdings(buyer), self.holdings(stranger)), before)
        # The same goods go to the buyer, so the refusals above were the targets'.
        for kind, product in (("CRYSTAL", pack), ("BATTLE_PASS", season), ("PVP_PASS", 1)):
            with self.subTest(honest=kind):
                self.assertTrue(self.order(buyer, kind, product).ok)
        # A friend may receive clan premium.
        buyer.call("/friends/invite", friendId=stranger.user_id)
        stranger.call("/friends/acceptInvite", friendId=buyer.user_id)
        self.assertTrue(self.order(buyer, "CLAN_PREMIUM", 0, stranger.user_id).ok)
        self.assertGreater(self.holdings(stranger)["clanPremium"]["endDate"], 0)

    def test_a_premium_quest_pays_only_once_the_season_pass_is_bought(self):
        def quests(nodes):
            for node in nodes:
                yield node
                yield from quests(node.get("children") or [])

        quest = next(quest for quest in quests(self.library["quests"]["quests"])
                     if any(condition["specification"] == "BATTLE_PASS_BOUGHT"
                            for condition in quest["specifications"] or [])
                     and any(reward and reward["type"] == "CRYSTAL" for reward in quest["rewards"]))
        reward = next(reward for reward in quest["rewards"] if reward["type"] == "CRYSTAL")
        player = self.server.player()

        def take():
            return player.call("/currency/add", version=VERSION, currency=reward,
                               source=f"Quest {quest['id']}", test=False)

        before = self.holdings(player)
        answer = take()
        self.assertFalse(answer.ok and answer["change"], answer)
        self.assertEqual(self.holdings(player), before)
        season = before["battlePass"]["season"]
        self.assertTrue(self.order(player, "BATTLE_PASS", season).ok)
        crystals = self.holdings(player)["currency"]["crystal"]
        answer = take()
        self.assertTrue(answer.ok and answer["change"], answer)
        self.assertEqual(self.holdings(player)["currency"]["crystal"], crystals + reward["value"])

    def test_only_the_stores_receipt_of_the_order_credits_it_and_once(self):
        buyer, other = self.server.player(), self.server.player()
        packs = [pack["id"] for pack in self.library["shop"]["shopCrystals"]]
        plain = self.properties(buyer, "CRYSTAL", packs[0])
        paid = self.receipted(plain)
        receipt = paid["gameVersion"].split("+", 1)[1]
        order_id, time, signature = receipt.split(".")
        others = self.receipted(self.properties(other, "CRYSTAL", packs[0]))
        flipped = ("0" if signature[-1] != "0" else "1")
        cases = {
            "no receipt": plain,
            "a forged signature": dict(paid, gameVersion=f"{VERSION}+{receipt[:-1]}{flipped}"),
            "a receipt of the client's making":
                dict(plain, gameVersion=f"{VERSION}+{'A' * 32}.{time}.{'B' * 64}"),
            "an altered time": dict(paid, gameVersion=f"{VERSION}+{order_id}.{int(time) + 1}."
                                                      f"{signature}"),
            "other goods": dict(paid, gameProductId=str(packs[1])),
            "another kind": dict(paid, type="OFFER"),
            "another target": dict(paid, targetUserId=other.user_id),
            "a cheaper product for dearer goods":
                self.receipted(self.properties(buyer, "CRYSTAL", packs[-1]),
                               self.sku("CRYSTAL", packs[0])),
            "another player's receipt": dict(paid, gameVersion=others["gameVersion"]),
            "another player's order": others,
        }
        before = self.holdings(buyer), self.holdings(other)
        for name, parameters in cases.items():
            with self.subTest(name):
                self.assertEqual(self.confirm(buyer, parameters).status, 400)
                self.assertEqual((self.holdings(buyer), self.holdings(other)), before)

        self.assertTrue(self.confirm(buyer, paid, request_id=500).ok)
        credited = self.holdings(buyer)
        self.assertGreater(credited["currency"]["crystal"], before[0]["currency"]["crystal"])
        # The same request again is answered as before; under a new one it is a replay.
        self.assertTrue(self.confirm(buyer, paid, request_id=500).ok)
        self.assertEqual(self.confirm(buyer, paid).status, 400)
        self.assertEqual(self.holdings(buyer), credited)
        # The other player's receipt is still good for its own purchase, once.
        self.assertTrue(self.confirm(other, others).ok)
        self.assertEqual(self.confirm(other, others).status, 400)

    def test_a_special_offer_sells_once_for_each_roll_of_its_slot(self):
        """The client rolls the special slot anew whenever it is told another rank than the one
        that it holds, here by a load of the profile while it runs, and each roll shows its offer
        unbought: an honest player buys it once in each."""
        rank, next_rank = 3, 4
        candidates = [offer for offer in self.library["offers"] if offer["active"]
                      and offer["special"] and offer["fromRank"] <= rank
                      and next_rank <= offer["toRank"]]
        buyer = self.server.player()

        def at_rank(rank):
            def change(user_id, state):
                if user_id == buyer.user_id:
                    state["pvp"].update(rank=rank, bestRank=rank,
                                        points=self.library["pvp"]["rankRatings"][rank - 1])
            self.server.restart_with(change)
            buyer.call("/account/getSave", version=VERSION)

        at_rank(rank)
        # The one of the running holiday, or of none; the others are refused and credit nothing.
        offer = next((offer for offer in candidates
                      if self.order(buyer, "OFFER", offer["id"]).ok), None)
        self.assertIsNotNone(offer, candidates)
        self.assertEqual(self.order(buyer, "OFFER", offer["id"]).status, 400)
        for rank in (next_rank, rank):
            with self.subTest(rank=rank):
                at_rank(rank)
                self.assertTrue(self.order(buyer, "OFFER", offer["id"]).ok)
                self.assertEqual(self.order(buyer, "OFFER", offer["id"]).status, 400)

    def test_the_store_makes_only_whole_purchases(self):
        buyer = self.server.player()
        with self.assertRaises(rest.urllib.error.HTTPError) as refused:
            self.server.purchase({"type": "CRYSTAL", "userId": buyer.user_id},
                                 self.sku("CLAN_PREMIUM", 0))
        self.assertEqual(refused.exception.code, 400)


if __name__ == "__main__":
    rest.main()
