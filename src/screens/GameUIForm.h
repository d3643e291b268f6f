#pragma once
// The main screen (form GameUI, 100), opened by the menu procedure and kept open until the game
// shuts down. This part holds the tap combat: the monster, its level, the boss clock, the
// auto-attack and the two combat toggles.
//
// Widgets:
//   txt_level          level label ("第{0}层")
//   txt_bestLevel      best-level label ("最高到{0}层")
//   img_health         health bar (fill: remaining / full health)
//   txt_health         health label ("{0}/{1}": remaining, full)
//   img_monster        monster picture ("monster/<picture number>")
//   btn_Attack         the monster's tap target: Attack(1)
//   txt_boss           boss label, shown during a boss fight
//   txt_bossTime       boss countdown, whole seconds rounded up
//   btn_OpenBoss       boss challenge toggle; its label "开" / "关"
//   btn_OpenAutoAttack auto-attack toggle; its label "开" / "关"
//   txt_gold           gold (ZF points)
#include <any>

#include "platform/DelayedCall.h"
#include "platform/UIForm.h"

namespace idletree {

class BigDouble;
class Button;
class Image;
class Text;

class GameUIForm : public UIFormLogic {
public:
    GameUIForm();
    ~GameUIForm() override;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // One attack: spends every energy point, times mutile, on the monster. Ignored while an
    // attack or a kill is being resolved.
    void Attack(float mutile);
    // Builds the current monster from the level and its place in the level (and takes the
    // level up after a boss).
    void InitLevelMonster();
    // "ResetLevel": back to the first monster of level 1; the best level stays.
    void ResetLevel();
    void OpenBoss();
    void OpenAutoAttack();

    bool isAttack = false;
    float attactTime = 1.0f;
    float bossTime = 10.0f;

private:
    // Runs 0.1 s after a killing attack: pays the gold and brings on the next monster.
    void MonsterDeath();

    void ShowHealth(const BigDouble& remaining, const BigDouble& full);
    void ShowLevels();
    void ShowGold();
    void ShowBoss(bool visible);
    void ShowToggles();

    Text* txt_level = nullptr;
    Text* txt_bestLevel = nullptr;
    Image* img_health = nullptr;
    Text* txt_health = nullptr;
    Image* img_monster = nullptr;
    Button* btn_Attack = nullptr;
    Text* txt_boss = nullptr;
    Text* txt_bossTime = nullptr;
    Button* btn_OpenBoss = nullptr;
    Button* btn_OpenAutoAttack = nullptr;
    Text* txt_gold = nullptr;

    // The scheduled death step, 0 when none is pending.
    DelayedCallId m_deathCall = 0;
};

}  // namespace idletree
