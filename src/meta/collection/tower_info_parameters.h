// The tables of the tower info popup: one row per tier with the stats at that tier, and the growth
// table, whose columns show how a stat grows with the tier and with the grade. The collections
// menu uses the growth columns too.
#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"

namespace qx {

class Button;
class Image;
class Label;
class LocalizationText;
struct Contexts;
struct LibStat;
struct LibTower;

// One stat of a tier row.
class TowerLevelParameter : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(std::string_view text, const LibStat& stat, int startLevel, int level, int grade,
            int tier);

 private:
  Handle<Label> _nameText, _valueText;
};

// A row of the per-tier table: the tier and the shown stats there.
class TowerLevelItem : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(const LibTower& tower, int level, int grade, int tier);

 private:
  void CreateParameter(std::string_view text, const LibStat& stat, int startLevel, int level,
                       int grade, int tier);

  Handle<LocalizationText> _levelText;
  Prefab<TowerLevelParameter> _parameterPrefab;
  Handle<Node> _parametersTransform;
  Handle<Image> _icon;
  List<Handle<Node>> _tiers;
};

// A cell of a growth column: the stat at one grade or tier, empty where it does not differ from
// the plain value.
class TowerInfoParameterPanel : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(const LibStat& stat, int startLevel, int level, int grade, int tier);
  const std::string& GetTextValue() const;

 private:
  OptionalHandle<LocalizationText> _titleText;
  Handle<Label> _valueText;
};

// A growth column: one stat by grade (1 to 4) or by tier (1 to 6). Its button tells what the stat
// is.
class ColumnScript : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  // Whether the first two cells differ, which is kept as `filled`. Without
  // `customLocalisationName` the bubble names the stat by its own text.
  bool Init(Contexts& contexts, const LibStat& stat, int startLevel, int level, bool isGrade,
            std::string customLocalisationName);

  bool filled = false;

 protected:
  void OnCreate() override;

 private:
  List<Handle<TowerInfoParameterPanel>> _infoPanels;
  Handle<Image> _iconStat;
  Handle<Button> _popupButton;
  Contexts* _contexts = nullptr;
  Action _action;
};

// The growth table: the first column shows the first stat that grows with the tier, the others
// each stat that grows with the grade.
class FillCullomnTowerInfo : public Behaviour {
 public:
  void BindFields(FieldBinder& fields) override;
  void Init(Contexts& contexts, const LibTower& tower, int level);

 private:
  void FillAndCheck(Contexts& contexts, const LibTower& tower, int level, const Ref<LibStat>& stat,
                    bool attackDelay, const std::string& name);

  Handle<ColumnScript> _firstColumn;
  Prefab<ColumnScript> _columnPrefab;
  Template _separatorPrefab;
  Handle<Node> _columnsRect, _firstText, _secondPanel, _secondText;
  List<Handle<Node>> _columns = List<Handle<Node>>::Empty();
};

}  // namespace qx
