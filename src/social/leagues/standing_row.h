// One player's line in a table of the leagues or the ratings: the place, the player's looks and
// name, and what the table counts. The player's own line stands out.
#pragma once

#include "engine/scene/behaviour.h"

namespace qx {

class Image;
class Label;
struct Contexts;

struct StandingLine {
  int place = 0;  // 0: not listed
  std::string_view userId;
  std::string_view name;
  int avatar = 0;
  int avatarFrame = 0;
  std::string value;
};

class StandingRow : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  void Init(Contexts& contexts, const StandingLine& line);
  // The league icon, or none.
  void ShowLeague(int league);

  // Shows the medal of a place among the first three, and hides the others.
  static void ShowMedal(int place, Node* first, Node* second, Node* third);

 private:
  Handle<Label> _placeText, _nameText, _valueText;
  // The medals of the first places, under the place.
  OptionalHandle<Node> _firstPlace, _secondPlace, _thirdPlace;
  Handle<Image> _avatarImage, _avatarFrameImage;
  OptionalHandle<Image> _leagueIcon;
  OptionalHandle<Node> _ownGlow;
};

}  // namespace qx
