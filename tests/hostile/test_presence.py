"""Whom the server counts as a player: the push channel's INIT proves its claim with the player's
REST session, so presence follows the player's own connection and no stranger's claim, a friend's
invitation opens only the inviter's room to the invited friend, and guessing rooms' names is
slowed down for the player, however often it connects again."""

import time
import unittest

import channels
import rest
from test_channels import befriend, friend_room, is_online

# How long a claim on the push channel that proves no session stays.
VOUCH_SECONDS = 30
# Joins by name that one player may try in a window of the rooms service.
JOINS_BY_NAME, JOIN_WINDOW_SECONDS = 5, 10
# How often a stranger claims a player's id in the test of one who keeps claiming it.
CLAIM_EVERY_SECONDS = 0.5
# Long enough for the server to tell a change of presence.
SETTLE_SECONDS = 1
# Longer than a room that nobody is in is kept.
ROOM_GONE_SECONDS = 3


def invite(inviter, friend, room):
    return inviter.call("/friends/battleInvite", friendId=friend.user_id, roomId=room,
                        name=inviter.name, serverRegion="local", battleType="PVP")


class FreshServer(unittest.TestCase):
    """A fresh server for each test, and the links that the test opens, closed after it."""

    def setUp(self):
        self.server = rest.server().__enter__()
        self.addCleanup(self.server.__exit__)

    def link(self, link):
        self.addCleanup(link.close)
        return link


class Friends(FreshServer):
    """Two friends, Alice and Bob."""

    def setUp(self):
        super().setUp()
        self.alice = self.server.player(name="alice")
        self.bob = self.server.player(name="bob")
        befriend(self.alice, self.bob)


class Presence(Friends):

    def own_client(self, player):
        """The player's own push connection, which its session proves."""
        own = self.link(channels.Push(self.server))
        self.assertIn("time", own.claim(player))
        time.sleep(SETTLE_SECONDS)
        return own

    def test_a_strangers_claim_never_counts_and_presence_ends_with_the_own_connection(self):
        own = self.own_client(self.bob)
        self.assertTrue(is_online(self.alice, self.bob))
        # While Bob's own client is connected, a claim of his id is somebody else's.
        mallory = self.link(channels.Push(self.server))
        mallory.send_packet({"type": "INIT", "userId": self.bob.user_id, "offset": 0,
                             "version": 6})
        self.assertTrue(mallory.is_hung_up(channels.TIMEOUT_SECONDS))
        # Bob's session goes on, and his own connection still counts.
        self.assertTrue(self.bob.call("/currency/get").ok)
        self.assertTrue(is_online(self.alice, self.bob))

        # Bob's client closes: he is offline at once, and a stranger's claim, even one that his
        # session's last request came near, neither shows him online nor hears a friend's call.
        own.close()
        time.sleep(SETTLE_SECONDS)
        self.assertFalse(is_online(self.alice, self.bob))
        eve = self.link(channels.Push(self.server))
        self.assertIn("time", eve.init(self.bob.user_id))
        time.sleep(SETTLE_SECONDS)
        self.assertFalse(is_online(self.alice, self.bob))
        self.assertFalse(invite(self.alice, self.bob, friend_room(self.alice, "111222"))["sended"])
        self.assertTrue(eve.is_hung_up(VOUCH_SECONDS + 5))

    def test_a_stranger_who_keeps_claiming_a_players_id_neither_hears_nor_displaces_him(self):
        # A claim of Bob's id every half second, each kept open, with no session or with a made-up
        # one, from before Bob signs in on: his sign-in comes near them, and his own claim after.
        strangers = []

        def claim(times):
            for number in range(times):
                stranger = self.link(channels.Push(self.server))
                stranger.init(self.bob.user_id, session=None if number % 2 else "0" * 48)
                strangers.append(stranger)
                time.sleep(CLAIM_EVERY_SECONDS)

        claim(6)
        self.assertFalse(is_online(self.alice, self.bob))
        self.assertTrue(self.bob.sign_in(name="bob").ok)
        own = self.own_client(self.bob)
        claim(4)
        self.assertTrue(is_online(self.alice, self.bob))
        room = friend_room(self.alice, "444555")
        self.assertTrue(invite(self.alice, self.bob, room)["sended"])
        heard = own.packets(SETTLE_SECONDS)
        self.assertIn(room, str([packet for packet in heard
                                 if packet["type"] == "FRIEND_BATTLE_INVITE"]))
        for stranger in strangers:
            self.assertNotIn(room, str(stranger.packets(0.1)))
            self.assertTrue(stranger.is_hung_up(channels.TIMEOUT_SECONDS))
        self.assertFalse(own.is_hung_up(SETTLE_SECONDS))
        self.assertTrue(is_online(self.alice, self.bob))

    def test_a_second_sign_in_moves_presence_to_the_new_client(self):
        old = self.own_client(self.bob)
        self.assertTrue(self.bob.sign_in(name="bob").ok)
        # The old client hears that its session has ended, and is then hung up on: whoever holds
        # the old session hears nothing more of the player's.
        self.assertEqual(old.packet()["type"], "SESSION")
        self.assertTrue(old.is_hung_up(SETTLE_SECONDS))
        self.own_client(self.bob)
        self.assertTrue(is_online(self.alice, self.bob))


class InvitationRooms(FreshServer):

    def test_an_invitation_leads_only_into_the_inviters_room(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        carol = self.server.player(name="carol")
        dave = self.server.player(name="dave")
        befriend(alice, bob)
        room = friend_room(alice, "765432")
        host = channels.Rooms(self.server, alice)
        self.assertEqual(host.create(room + "_hostile")[0], channels.ROOMS_JOINED)
        self.assertTrue(invite(alice, bob, room).ok)
        # Alice leaves before the battle, which ends her room; Carol makes one of its name.
        host.close()
        time.sleep(ROOM_GONE_SECONDS)
        self.assertEqual(self.link(channels.Rooms(self.server, carol)).create(
            room + "_hostile")[0], channels.ROOMS_JOINED)
        for player in (bob, dave):
            kind, refusal = self.link(channels.Rooms(self.server, player)).join(
                room + "_hostile")
            self.assertEqual((kind, refusal[1]), (channels.ROOMS_REFUSED, channels.NO_SUCH_ROOM))

    def test_connecting_again_does_not_start_the_guesses_afresh(self):
        alice = self.server.player(name="alice")
        carol = self.server.player(name="carol")
        host = self.link(channels.Rooms(self.server, alice))
        self.assertEqual(host.create("pvp0000042_hostile")[0], channels.ROOMS_JOINED)
        for guess in range(JOINS_BY_NAME):
            guesser = self.link(channels.Rooms(self.server, carol))
            self.assertEqual(guesser.join(f"pvp000000{guess}_hostile")[0],
                             channels.ROOMS_REFUSED)
            guesser.close()
        guesser = self.link(channels.Rooms(self.server, carol))
        self.assertEqual(guesser.join("pvp0000042_hostile")[0], channels.ROOMS_REFUSED)
        time.sleep(JOIN_WINDOW_SECONDS + 1)
        self.assertEqual(guesser.join("pvp0000042_hostile")[0], channels.ROOMS_JOINED)


if __name__ == "__main__":
    rest.main()
