"""Who a peer of the push channel and the rooms service is: the push channel's INIT proves nothing,
so presence follows the REST session and claims that none bears out go, and an invitation's room
lets in only the invited friend."""

import time
import unittest

import channels
import rest

# How near to a claim on the push channel a request of the player's session must come.
VOUCH_SECONDS = 30
# The most peers that the push channel holds at once.
MAX_PEERS = 256
# Joins by name that one connection may try in a window of the rooms service.
JOINS_BY_NAME, JOIN_WINDOW_SECONDS = 5, 10


def befriend(one, other):
    assert one.call("/friends/invite", friendId=other.user_id).ok
    assert other.call("/friends/acceptInvite", friendId=one.user_id).ok


def is_online(player, friend):
    answer = player.call("/friends/getFriends")
    return any(entry["userId"] == friend.user_id and entry["online"]
               for entry in answer["friends"])


class Channels(unittest.TestCase):
    def setUp(self):
        self.server = rest.server().__enter__()

    def tearDown(self):
        self.server.__exit__()

    def link(self, link):
        self.addCleanup(link.close)
        return link

    def test_a_claim_that_no_session_bears_out_shows_nobody_online(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        befriend(alice, bob)
        # Bob's session has said nothing for a while; a stranger claims his id.
        time.sleep(VOUCH_SECONDS + 2)
        mallory = self.link(channels.Push(self.server))
        self.assertIn("time", mallory.init(bob.user_id))
        time.sleep(1)
        self.assertFalse(is_online(alice, bob))
        invitation = alice.call("/friends/battleInvite", friendId=bob.user_id, roomId="pvp1234567",
                                name="alice", serverRegion="local", battleType="PVP")
        self.assertFalse(invitation["sended"])
        # Bob's own client claims his id and his session goes on at once.
        own = self.link(channels.Push(self.server))
        own.init(bob.user_id)
        self.assertTrue(bob.call("/currency/get").ok)
        time.sleep(1)
        self.assertTrue(is_online(alice, bob))

    def test_claims_that_no_session_bears_out_cannot_keep_the_push_channel_full(self):
        alice = self.server.player(name="alice")
        strangers = [self.link(channels.Push(self.server)) for _ in range(MAX_PEERS)]
        for number, stranger in enumerate(strangers):
            self.assertIn("time", stranger.init(f"stranger{number}"))
        # Full: Alice's own client is turned away for now.
        self.assertTrue(self.link(channels.Push(self.server)).is_hung_up(channels.TIMEOUT_SECONDS))
        for stranger in strangers:
            self.assertTrue(stranger.is_hung_up(VOUCH_SECONDS + 5))
        # Now her claim is answered, her session bears it out, and it stays while she idles.
        own = self.link(channels.Push(self.server))
        self.assertIn("time", own.init(alice.user_id))
        self.assertTrue(alice.call("/currency/get").ok)
        self.assertFalse(own.is_hung_up(VOUCH_SECONDS + 5))

    def test_an_invitations_room_takes_only_the_invited_friend(self):
        alice = self.server.player(name="alice")
        bob = self.server.player(name="bob")
        carol = self.server.player(name="carol")
        befriend(alice, bob)
        host = self.link(channels.Rooms(self.server, alice))
        self.assertEqual(host.create("pvp7654321_hostile")[0], channels.ROOMS_JOINED)
        self.assertTrue(alice.call("/friends/battleInvite", friendId=bob.user_id,
                                   roomId="pvp7654321", name="alice", serverRegion="local",
                                   battleType="PVP").ok)
        # Carol has heard the room's name, as anybody who claims Bob's id on the push channel does.
        kind, refusal = self.link(channels.Rooms(self.server, carol)).join("pvp7654321_hostile")
        self.assertEqual((kind, refusal[1]), (channels.ROOMS_REFUSED, channels.NO_SUCH_ROOM))
        self.assertEqual(self.link(channels.Rooms(self.server, bob)).join("pvp7654321_hostile")[0],
                         channels.ROOMS_JOINED)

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


if __name__ == "__main__":
    rest.main()
