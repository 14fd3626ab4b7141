"""The league table: the places that the seasons pay, and below them the asker's own, kept up to
date as the battles pay their results, never from the league that a client's battle card claims."""

import time
import unittest

import channels
import rest
from test_channels import player_info

VERSION = "1.0.0"
# The battle commands that the players send, and the service command of a surrender.
BATTLE_READY = 1
INPUT_SERVICE, SERVICE_LOOSE = 95, 7
# How long a surrender may take to be paid.
PAYMENT_SECONDS = 5
# Where a player's card in the battle's events holds its league and league points.
LEAGUE, LEAGUE_POINTS = 16, 17
# Rank points above the leagues' rank, so that a defeat keeps the players in the table.
POINTS_TO_SPARE = 100
# League points in the first league: the asker below everybody, everybody else, the opponent.
ASKER_POINTS, OTHERS_POINTS, OPPONENT_POINTS = 1, 30, 60


class LeagueTable(unittest.TestCase):
    def setUp(self):
        self.server = rest.server(crowd=True).__enter__()
        self.addCleanup(self.server.__exit__)
        first = self.server.player(name="first")
        self.library = first.call("/configs/get").body
        leagues = self.library["leagues"]
        self.length = max(band["toPlace"] for band in
                          leagues["seasonRewards"] + leagues["grandSeasonRewards"])
        # Two more players than the table shows: the asker and its opponent.
        self.players = [first] + [self.server.player(name=f"p{number:03}",
                                                     source=rest.crowd_address(number))
                                  for number in range(1, self.length + 2)]
        self.asker, self.opponent = self.players[-1], self.players[-2]
        points = {player.user_id: OTHERS_POINTS for player in self.players}
        points.update({self.asker.user_id: ASKER_POINTS, self.opponent.user_id: OPPONENT_POINTS})
        rank = leagues["unlockRank"]
        rank_points = self.library["pvp"]["rankRatings"][rank - 1] + POINTS_TO_SPARE

        def in_the_leagues(user_id, state):
            state["pvp"].update(rank=rank, bestRank=rank, points=rank_points)
            state["leagues"]["points"] = points[user_id]

        # A stand-in for the league battles that these players have played.
        self.server.restart_with(in_the_leagues)
        for player in self.players:
            self.assertTrue(player.values().ok)

    def table(self, player):
        answer = player.call("/leagues/leaderboardGet")
        self.assertTrue(answer.ok, answer)
        return [(row["place"], row["info"]["userId"], row["league"], row["points"])
                for row in answer["users"]]

    def play_league_battle(self, winner, loser, claimed_league, claimed_points):
        """The loser gives up a league battle, in which the winner's card claims a league."""
        battle = self.library["leagues"]["battleId"]
        board = self.library["boards"][0]["id"]
        host = channels.Rooms(self.server, winner)
        self.addCleanup(host.close)
        guest = channels.Rooms(self.server, loser)
        self.addCleanup(guest.close)
        self.assertEqual(host.create("pvp8642097_hostile", battle=battle)[0],
                         channels.ROOMS_JOINED)
        self.assertEqual(guest.join("pvp8642097_hostile")[0], channels.ROOMS_JOINED)
        host.event(channels.ROOM_INIT, "dev", False, True, battle, False, 0, False, False,
                   "hostile", 0)
        card = player_info(board, winner)
        card[LEAGUE], card[LEAGUE_POINTS] = claimed_league, claimed_points
        host.event(channels.PLAYER_INFO, *card)
        guest.event(channels.PLAYER_INFO, *player_info(board, loser))
        for link in (host, guest):
            link.event(channels.BATTLE_COMMAND, channels.BATTLE_COMMAND_START)
        self.assertIn(channels.BATTLE_START, [code for code, _ in host.packets(2)])
        for link in (host, guest):
            link.event(channels.BATTLE_COMMAND, BATTLE_READY)
        host.packets(1)
        before = self.league_points(winner)
        guest.event(INPUT_SERVICE, SERVICE_LOOSE, b"")
        # The result is paid as the battle ends; the rooms service and REST are served apart.
        deadline = time.monotonic() + PAYMENT_SECONDS
        while self.league_points(winner) == before:
            self.assertLess(time.monotonic(), deadline, "the battle paid no result")
            time.sleep(0.1)

    def league_points(self, player):
        return player.call("/account/getSave", version=VERSION)["leagues"]["points"]

    def test_the_table_shows_the_paid_places_and_follows_the_results(self):
        # The asker, at the last place, comes after the places that the seasons pay.
        table = self.table(self.asker)
        self.assertEqual(len(table), self.length + 1)
        self.assertEqual([place for place, *_ in table],
                         list(range(1, self.length + 1)) + [len(self.players)])
        self.assertEqual(table[-1], (len(self.players), self.asker.user_id, 1, ASKER_POINTS))
        self.assertEqual(table[0], (1, self.opponent.user_id, 1, OPPONENT_POINTS))
        # A player inside the paid places sees those alone.
        self.assertEqual(self.table(self.opponent), table[:-1])

        first_league = self.library["leagues"]["leagues"][0]
        self.play_league_battle(self.asker, self.opponent, claimed_league=len(
            self.library["leagues"]["leagues"]), claimed_points=10**6)
        won = ASKER_POINTS + first_league["winPoints"]
        lost = OPPONENT_POINTS - first_league["loosePoints"]
        self.assertGreater(lost, won)
        self.assertGreater(won, OTHERS_POINTS)
        # The result moves both at once, whatever the winner's card said.
        table = self.table(self.asker)
        self.assertEqual(len(table), self.length)
        self.assertEqual(table[:2], [(1, self.opponent.user_id, 1, lost),
                                     (2, self.asker.user_id, 1, won)])
        self.assertEqual(self.table(self.players[0])[:2], table[:2])

if __name__ == "__main__":
    rest.main()
