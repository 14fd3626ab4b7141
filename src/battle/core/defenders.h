// The defenders of a clan-war siege as data: their stats, their bosses and the waves that they
// send.
#pragma once

#include "ecs/contexts.h"

namespace qx {

struct ClanWarDefender;
struct DefenderProfileData;
struct LibStat;

namespace DefendersExtension {

float CalcStat(int startLevel, int level, const LibStat& stat);
float GetHpModifier(const DefenderProfile& defender);
float GetSpeedModifier(const DefenderProfile& defender);
float GetCooldown(const DefenderProfile& defender);
float GetSkillValue(const DefenderProfile& defender);

// For the defender that is fought at place `orderNumber`, from 0. The health is drawn at random.
int GetBossHpValue(Contexts& contexts, const DefenderProfile& defender, int orderNumber);
int GetBossVpValue(const DefenderProfile& defender, int orderNumber);

// The defenders' waves in turn, with the health that the battle's own waves give each place.
List<Ref<LibBattleWave>> GenerateSiegeBattle(const List<Ref<DefenderProfile>>& defenders,
                                             const LibBattle& battle);

// A null list stays null. Absent entries, and of a defence line its empty places and beaten
// defenders, are left out.
List<Ref<DefenderProfile>> GetDefenders(const Contexts& contexts,
                                        const List<Ref<DefenderProfileData>>& defenders);
List<Ref<DefenderProfile>> GetDefenders(const Contexts& contexts,
                                        const List<Ref<ClanWarDefender>>& defenders);
List<Ref<DefenderProfileData>> GetDefendersData(const List<Ref<DefenderProfile>>& defenders);

}  // namespace DefendersExtension
}  // namespace qx
