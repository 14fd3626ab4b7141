"""Who a peer of the push channel and the rooms service is: the push channel's INIT proves its claim
with the REST session, so presence follows the player's own client and claims that prove none go,
and an invitation's room lets in only the invited friend, and a bot never takes the seat of a
player who has joined."""

import base64
import time
import unittest

import channels
import rest

# How long a claim on the push channel that proves no session stays.
VOUCH_SECONDS = 30
# The most peers that the push channel holds at once.
MAX_PEERS = 256
# And of one address that it keeps waiting for their sign-in.
WAITING_PER_ADDRESS = 64
# Joins by name that one connection may try in a window of the rooms service.
JOINS_BY_NAME, JOIN_WINDOW_SECONDS = 5, 10
# Long enough for a push to arrive.
SETTLE_SECONDS = 1


def friend_room(inviter, code):
    """The name that our client gives the room of a friend battle: the inviter's id and 6 digits."""
    return f"friendPvp{inviter.user_id}_{code}"


def befriend(one, other):
    assert one.call("/friends/invite", friendId=other.user_id).ok
    assert other.call("/friends/acceptInvite", friendId=one.user_id).ok


def is_online(player, friend):
    answer = player.call("/friends/getFriends")
    return any(entry["userId"] == friend.user_id and entry["online"]
               for entry in answer["friends"])


def buy_crystals(server, player):
    """Buys the first crystal pack for the player through the store stand-in."""
    library = player.call("/configs/get").body
    pack = library["shop"]["shopCrystals"][0]
    sku = next(sku["androidSku"] for sku in library["skus"] if sku["id"] == pack["skuId"])
    properties = {"type": "CRYSTAL", "userId": player.user_id, "targetUserId": player.user_id,
                  "gameProductId": str(pack["id"]), "gameVersion": "1.0.0", "holiday": "False"}
    properties["gameVersion"] += "+" + server.purchase(properties, sku)
    assert player.call("/payments/test", parameters=properties).ok


