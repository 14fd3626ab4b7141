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
# How soon after the server's start a renewal that a test awaits falls due.
RENEWAL_IN_MS = 5000


def now_ms():
    return int(time.time() * 1000)


def clear_of_quarter_hours():
    """Waits past a quarter hour that is at most two minutes away. Every zone lies on a quarter
    hour, and a device's clock may run up to 1:45 ahead of the whole hours that it tells, so some
    zone has a midnight at each quarter hour: between two of them no refusal may turn into a take
    of a traveller whose new zone has just begun a day."""
    quarter = 15 * 60
    left = quarter - time.time() % quarter
    if left < 120:
        time.sleep(left + 1)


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
        clear_of_quarter_hours()
        self.assertTrue(self.take_day(player, 0).ok)
        for _ in bonus["priceVideo"]:
            self.assertTrue(self.take_bonus(player, bonus)["change"])
        before = self.save(player)
        gold = player.balance("gold")
        for offset in OFFSETS:
            with self.subTest(offset=offset):
                self.assertEqual(player.sign_in(offset=offset)["offset"], offset)
                refused = self.take_day(player, 1)
                self.assertEqual(refused.status, 429)
                self.assertGreater(refused["retryIn"], 0)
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
        clear_of_quarter_hours()
        player = self.server.player(offset=0)
        self.assertTrue(self.take_day(player, 0).ok)
        opened = now_ms() - 1000

        def open_the_day(_, state):
            state["dailyRewards"]["date"] = opened
            state["dailyRewards"]["takeDate"] = opened - A_DAY_MS
            for renewal in RENEWALS:
                state["refresh"][renewal] = opened

        self.server.restart_with(open_the_day)
        # The zone whose midnight comes next: without a floor, the next day would open at once.
        # One who travels east begins the day that many hours sooner, and no more.
        soonest = soonest_midnight_offset()
        self.assertTrue(player.sign_in(offset=soonest).ok)
        self.assertTrue(self.take_day(player, 1).ok)
        save = self.save(player)
        east_ms = max(0, soonest) * 3600 * 1000
        self.assertGreaterEqual(save["dailyRewards"]["date"], opened + A_DAY_MS - east_ms - 1)
        for renewal in RENEWALS:
            self.assertGreaterEqual(save["refresh"][renewal], opened + A_DAY_MS - 1, renewal)
        for offset in OFFSETS:
            with self.subTest(offset=offset):
                self.assertTrue(player.sign_in(offset=offset).ok)
                self.assertEqual(self.take_day(player, 2).status, 429)


def leaves(node):
    """The quests below a node of the quest tree, the node itself when it is one."""
    children = node.get("children") or []
    return [node] if not children else [quest for child in children for quest in leaves(child)]


def root(library, group_id):
    return next(quest for quest in library["quests"]["quests"] if quest["id"] == group_id)


def open_quests(library, group_id):
    """The quests of a group that a player without the season pass can take."""
    return [quest for quest in leaves(root(library, group_id))
            if not any(spec["specification"] == "BATTLE_PASS_BOUGHT"
                       for spec in quest.get("specifications") or [])]


