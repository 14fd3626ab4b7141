"""Days and renewals: the time zone may change at each sign-in, yet no day's reward comes twice
within a day, and a renewal that the push channel tells of ends only when the player's own client
confirms it through REST."""

import datetime
import time
import unittest

import channels
import rest

VERSION = "1.0.0"
A_DAY_MS = 24 * 3600 * 1000
# The time zones that a sign-in may name, in whole hours from UTC.
OFFSETS = range(-12, 15)
# The push channel's tick, which tells a claimed player of renewals that have come due.
TICK_SECONDS = 10
RENEWALS = ("dayRefresh", "shopRefresh", "clanShopRefresh")


def now_ms():
    return int(time.time() * 1000)


def soonest_midnight_offset():
    """The time zone whose next midnight comes first: the one that a cheat would sign in with."""
    now = datetime.datetime.now(datetime.timezone.utc)

    def next_midnight(offset):
        local = now + datetime.timedelta(hours=offset)
        return (datetime.datetime.combine(local.date(), datetime.time(), local.tzinfo) +
                datetime.timedelta(days=1) - local)

    return min(OFFSETS, key=next_midnight)


class Days(rest.ServerCase):
    def save(self, player):
        return player.call("/account/getSave", version=VERSION).body

    def take_day(self, player, index):
        return player.call("/dailyRewards/takeReward", version=VERSION, index=index, test=False)

    def take_bonus(self, player, bonus):
        reward = dict(bonus["reward"], value=bonus["maxCount"])
        return player.call("/currency/add", version=VERSION, currency=reward,
                           source="Daily bonus", test=False)

    def test_a_new_time_zone_gives_no_days_reward_twice(self):
        player = self.server.player(offset=0)
        bonus = next(bonus for bonus in self.library["dailyRewards"]["bonuses"]
                     if bonus["reward"]["type"] == "GOLD")
        self.assertTrue(self.take_day(player, 0).ok)
        for _ in bonus["priceVideo"]:
            self.assertTrue(self.take_bonus(player, bonus)["change"])
        before = self.save(player)
        gold = player.balance("gold")
        for offset in OFFSETS:
            with self.subTest(offset=offset):
                self.assertEqual(player.sign_in(offset=offset)["offset"], offset)
                self.assertEqual(self.take_day(player, 1).status, 400)
                self.assertFalse(self.take_bonus(player, bonus)["change"])
                values = player.values().body
                self.assertFalse(any(values[order] for order in
                                     ("refresh", "shopRefresh", "clanShopRefresh")), values)
                save = self.save(player)
                for renewal in RENEWALS:
                    self.assertGreaterEqual(save["refresh"][renewal],
                                            before["refresh"][renewal])
                self.assertGreaterEqual(save["dailyRewards"]["date"],
                                        before["dailyRewards"]["date"])
        self.assertEqual(player.balance("gold"), gold)

    def test_a_day_that_opens_now_opens_the_next_a_day_later_in_any_zone(self):
        player = self.server.player(offset=0)
        self.assertTrue(self.take_day(player, 0).ok)
        opened = now_ms() - 1000

        def open_the_day(_, state):
            state["dailyRewards"]["date"] = opened
            for renewal in RENEWALS:
                state["refresh"][renewal] = opened

        self.server.restart_with(open_the_day)
        # The zone whose midnight comes next: without a floor, the next day would open at once.
        self.assertTrue(player.sign_in(offset=soonest_midnight_offset()).ok)
        self.assertTrue(self.take_day(player, 1).ok)
        save = self.save(player)
        self.assertGreaterEqual(save["dailyRewards"]["date"], opened + A_DAY_MS - 1)
        for renewal in RENEWALS:
            self.assertGreaterEqual(save["refresh"][renewal], opened + A_DAY_MS - 1, renewal)
        for offset in OFFSETS:
            with self.subTest(offset=offset):
                self.assertTrue(player.sign_in(offset=offset).ok)
                self.assertEqual(self.take_day(player, 2).status, 400)


class Renewals(unittest.TestCase):
    def setUp(self):
        self.server = rest.server().__enter__()
        self.addCleanup(self.server.__exit__)

    def test_a_strangers_claim_cannot_swallow_a_shop_renewal(self):
        player = self.server.player(offset=0)

        def shop_renewal_due(user_id, state):
            if user_id == player.user_id:
                state["refresh"]["shopRefresh"] = now_ms() - 1000

        self.server.restart_with(shop_renewal_due)
        stranger = channels.Push(self.server)
        self.addCleanup(stranger.close)
        self.assertIn("time", stranger.init(player.user_id))
        # The tick announces the renewal to the claim, which no session bears out, so the stranger
        # hears nothing of it.
        heard = [packet["type"] for packet in stranger.packets(TICK_SECONDS + 3)]
        self.assertNotIn("SHOP_REFRESH", heard)
        # The player's own client, whichever session it comes with, still finds the order.
        self.assertTrue(player.sign_in().ok)
        self.assertTrue(player.values()["shopRefresh"])
        self.assertTrue(player.call("/account/confirmRefresh", version=VERSION)["confirm"])
        self.assertFalse(player.values()["shopRefresh"])


if __name__ == "__main__":
    rest.main()
