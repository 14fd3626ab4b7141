"""Sign-in and sessions: a new account's name obeys the rule of a name change, and a request counts
only with the newest session of the user that it names."""

import rest


class Sessions(rest.ServerCase):
    def test_a_sign_in_name_obeys_the_rule_of_a_name_change(self):
        for name in ("", "two words", "A" * 17, "<script>", "Zo\u00eb", "x" * 10000):
            with self.subTest(name[:20]):
                self.assertEqual(self.server.player(name=name).name, "player")
                self.assertFalse(self.server.player().call("/account/changeName", version="1.0.0",
                                                           name=name)["change"])
        self.assertEqual(self.server.player(name="Birch42").name, "Birch42")

    def test_a_forged_or_borrowed_session_is_refused(self):
        mallory = self.server.player()
        alice = self.server.player()
        cases = {
            "no session": dict(session=""),
            "a made-up session": dict(session="0" * 32),
            "another player's user id": dict(user_id=alice.user_id),
            "an unknown user id": dict(user_id="nobody"),
        }
        for name, forgery in cases.items():
            with self.subTest(name):
                answer = mallory.call("/currency/get", **forgery)
                self.assertEqual(answer.status, rest.WRONG_SESSION)
        self.assertTrue(mallory.call("/currency/get").ok)

    def test_a_second_sign_in_ends_the_first_session(self):
        player = self.server.player()
        old = player.session
        self.assertTrue(player.sign_in().ok)
        self.assertNotEqual(player.session, old)
        self.assertEqual(player.call("/currency/get", session=old).status, rest.WRONG_SESSION)
        self.assertTrue(player.call("/currency/get").ok)

    def test_a_replayed_request_id_changes_nothing(self):
        player = self.server.player()
        before = player.balance("gold")
        first = player.call("/currency/get", request_id=900)
        again = player.call("/currency/get", request_id=900)
        self.assertEqual(first.body, again.body)
        # The same id for another path is no replay but a forgery.
        self.assertEqual(player.call("/currency/minus", request_id=900, version="1.0.0",
                                     currency={"type": "GOLD", "value": 1, "id": 0}).status, 400)
        self.assertEqual(player.balance("gold"), before)


if __name__ == "__main__":
    rest.main()
