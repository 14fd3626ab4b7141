"""Who a player is, where a client could say otherwise: a guesser of rooms' names gains no tries
from new accounts, the opponent sees the account and not the card that a client sends, and a
stranger's claim on the push channel hears none of the player's pushes, while the player's own
client, whose session proves its claim, hears every one of them."""

import base64
import time

import channels
import rest
from test_channels import friend_room, player_info, pvp_room
from test_presence import FreshServer, Friends, invite

# Joins by name, and misses among them, that one player may try in a window of the rooms service.
JOINS_BY_NAME, JOIN_WINDOW_SECONDS = 5, 10
# The accounts that the machine may open in an hour, and the address of a guesser.
ACCOUNTS_PER_MACHINE = 30
GUESSER = "127.0.0.7"
# How long a new account is kept from its opening, claimed or not.
JUST_OPENED_SECONDS = 15
# Enough for a push to have arrived, had it been sent.
HEARING_SECONDS = 2
# The members of a player's info in the rooms' battle events.
RANK, RANK_POINTS, USER_ID, NAME, AVATAR, FLAG, CLAN, LEAGUE, LEAGUE_POINTS, FRAME = (
    3, 4, 6, 9, 11, 12, 15, 16, 17, 18)
# The members of BATTLE_START: the creator's info and the enemy's.
PLAYER, ENEMY = 2, 3


def types(packets):
    return [packet["type"] for packet in packets]


