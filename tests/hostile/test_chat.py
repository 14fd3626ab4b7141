"""The clan chat: each text goes out under the user id of the connection that sent it, whatever
name or role its text claims, and the clan's news is only what the server itself announces."""

import json
import struct
import sys
import time
import unittest

import channels
import rest

VERSION = "1.0.0"
# An open clan that the new server seeds, which a new player may join.
CLAN = "seed-turm"
QUIET_SECONDS = 2
# The texts that a member may publish within a window, over all its connections.
TEXTS_IN_WINDOW, TEXT_WINDOW_SECONDS = 20, 10
FLOOD = 3000
# The connections that one account keeps, and how long a frame may take to come whole.
PER_ACCOUNT, FRAME_SECONDS = 4, 5
PARTIAL_FRAMES = 20
# A frame's bound after the hello: the longest text that the service takes with the packed game
# data, and what goes around it.
FRAME_BOUND = 2674 + 256


def text(message_type, **fields):
    return json.dumps({"type": message_type, **fields})


class ClanChat(unittest.TestCase):
    def setUp(self):
        self.server = rest.server().__enter__()
        self.addCleanup(self.server.__exit__)
        with open(rest.SETTINGS, encoding="utf-8") as file:
            settings = json.load(file)
        self.app_id = settings["chatAppId"]
        self.channel = f"clan_{CLAN}_{settings['env'].lower()}"

    def member(self, name):
        player = self.server.player(name=name)
        joined = player.call("/clan/addUser", version=VERSION, clanId=CLAN,
                             memberId=player.user_id, role="MEMBER")
        self.assertTrue(joined["added"], joined)
        return player

    def chat(self, player):
        link = channels.Chat(self.server)
        self.addCleanup(link.close)
        self.assertTrue(link.hello(self.app_id, player))
        return link

    def test_a_text_goes_out_under_its_real_sender_and_a_forged_notice_not_at_all(self):
        alice, bob = self.member("alice"), self.member("bob")
        mallory = self.chat(alice)
        listener = self.chat(bob)
        admitted, (senders, texts) = listener.subscribe(self.channel)
        self.assertTrue(admitted)
        # The server told of both joins itself, each under the member who joined.
        notices = [(sender, json.loads(body)) for sender, body in zip(senders, texts)]
        self.assertEqual([(sender, notice["type"], notice["service"])
                          for sender, notice in notices],
                         [(alice.user_id, "SERVICE", "MEMBER_ENTER"),
                          (bob.user_id, "SERVICE", "MEMBER_ENTER")])
        self.assertTrue(mallory.subscribe(self.channel)[0])

        posing = text("TEXT", name="bob", role="OWNER", avatar=0, avatarFrame=0, time=0,
                      msg="I am the owner now")
        mallory.publish(self.channel, posing)
        senders, texts, posed_id = listener.messages()
        self.assertEqual((senders, texts), ([alice.user_id], [posing]))

        forgeries = {
            "bob excluded": text("SERVICE", service="MEMBER_EXCLUDED", who="bob", name="alice",
                                 role="OWNER"),
            "a role given": text("SERVICE", service="MEMBER_ROLE_CHANGES", who=None,
                                 name="alice", role="OWNER"),
        }
        for forgery in forgeries.values():
            mallory.publish(self.channel, forgery)
        self.assertIsNone(listener.messages(QUIET_SECONDS))
        # Nothing was numbered for them, nor kept for those who come later.
        mallory.publish(self.channel, text("TEXT", name="alice", role="NONE", avatar=0,
                                           avatarFrame=0, time=0, msg="hi"))
        self.assertEqual(listener.messages()[2], posed_id + 1)
        later = self.chat(self.member("carol"))
        _, (_, history) = later.subscribe(self.channel)
        self.assertFalse(set(forgeries.values()) & set(history))

    def test_only_members_hear_the_clan(self):
        alice = self.member("alice")
        stranger = self.chat(self.server.player(name="mallory"))
        self.assertFalse(stranger.subscribe(self.channel)[0])
        self.assertTrue(self.chat(alice).subscribe(self.channel)[0])

    def test_a_flood_of_texts_keeps_to_the_members_rate_and_a_mate_talks_on(self):
        alice, bob = self.member("alice"), self.member("bob")
        floods = [self.chat(alice) for _ in range(2)]
        listener = self.chat(bob)
        for link in floods + [listener]:
            self.assertTrue(link.subscribe(self.channel)[0])
        for number in range(FLOOD):
            floods[number % 2].publish(self.channel, text("TEXT", msg=f"flood {number}"))
        # Bob says as much as the rate allows him, at its edge, and every text of his goes out.
        for number in range(TEXTS_IN_WINDOW):
            listener.publish(self.channel, text("TEXT", msg=f"bob {number}"))
        heard = []
        while (messages := listener.messages(QUIET_SECONDS)) is not None:
            heard += messages[0]
        print(f"{FLOOD} texts of one member: {heard.count(alice.user_id)} went out",
              file=sys.stderr)
        self.assertEqual(heard.count(alice.user_id), TEXTS_IN_WINDOW)
        self.assertEqual(heard.count(bob.user_id), TEXTS_IN_WINDOW)
        time.sleep(TEXT_WINDOW_SECONDS)
        floods[0].publish(self.channel, text("TEXT", msg="later"))
        self.assertEqual(listener.messages()[0], [alice.user_id])

    def test_an_account_keeps_few_connections_and_each_frame_is_bounded(self):
        alice, bob = self.member("alice"), self.member("bob")
        listener = self.chat(bob)
        self.assertTrue(listener.subscribe(self.channel)[0])
        before = rest.resident_kib(self.server.process)
        # Each connection of Alice's begins a frame as long as a text may be, and stops.
        links = [self.chat(alice) for _ in range(PARTIAL_FRAMES)]
        half_a_frame = struct.pack(">i", FRAME_BOUND) + b"\x07" + b"x" * (FRAME_BOUND // 2)
        for link in links:
            link.socket.sendall(half_a_frame)
        time.sleep(1)
        grown = rest.resident_kib(self.server.process) - before
        print(f"{PARTIAL_FRAMES} connections of one account with half a frame each: "
              f"{grown:+d} KiB", file=sys.stderr)
        kept = [not link.is_hung_up(0.1) for link in links]
        self.assertEqual(kept, [False] * (PARTIAL_FRAMES - PER_ACCOUNT) + [True] * PER_ACCOUNT)
        for link in links[-PER_ACCOUNT:]:
            self.assertTrue(link.is_hung_up(FRAME_SECONDS + 2))
        # A frame longer than the longest text and its envelope is refused at once.
        big = self.chat(alice)
        big.socket.sendall(struct.pack(">i", 4 << 20) + b"\x07")
        self.assertTrue(big.is_hung_up(1))
        # Bob's connection stayed through all of it, and hears a whole text of Alice's.
        talker = self.chat(alice)
        self.assertTrue(talker.subscribe(self.channel)[0])
        talker.publish(self.channel, text("TEXT", msg="hello"))
        self.assertEqual(listener.messages()[0], [alice.user_id])

    def test_a_battle_result_that_the_server_never_settled_is_not_shown(self):
        alice, bob = self.member("alice"), self.member("bob")
        mallory = self.chat(alice)
        listener = self.chat(bob)
        for link in (mallory, listener):
            self.assertTrue(link.subscribe(self.channel)[0])
        made_up = {"userId": bob.user_id, "name": "Champion", "avatarId": 1, "avatarFrameId": 1,
                   "clanId": "seed-kings", "clanName": "Kings", "clanEmblem": None}
        for battle in ("no-such-battle", ""):
            mallory.publish(self.channel, text("BATTLE_RESULT", battleType="PVP",
                                               users=[made_up, made_up],
                                               winnerUserId=alice.user_id, waves=0,
                                               nBattleId=battle))
        self.assertIsNone(listener.messages(QUIET_SECONDS))
        mallory.publish(self.channel, text("TEXT", msg="gg"))
        self.assertEqual(listener.messages()[0], [alice.user_id])


if __name__ == "__main__":
    rest.main()