def ads_chests_a_day(library):
    """How often an honest player can do the ads chest's quest in a day: the fire boosts' videos,
    the daily shop's re-rolls for a video and the clan shop's, and for each daily quest its
    exchange and a watch-now quest's videos; what earlier days left may complete one more."""
    shop = library["shop"]
    dailies = root(library, library["quests"]["dailyQuestsGroupId"])
    watch_now = max([quest["value"] for quest in leaves(dailies)
                     if quest["valueType"] == "WATCH_AD_NOW"] or [0])
    videos = (library["pvp"]["maxFireVideo"] + library["coop"]["maxFireVideo"]
              + -(-24 // max(1, shop["refreshButtonHours"]))
              + sum(1 for price in shop["clanRefreshPricesList"] if price["type"] == "ADD")
              + max(1, dailies["slotsCount"]) * (1 + watch_now))
    each = max(1, root(library, library["quests"]["adsChestId"])["value"])
    return (each - 1 + videos) // each


class Bounds(rest.ServerCase):
    """Each bound on what the client decides, played honestly to its most in a period and across
    its renewal: the period's last take comes in the seconds after the renewal fell due, before the
    client's check, and then the next period's all come. Every one is paid, and one more is not."""

    def quest(self, player, quest):
        reward = quest["rewards"][0]
        return player.call("/currency/add", version=VERSION, currency=reward, test=False,
                           source=f"Quest {quest['id']}")

    def currency(self, player, reward, source):
        return player.call("/currency/add", version=VERSION, currency=reward, test=False,
                           source=source)

    def test_every_bound_counts_in_the_period_that_the_client_is_in(self):
        library = self.library
        dailies = open_quests(library, library["quests"]["dailyQuestsGroupId"])
        season_group = library["battlePass"]["seasons"][0]["questsGroup"]
        seasonal = open_quests(library, season_group)
        league_quest = open_quests(library, library["leagues"]["questsGroup"])[0]
        ads_chest = root(library, library["quests"]["adsChestId"])
        bonus = library["dailyRewards"]["bonuses"][0]
        shop = library["shop"]
        free = next(item["currency"] for item in shop["shopSlots"][0]["items"]
                    if item["currency"] and (not item["price"] or item["price"]["value"] == 0))

        def day_ends(state, at):
            state["refresh"]["dayRefresh"] = at

        def shop_renews(state, at):
            state["refresh"]["shopRefresh"] = at

        def season_ends(state, at):
            state["battlePass"]["endDate"] = at

        def league_season_ends(state, at):
            state["leagues"]["seasonEndDate"] = at

        bounds = {
            "daily quests": (lambda player, nth: self.quest(player, dailies[nth]),
                             root(library, library["quests"]["dailyQuestsGroupId"])["slotsCount"],
                             day_ends),
            "daily bonus": (lambda player, _: self.currency(
                player, dict(bonus["reward"], value=bonus["maxCount"]), "Daily bonus"),
                len(bonus["priceVideo"]), day_ends),
            "free slot": (lambda player, _: self.currency(player, free, "Shop daily item 1"),
                          1 + -(-24 // max(1, shop["refreshButtonHours"])), shop_renews),
            "ads chest": (lambda player, _: self.quest(player, ads_chest),
                          ads_chests_a_day(library), day_ends),
            "seasonal quests": (lambda player, nth: self.quest(player, seasonal[nth]),
                                root(library, season_group)["slotsCount"], season_ends),
            "league quests": (lambda player, _: self.quest(player, league_quest), 1,
                              league_season_ends),
        }
        self.assertGreaterEqual(bounds["ads chest"][1], 4)
        for name, (take, most, renewal_at) in bounds.items():
            with self.subTest(name):
                player = self.server.player()

                def paid(nth):
                    answer = take(player, nth)
                    return answer.ok and answer["change"]

                # The renewal falls due in a few seconds, as a day's or a season's end does.
                due = now_ms() + RENEWAL_IN_MS

                def renewal_soon(user_id, state):
                    if user_id == player.user_id:
                        renewal_at(state, due)

                self.server.restart_with(renewal_soon)
                for nth in range(most - 1):
                    self.assertTrue(paid(nth), nth)
                self.assertLess(now_ms(), due)
                time.sleep((due - now_ms()) / 1000 + 0.2)
                self.assertTrue(paid(most - 1), "the last take of the period before")
                self.assertTrue(player.values().ok)
                self.assertTrue(player.call("/account/confirmRefresh", version=VERSION)["confirm"])
                for nth in range(most):
                    self.assertTrue(paid(nth), nth)
                self.assertFalse(paid(most))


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
        # The tick announces the renewal to the claim, which proves no session, so the stranger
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
