"""The clan chat: each text goes out under the user id of the connection that sent it, whatever
name or role its text claims, and the clan's news is only what the server itself announces."""

import json
import unittest

import channels
import rest

VERSION = "1.0.0"
# An open clan that the new server seeds, which a new player may join.
CLAN = "seed-turm"
QUIET_SECONDS = 2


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


if __name__ == "__main__":
    rest.main()
