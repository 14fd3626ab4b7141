// How the rules ask for something to be shown or heard: each request is an entity that lives until
// the end of the frame. Effects and sounds are known by the `StringHash` of their template's name.
#pragma once

#include "battle/core/rules.h"
#include "engine/text/string_hash.h"

namespace qx {

// The effects that the rules name themselves; the game data names the others.
namespace EffectHashes {
inline constexpr int TextEffect = StringHash("TextEffect");
inline constexpr int InstaKill = StringHash("InstaKill");
inline constexpr int SmokePuff = StringHash("SmokePuff");
inline constexpr int SkullAddEffect = StringHash("SkullAddEffect");
inline constexpr int WormHole = StringHash("WormHole");
inline constexpr int CryoGunSkill = StringHash("CryoGunSkill");
inline constexpr int SounderSkillFX = StringHash("SounderSkillFX_v2");
inline constexpr int RingSkillEnter = StringHash("RingSkill_Enter");
inline constexpr int RingSkillExit = StringHash("RingSkill_Exit");
inline constexpr int RingSkillOnUnit = StringHash("RingSkill_OnUnit");
inline constexpr int VpAddEffect = StringHash("VpAddEffect");
inline constexpr int BugAttackEffect = StringHash("BugAttackEffect");
inline constexpr int BugTierUpEffect = StringHash("BugTierUpEffect");
inline constexpr int BugTierDownEffect = StringHash("BugTierDownEffect");
inline constexpr int DruidFxOnUnit = StringHash("DruidFxOnUnit");
inline constexpr int CommandPost = StringHash("CommandPost_Aim");
inline constexpr int CommandPostRocketAttack = StringHash("CommandPost_RocketAttack");
inline constexpr int PowerUpSword = StringHash("PowerUpSword");
inline constexpr int CrackOnUnitMergeFromEnemyToPlayer =
    StringHash("CrackOnUnitMerge_FromEnemyToPlayer");
inline constexpr int CrackOnUnitMergeFromPlayerToEnemy =
    StringHash("CrackOnUnitMerge_FromPlayerToEnemy");
inline constexpr int GlitchModeEffect = StringHash("GlitchEffect");
inline constexpr int gradeUp = StringHash("Lvl_Upgrade");
inline constexpr int gradeDown = StringHash("Lvl_Downgrade");
inline constexpr int AncientWave = StringHash("PunchTimedEffect");
inline constexpr int TransitionEffect = StringHash("TransitionEffect");
inline constexpr int FactoryDroneTierUp = StringHash("FactoryDroneTierUp");
inline constexpr int StarAddEffect = StringHash("StarAddEffect");
inline constexpr int CronosProjectile = StringHash("CronosProjectile");
inline constexpr int CronosUnitUpgrade = StringHash("CronosUnitUpgrade");
inline constexpr int OnCronosDisappear = StringHash("OnCronosDisappear");
// Makes an effect entity, but names no template.
inline constexpr int kUnseen = -1;
}  // namespace EffectHashes

namespace EffectExtension {

// Shown at `pos` on the view of the entity with the `Id` `target`, or on the board for `kNoId`.
// Null for the effect 0.
GameEntity* CreateEffect(Contexts& contexts, int effect, int target, Vec2 pos,
                         Color color = Color::White());
// On the board, where an entity stands.
inline GameEntity* ShowAt(Contexts& contexts, int effect, const GameEntity& entity) {
  return CreateEffect(contexts, effect, kNoId, entity.position().value);
}
// As `CreateEffect`, turning with the target.
GameEntity* CreateEffectWithRotationLinked(Contexts& contexts, int effect, int target, Vec2 pos,
                                           Color color = Color::White());

}  // namespace EffectExtension

namespace SoundExtension {

GameEntity& PlaySound(Contexts& contexts, int sound);
GameEntity& PlaySound(Contexts& contexts, std::string_view sound);

}  // namespace SoundExtension
}  // namespace qx