class Channels(unittest.TestCase):
    def setUp(self):
        self.server = rest.server().__enter__()

    def tearDown(self):
        self.server.__exit__()

    def link(self, link):
        self.addCleanup(link.close)
        return link

    def test_a_claim_that_proves_no_session_shows_nobody_online(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        befriend(alice, bob)
        # Right after a request of Bob's session, a stranger claims his id.
        mallory = self.link(channels.Push(self.server))
        self.assertIn("time", mallory.init(bob.user_id))
        time.sleep(1)
        self.assertFalse(is_online(alice, bob))
        invitation = alice.call("/friends/battleInvite", friendId=bob.user_id,
                                roomId=friend_room(alice, "123456"), name="alice",
                                serverRegion="local", battleType="PVP")
        self.assertFalse(invitation["sended"])
        # Once the stranger's claim is gone, Bob's own client claims his id with his session, and
        # he is online at once.
        self.assertTrue(mallory.is_hung_up(VOUCH_SECONDS + 5))
        own = self.link(channels.Push(self.server))
        self.assertIn("time", own.claim(bob))
        time.sleep(1)
        self.assertTrue(is_online(alice, bob))

    def test_claims_that_prove_no_session_cannot_keep_the_push_channel_full(self):
        alice = self.server.player(name="alice")
        # One address keeps only its share of the places waiting, so the strangers come from
        # several, and fill the channel.
        strangers = [self.link(channels.Push(self.server,
                                             f"127.0.0.{2 + number // WAITING_PER_ADDRESS}"))
                     for number in range(MAX_PEERS)]
        for number, stranger in enumerate(strangers):
            self.assertIn("time", stranger.init(f"stranger{number}"))
        # Alice's own client takes the place of the oldest claim, at once, and her session proves
        # it; it stays while she idles, and the strangers' claims go.
        own = self.link(channels.Push(self.server))
        self.assertIn("time", own.claim(alice))
        self.assertTrue(strangers[0].is_hung_up(1))
        for stranger in strangers[1:]:
            self.assertTrue(stranger.is_hung_up(VOUCH_SECONDS + 5))
        self.assertFalse(own.is_hung_up(1))

    def test_a_strangers_misses_never_fail_a_players_right_code(self):
        alice = self.server.player(name="alice")
        host = self.link(channels.Rooms(self.server, alice))
        self.assertEqual(host.create("pvp0000042_hostile")[0], channels.ROOMS_JOINED)
        mallory = self.link(channels.Rooms(self.server, self.server.player(name="mallory")))
        for guess in range(JOINS_BY_NAME):
            self.assertEqual(mallory.join(f"pvp000000{guess}_hostile")[0], channels.ROOMS_REFUSED)
        # Bob, on the same machine and so the same address, has been told the code. His account
        # is his own, and so keeps its own count of misses: our client shows where a code is typed
        # only after the first battle, which is paid into the account; here a purchase makes it
        # his as well.
        bob = self.server.player(name="bob")
        buy_crystals(self.server, bob)
        bob = self.link(channels.Rooms(self.server, bob))
        self.assertEqual(bob.join("pvp0000042_hostile")[0], channels.ROOMS_JOINED)

    def test_an_invitations_room_takes_only_the_invited_friend(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        carol = self.server.player(name="carol")
        befriend(alice, bob)
        room = friend_room(alice, "765432")
        host = self.link(channels.Rooms(self.server, alice))
        self.assertEqual(host.create(room + "_hostile")[0], channels.ROOMS_JOINED)
        self.assertTrue(alice.call("/friends/battleInvite", friendId=bob.user_id,
                                   roomId=room, name="alice", serverRegion="local",
                                   battleType="PVP").ok)
        # Carol has heard the room's name, as anybody who claims Bob's id on the push channel does.
        kind, refusal = self.link(channels.Rooms(self.server, carol)).join(room + "_hostile")
        self.assertEqual((kind, refusal[1]), (channels.ROOMS_REFUSED, channels.NO_SUCH_ROOM))
        self.assertEqual(self.link(channels.Rooms(self.server, bob)).join(room + "_hostile")[0],
                         channels.ROOMS_JOINED)

    def test_an_invitation_names_only_a_room_and_a_region_that_the_game_makes(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        befriend(alice, bob)
        listener = self.link(channels.Push(self.server))
        self.assertIn("time", listener.claim(bob))

        def invite(room, region="local", kind="PVP"):
            return alice.call("/friends/battleInvite", friendId=bob.user_id, roomId=room,
                              name="alice", serverRegion=region, battleType=kind)

        own = friend_room(alice, "")
        cases = {
            "a long text": (own + "9" * 100_000, "local", "PVP"),
            "five digits": (own + "12345", "local", "PVP"),
            "seven digits": (own + "1234567", "local", "PVP"),
            "letters in the code": (own + "12a456", "local", "PVP"),
            "another player's room": ("friendPvp" + bob.user_id + "_123456", "local", "PVP"),
            "a code room of the battle tab": ("pvp1234567", "local", "PVP"),
            "a co-op room for PvP": ("friendCoop" + alice.user_id + "_123456", "local", "PVP"),
            "a PvP room for co-op": (own + "123456", "local", "COOP"),
            "a clan war duel": (own + "123456", "local", "CLAN_WAR_DUEL"),
            "a region not in the list": (own + "123456", "x" * 10_000, "PVP"),
            "no region": (own + "123456", "", "PVP"),
        }
        for name, fields in cases.items():
            with self.subTest(name):
                self.assertEqual(invite(*fields).status, 400)
        # The forms that the game makes go through and reach the friend.
        for room, region, kind in ((own + "001234", "local", "PVP"),
                                   ("friendCoop" + alice.user_id + "_765432", "local-2", "COOP")):
            with self.subTest(honest=room):
                self.assertTrue(invite(room, region, kind).ok)
                heard = [packet["roomId"] for packet in listener.packets(SETTLE_SECONDS)
                         if packet["type"] == "FRIEND_BATTLE_INVITE"]
                self.assertEqual(heard, [room])

    def test_guessing_a_friends_code_is_slowed_down(self):
        alice = self.server.player(name="alice")
        carol = self.server.player(name="carol")
        host = self.link(channels.Rooms(self.server, alice))
        self.assertEqual(host.create("pvp0000042_hostile")[0], channels.ROOMS_JOINED)
        guesser = self.link(channels.Rooms(self.server, carol))
        for guess in range(JOINS_BY_NAME):
            self.assertEqual(guesser.join(f"pvp000000{guess}_hostile")[0], channels.ROOMS_REFUSED)
        # The right code, tried too soon, finds nothing; after the window it is found.
        self.assertEqual(guesser.join("pvp0000042_hostile")[0], channels.ROOMS_REFUSED)
        time.sleep(JOIN_WINDOW_SECONDS + 1)
        self.assertEqual(guesser.join("pvp0000042_hostile")[0], channels.ROOMS_JOINED)

    def test_a_creator_cannot_put_a_bot_in_a_joiners_seat(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        host, guest, battle, board = pvp_room(self, alice, bob, "pvp1357913_hostile")
        # With Bob in the room, Alice closes it, as a training room is, and names a bot.
        host.event(channels.ROOM_INIT, "dev", False, False, battle, False, 0, False, False,
                   "hostile", 0)
        host.event(channels.PLAYER_INFO, *player_info(board, alice))
        guest.event(channels.PLAYER_INFO, *player_info(board, bob))
        host.event(channels.BATTLE_BOT, *player_info(board, None, "Bot"))
        host.event(channels.BATTLE_COMMAND, channels.BATTLE_COMMAND_START)
        # The battle waits for Bob, and then he is the enemy.
        self.assertNotIn(channels.BATTLE_START, [code for code, _ in host.packets(2)])
        guest.event(channels.BATTLE_COMMAND, channels.BATTLE_COMMAND_START)
        starts = [members for code, members in host.packets(3) if code == channels.BATTLE_START]
        self.assertEqual(len(starts), 1)
        enemy = starts[0][3]
        self.assertEqual((enemy[USER_ID], enemy[NAME]), (bob.user_id, "bob"))


# The members of a player's info in the rooms' battle events, and where its id and name stand.
USER_ID, NAME = 6, 9


def pvp_room(case, creator, joiner, room):
    """The creator's and the joiner's connections to a PvP battle's room, its battle and a board."""
    library = creator.call("/configs/get")
    battle = next(battle["id"] for battle in library["battles"] if battle["type"] == "PVP")
    host = case.link(channels.Rooms(case.server, creator))
    case.assertEqual(host.create(room, battle=battle)[0], channels.ROOMS_JOINED)
    guest = case.link(channels.Rooms(case.server, joiner))
    case.assertEqual(guest.join(room)[0], channels.ROOMS_JOINED)
    return host, guest, battle, library["boards"][0]["id"]


def player_info(board, player, name=None):
    """A player's info as its client sends it; a bot's, with no user id, for None."""
    deck = [[tower, 1] for tower in range(1, 6)]
    return [deck, board, 1.0, 1, 0, 0.5, player.user_id if player else "", 0, False,
            player.name if player else name, 1, 1, 1, "hostile", None, None, 0, 0, 1]


if __name__ == "__main__":
    rest.main()
