// One stat row of the tower and defender info popups: the stat's name and its value at a level,
// and, while the player holds a preview button or has the pieces for the next level, the
// difference that the next level, a grade or the next tier makes.
#pragma once

#include <string>

#include "engine/math/vector.h"
#include "engine/scene/behaviour.h"

namespace qx {

class Image;
class Label;
struct Contexts;
struct LibDefender;
struct LibStat;
struct LibTower;

// What a row compares its value with.
enum class StatCompare { NONE, LEVEL, GRADE, TIER };

// A stat as a row shows it.
struct StatRowText {
  std::string text;
  StatCompare compare = StatCompare::NONE;
  bool changed = false;  // the compared value differs
};

// A stat that the popups list, with the text of its name.
struct ShownStat {
  std::string name;
  Ref<LibStat> stat;
};

// The shown stats of a tower: attack, attack delay, crit chance, then those of its effects.
List<ShownStat> ShownTowerStats(const LibTower& tower);
// The shown stats of a defender: health, speed, cooldown and skill.
List<ShownStat> ShownDefenderStats(const LibDefender& defender);

// The value and the difference as "12 <color=#00FF00> +3</color>". The grade comes first, then
// the next level, then the next tier. Towers grow by grade and tier, defenders by level alone.
StatRowText CompareStat(const LibStat& stat, bool tower, int startLevel, int level, bool nextLevel,
                        int grade, bool nextTier);
// `value` on its own, or with the difference to `compared` in `color` ("#00FF00").
std::string StatText(const LibStat& stat, float value, float compared, std::string_view color);

class StatParameterItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;

  // `tower` chooses the formula: the tower's, or the defender's, which knows only the level.
  void Init(std::string text, bool tower);
  // A row of text, such as the damage type.
  void Refresh(std::string_view value, std::string_view iconStr);
  void Refresh(const LibStat& stat, int startLevel, int level, bool nextLevel, int grade,
               bool nextTier);

  // Whether the last refresh showed a difference.
  bool Change() const { return _change; }
  const std::string& valueText() const;

 private:
  void ShowMode(StatCompare compare);

  Handle<Label> _nameText, _valueText;
  Handle<Node> _defBackground, _levelBackground, _gradeBackground, _tierBackground;
  Color _defColor = Color::White(), _levelColor = Color::White(), _gradeColor = Color::White(),
        _tierColor = Color::White();
  Handle<Image> _icon;
  bool _tower = true;
  bool _change = false;
};

}  // namespace qx
