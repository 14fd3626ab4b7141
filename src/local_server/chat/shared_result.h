// Whether a battle result that a member shares in the clan chat is one that the server settled:
// the card must be the one that the server builds from its own record of the battle, shared by a
// player who fought in it. Anything else would show made-up players as a real battle.
#pragma once

#include <string>

namespace qx::local {

class Call;

namespace SharedResult {

// `text` is a BATTLE_RESULT message's JSON as the member published it.
bool IsTrue(Call& call, const std::string& sender, const std::string& text);

}  // namespace SharedResult
}  // namespace qx::local
