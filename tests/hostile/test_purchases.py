"""Real-money purchases: goods go only where the game lets them go, for the buyer who confirms."""

import rest


class Purchases(rest.ServerCase):
    def order(self, buyer, kind, product, target=None, user=None):
        return buyer.call("/payments/test", parameters={
            "type": kind, "userId": user or buyer.user_id,
            "targetUserId": target or buyer.user_id, "gameProductId": str(product),
            "gameVersion": "1.0.0", "holiday": "False"})

    def holdings(self, player):
        save = player.call("/account/getSave", version="1.0.0").body
        return {key: save[key] for key in ("currency", "pvp", "battlePass", "clanPremium")}

    def test_a_gift_goes_only_to_whom_the_game_lets_one_give(self):
        buyer, stranger = self.server.player(), self.server.player()
        pack = self.library["shop"]["shopCrystals"][0]["id"]
        season = buyer.call("/account/getSave", version="1.0.0")["battlePass"]["season"]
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
        # A friend may receive clan premium.
        buyer.call("/friends/invite", friendId=stranger.user_id)
        stranger.call("/friends/acceptInvite", friendId=buyer.user_id)
        self.assertTrue(self.order(buyer, "CLAN_PREMIUM", 0, stranger.user_id).ok)
        self.assertGreater(self.holdings(stranger)["clanPremium"]["endDate"], 0)


if __name__ == "__main__":
    rest.main()