class Identity(FreshServer):

    def rooms(self, player, source=None):
        return self.link(channels.Rooms(self.server, player, source=source))

    def test_a_guesser_gains_no_tries_from_new_accounts_beyond_what_its_machine_may_open(self):
        alice = self.server.player(name="alice")
        # Her account holds a save of hers, as every player's does within a moment.
        self.assertTrue(alice.call("/account/setSaveData", dataVersion="1.0.0",
                                   data=base64.b64encode(b"own").decode()).ok)
        host = self.rooms(alice)
        self.assertEqual(host.create("pvp0000042_hostile")[0], channels.ROOMS_JOINED)
        # Each account misses its five, and then finds nothing, not even the room; nor does a
        # fresh account, from whichever loopback address, as long as nobody has played it.
        guesser = self.server.player(name="guess", source=GUESSER)
        rooms = self.rooms(guesser, source=GUESSER)
        for guess in range(JOINS_BY_NAME):
            self.assertEqual(rooms.join(f"pvp000000{guess}_hostile")[0], channels.ROOMS_REFUSED)
        kind, refusal = rooms.join("pvp0000042_hostile")
        self.assertEqual((kind, refusal[1]), (channels.ROOMS_REFUSED, channels.NO_SUCH_ROOM))
        fresh = self.server.player(name="fresh", source="127.0.0.8")
        kind, refusal = self.rooms(fresh, source="127.0.0.8").join("pvp0000042_hostile")
        self.assertEqual((kind, refusal[1]), (channels.ROOMS_REFUSED, channels.NO_SUCH_ROOM))
        # New accounts of the machine that nobody plays stand only so many at once, from
        # whichever loopback addresses; the guesser's, which have only asked the rooms service,
        # give their places up once their first moments have passed, so that it never holds more
        # accounts than the machine's share beside those of the last moments.
        opened = [guesser, fresh]
        for number in range(1, 4 * ACCOUNTS_PER_MACHINE):
            opened.append(self.server.player(name=f"guess{number}",
                                             source=f"127.0.{number}.7"))
        # Their moments, and the guesser's window, pass, while Alice's game pings as ours does.
        waited = 0
        while waited <= max(JUST_OPENED_SECONDS, JOIN_WINDOW_SECONDS):
            host.send(channels.ROOMS_PING)
            time.sleep(1)
            waited += 1
        opened.append(self.server.player(name="guess last", source=GUESSER))
        alive = [player for player in opened if player.call("/currency/get").ok]
        self.assertLessEqual(len(alive), ACCOUNTS_PER_MACHINE)
        # The guesser's own account signs in as ever, and finds the room.
        guesser = alive[0]
        self.assertTrue(guesser.sign_in().ok)
        rooms = self.rooms(guesser, source=GUESSER)
        self.assertEqual(rooms.join("pvp0000042_hostile")[0], channels.ROOMS_JOINED)

    def test_players_behind_one_address_who_find_their_rooms_hold_nobody_up(self):
        for number in range(2 * JOINS_BY_NAME):
            host = self.rooms(self.server.player(name=f"host{number}"))
            room = f"pvp00000{number:02}_hostile"
            self.assertEqual(host.create(room)[0], channels.ROOMS_JOINED)
            guest = self.rooms(self.server.player(name=f"guest{number}"))
            self.assertEqual(guest.join(room)[0], channels.ROOMS_JOINED, number)

    def test_the_opponent_sees_the_account_whatever_the_card_says(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        host, guest, battle, board = pvp_room(self, alice, bob, "pvp2468024_hostile")
        host.event(channels.ROOM_INIT, "dev", False, True, battle, False, 0, True, False,
                   "hostile", 0)
        honest = player_info(board, alice)
        host.event(channels.PLAYER_INFO, *honest)
        forged = player_info(board, bob)
        forged[RANK], forged[RANK_POINTS], forged[NAME] = 40, 99999, "Champion"
        forged[AVATAR], forged[FLAG], forged[FRAME] = 999, 999, 999
        forged[LEAGUE], forged[LEAGUE_POINTS] = 12, 5000
        forged[CLAN] = ["clanOfKings", "Kings", None, True]
        guest.event(channels.PLAYER_INFO, *forged)
        host.event(channels.BATTLE_COMMAND, channels.BATTLE_COMMAND_START)
        guest.event(channels.BATTLE_COMMAND, channels.BATTLE_COMMAND_START)
        starts = [members for code, members in host.packets(3) if code == channels.BATTLE_START]
        self.assertEqual(len(starts), 1)
        enemy, player = starts[0][ENEMY], starts[0][PLAYER]
        kept = bob.call("/account/getSave", version="1.0.0")
        self.assertEqual(
            [enemy[key] for key in (USER_ID, NAME, RANK, RANK_POINTS, AVATAR, FRAME, FLAG, CLAN,
                                    LEAGUE, LEAGUE_POINTS)],
            [bob.user_id, "bob", kept["pvp"]["rank"], kept["pvp"]["points"],
             kept["info"]["avatar"], kept["info"]["avatarFrame"], kept["info"]["flag"], None,
             kept["leagues"]["league"], kept["leagues"]["points"]])
        # An honest card passes as it was sent.
        values = alice.call("/account/getSave", version="1.0.0")
        self.assertEqual([player[key] for key in (NAME, AVATAR, FLAG, FRAME)],
                         ["alice", values["info"]["avatar"], values["info"]["flag"],
                          values["info"]["avatarFrame"]])


class Pushes(Friends):
    def test_a_strangers_claim_hears_no_push(self):
        # Right after Bob's sign-in, with no session and with a made-up one.
        self.assertTrue(self.bob.sign_in(name="bob").ok)
        strangers = [self.link(channels.Push(self.server)) for _ in range(2)]
        for stranger, session in zip(strangers, [None, "0" * 48]):
            self.assertIn("time", stranger.init(self.bob.user_id, session=session))
        self.assertTrue(invite(self.alice, self.bob, friend_room(self.alice, "975319")).ok)
        self.assertTrue(self.alice.call("/friends/remove", friendId=self.bob.user_id).ok)
        self.assertTrue(self.bob.call("/currency/get").ok)
        for stranger in strangers:
            self.assertEqual(stranger.packets(HEARING_SECONDS), [])

    def test_the_own_client_hears_at_once_what_comes_after_its_claim(self):
        # A client that resumes connects again, and its check may come after its first pushes.
        own = self.link(channels.Push(self.server))
        self.assertIn("time", own.claim(self.bob))
        self.assertTrue(invite(self.alice, self.bob, friend_room(self.alice, "864208")).ok)
        heard = own.packets(HEARING_SECONDS)
        self.assertIn("FRIEND_BATTLE_INVITE", types(heard))
        self.assertIn(friend_room(self.alice, "864208"), str(heard))

    def test_the_own_client_hears_every_push_from_its_sign_in_on(self):
        carol = self.server.player(name="carol")
        own = self.link(channels.Push(self.server))
        self.assertIn("time", own.claim(carol))
        self.assertTrue(self.alice.call("/friends/invite", friendId=carol.user_id).ok)
        self.assertIn("NEW_INVITE", types(own.packets(HEARING_SECONDS)))


if __name__ == "__main__":
    rest.main()
