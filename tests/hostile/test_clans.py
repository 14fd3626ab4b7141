"""A clan's description, which every player who looks at the clan downloads, is held to what the
clan's form lets a member type, on founding and on every edit."""

import rest

VERSION = "1.0.0"
# What the description field of the clan's form takes, in characters.
LONGEST_DESCRIPTION = 120
# A character of two bytes, so that the bound is seen to count characters.
WIDE = "é"


def leaves(quest):
    children = quest.get("children") or []
    if not children:
        yield quest
    for child in children:
        yield from leaves(child)


class ClanDescription(rest.ServerCase):
    def setUp(self):
        self.player = self.server.player()
        self.clan = self.library["clan"]
        price = self.clan["priceCreate"]
        # The founding's price, from the achievements, which give their rewards once.
        quests = self.library["quests"]
        root = next(quest for quest in quests["quests"]
                    if quest["id"] == quests["achievementsGroupId"])
        for quest in leaves(root):
            if self.player.balance(price["type"].lower()) >= price["value"]:
                break
            reward = quest["rewards"][0]
            if reward["type"] == price["type"]:
                self.player.call("/currency/add", version=VERSION, currency=reward, test=False,
                                 source=f"Quest {quest['id']}")
        self.assertGreaterEqual(self.player.balance(price["type"].lower()), price["value"])

    def settings(self, description, name="Hostile Guild"):
        emblem = {"back": self.clan["emblemBackElements"][0]["id"],
                  "middle": self.clan["emblemMiddleElements"][0]["id"],
                  "front": self.clan["emblemFrontElements"][0]["id"]}
        return dict(version=VERSION, name=name, description=description, emblem=emblem,
                    languages=[1], minPoints=0, closed=False)

    def own_clan(self):
        answer = self.player.call("/clan/getMyClanFullInfo")
        self.assertTrue(answer.ok, answer)
        return answer["clanFullInfo"]["info"] if answer["clanId"] else None

    def test_a_description_beyond_the_form_is_refused_on_founding_and_on_edits(self):
        fits, beyond = WIDE * LONGEST_DESCRIPTION, WIDE * (LONGEST_DESCRIPTION + 1)
        gold = self.player.balance("gold")
        refused = self.player.call("/clan/create", **self.settings(beyond))
        self.assertEqual(refused.status, 400, refused)
        self.assertIsNone(self.own_clan())
        self.assertEqual(self.player.balance("gold"), gold)

        created = self.player.call("/clan/create", **self.settings(fits))
        self.assertTrue(created.ok and created["created"], created)
        self.assertEqual(self.own_clan()["description"], fits)

        def edit(description):
            return self.player.call("/clan/setSettings", clanId=created["clanId"],
                                    nameChange=False, **self.settings(description))

        self.assertEqual(edit(beyond + "x" * 10**5).status, 400)
        self.assertEqual(edit(beyond).status, 400)
        self.assertEqual(self.own_clan()["description"], fits)
        shorter = "x" * LONGEST_DESCRIPTION
        self.assertTrue(edit(shorter).ok)
        self.assertEqual(self.own_clan()["description"], shorter)


if __name__ == "__main__":
    rest.main()
