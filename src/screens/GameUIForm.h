#pragma once
// The main screen (form GameUI, 100), opened by the menu procedure and kept open until the game
// shuts down: the tap combat (the monster, its level, the boss clock, the auto-attack and the two
// combat toggles), the energy points, income, gold and diamonds, the badges of the six timed
// boosts, the sign-in, diamond-ad, ad-box and settings buttons, and leaving and returning to the
// app.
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
//   txt_number         energy points
//   txt_pointGen       energy points per second
//   txt_diamond        diamonds
//   img_adDouble  txt_adDoubleTime     double gain badge and its countdown ("{0}:{1}:{2}")
//   img_adAutoZF  txt_adAutoZFTime     ZF automation
//   img_adAutoEM  txt_adAutoEMTime     EM automation
//   img_adAutoEMUpg txt_adAutoEMUpgTime EM upgrade automation
//   img_adAutoJX  txt_adAutoJXTime     JX automation
//   img_adAutoSP  txt_adAutoSPTime     SP automation
//   btn_OpenSetting    opens the settings (209)
//   btn_OpenStats      "统计": opens the statistics (214), which chart this screen's samples
//   btn_OpenQiandaoUi  opens the daily sign-in (202); shown while a sign-in is due
//   btn_AdDiamond      a rewarded video for diamonds; not interactable after 20 a day
//   btn_AdBox          the drifting ad box; opens its offer (206)
// Panels: PopNumber (the floating "+N" labels, see PopNumberComponent); GadUI, CWUIForm and
// DuBoUIForm (the side lists of ZF skills, JX skills and JX milestones); GuYongComponent (the
// hirelings).
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/DelayedCall.h"
#include "platform/Tween.h"
#include "platform/UIForm.h"
#include "screens/NumberLabel.h"
#include "screens/StatsSampler.h"

namespace idletree {

class BigDouble;
class Button;
class GlobalCtr;
class PermanentMgr;
class Image;
class Text;

class PopNumberComponent;

class GameUIForm : public UIFormLogic {
public:
    GameUIForm();
    ~GameUIForm() override;

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void UpdatePanels(float elapseSeconds, float realElapseSeconds) override;

    // One attack: spends every energy point, times mutile, on the monster. Ignored while an
    // attack or a kill is being resolved.
    void Attack(float mutile);
    // Builds the current monster from the level and its place in the level (and takes the
    // level up after a boss).
    void InitLevelMonster();
    // "ResetLevel": back to the first monster of level 1; the best level stays.
    void ResetLevel();
    // "BeforeReset": a kill still waiting for its death step is paid now.
    void SettlePendingKill();
    void OpenBoss();
    void OpenAutoAttack();

    // "MoneyChange": the energy points and the income.
    void MoneyChange();
    // "DiamondChange".
    void DiamondChange();
    // The daily refresh at midnight (a timestamp): a new sign-in is due and the daily ad counters
    // start again.
    void QiandaoRefresh(std::int64_t refreshTime);
    void QiandoRefreshCD(std::int64_t remainingMs);
    // "QiandaoRefresh": today's sign-in was claimed.
    void QiandaoTimeChange();
    // The six boost events: seconds added to the boost's countdown.
    void AdDoubleRefresh(float seconds);
    void AdAutoMateZFRefresh(float seconds);
    void AdAutoMate_EMRefresh(float seconds);
    void AdAutoMate_EMUpgRefresh(float seconds);
    void AdAutoMate_JXRefresh(float seconds);
    void AdAutoMate_SPRefresh(float seconds);

    void OpenSetting();
    void OpenStats();
    // The last hour of energy points and gold and the session's play time, fed every frame.
    const StatsSampler& Stats() const { return m_stats; }
    void OpenQiandaoUi();
    // A rewarded video paying Ad_diamondCount × 100 diamonds, at most 20 a day.
    void AdDiamond();
    // The ad box was pressed.
    void AdBox();
    // The ad box drifts across the screen for 10 s.
    void ShowAdBox();

    // The app lost or regained focus.
    void OnApplicationFocus(bool hasFocus);
    // The offline earnings check: after two minutes or more away with a positive output, the
    // offline popup (204) offers the gold of that time.
    void CalOfflineGain();
    // Brings a boost's stored end time to what its counter leaves from `now` when it lies more
    // than slackMs beyond that; a boost that has run out is brought to now.
    void BringBoostEndToCounter(int boost, std::int64_t now, std::int64_t slackMs);
    // Tells the player of save files the start found damaged (a notice dialog), once.
    void ShowLoadNotices();

    // Plain copies of the label template at the pointer: no text, no motion, no pool.
    void PopNumber();
    void PopNumberRandomPos();
    PopNumberComponent* PopNumbers() const { return m_popNumber; }

    bool isAttack = false;
    float attactTime = 1.0f;
    float bossTime = 10.0f;

    float adDoubleRemainTImer = 0.0f;
    float adAutoZFRemainTImer = 0.0f;
    float adAutoEMRemainTImer = 0.0f;
    float adAutoEMUpgRemainTImer = 0.0f;
    float adAutoJXRemainTImer = 0.0f;
    float adAutoSPRemainTImer = 0.0f;
    float boxTimer = 25.0f;
    // Real seconds towards the next note that the game is still being played (see OnUpdate).
    float m_seenTimer = 0.0f;

    // Where the ad box starts and ends its drift (design units).
    static constexpr UIVec2 AdBoxStart{1080.0f, 620.0f};
    static constexpr UIVec2 AdBoxEnd{-200.0f, 620.0f};

private:
    // Runs 0.1 s after a killing attack: pays the gold and brings on the next monster.
    void MonsterDeath();

    void ShowHealth(const BigDouble& remaining, const BigDouble& full);
    void ShowLevels();
    void ShowGold();
    void ShowBoss(bool visible);
    // The boss countdown in whole seconds rounded up.
    void ShowBossTime();
    void ShowToggles();

    struct Boost {
        Image* badge = nullptr;
        Text* countdown = nullptr;
        float* remain = nullptr;
        bool running = false;  // as last set: a start or an end changes the rates
        // The counter's own time in double: a float loses a good part of each 1/60 s step once
        // it holds hours (a day's boost would end tens of minutes off). `shown` is what was last
        // written to *remain; any other value there was set from outside and is taken over.
        double exact = 0.0;
        float shown = 0.0f;
    };
    // The six boosts in table order.
    enum BoostIndex { kDouble, kAutoZF, kAutoEM, kAutoEMUpg, kAutoJX, kAutoSP, kBoostCount };
    std::int64_t BoostEndTime(int boost) const;
    // What a boost has left at `now` by its end time, in milliseconds (0 or less: over).
    std::int64_t BoostLeftMs(int boost, std::int64_t now) const;
    void SetBoostRunning(GlobalCtr& ctr, PermanentMgr* permanent, int boost, bool running);
    void SetBoostEndTime(int boost, std::int64_t end);
    void OnBoostEvent(int boost, float seconds);
    void ShowCountdown(const Boost& boost);
    void UpdateBoosts(float dt);
    void AddBoostListeners();
    void RemoveBoostListeners();

    Text* txt_level = nullptr;
    Text* txt_bestLevel = nullptr;
    Image* img_health = nullptr;
    Text* txt_health = nullptr;
    Image* img_monster = nullptr;
    Button* btn_Attack = nullptr;
    Text* txt_boss = nullptr;
    Text* txt_bossTime = nullptr;
    // The whole seconds txt_bossTime shows.
    int m_bossTimeShown = 10;
    Button* btn_OpenBoss = nullptr;
    Button* btn_OpenAutoAttack = nullptr;
    Text* txt_gold = nullptr;
    Text* txt_number = nullptr;
    Text* txt_pointGen = nullptr;
    Text* txt_diamond = nullptr;
    // The amounts change far less often than they are shown: format them only on a change.
    NumberLabel m_goldLabel;
    std::uint64_t m_healthNotation = 0;  // the screen notation the health text was formatted in
    NumberLabel m_numberLabel;
    NumberLabel m_pointGenLabel;
    NumberLabel m_diamondLabel;
    Button* btn_OpenSetting = nullptr;
    Button* btn_OpenStats = nullptr;
    Button* btn_OpenQiandaoUi = nullptr;
    Button* btn_AdDiamond = nullptr;
    Button* btn_AdBox = nullptr;
    std::array<Boost, kBoostCount> m_boosts{};
    PopNumberComponent* m_popNumber = nullptr;
    int m_popCopies = 0;

    StatsSampler m_stats;
    // The change count the side panels last showed (0: not yet shown).
    std::uint64_t m_panelsShownAt = 0;

    int m_focusListener = 0;
    bool m_opened = false;
    TweenId m_adBoxTween = 0;
    // Lets a reward that arrives after the form has gone find out that it has.
    std::shared_ptr<GameUIForm*> m_self;

    // The scheduled death step, 0 when none is pending.
    DelayedCallId m_deathCall = 0;
};

}  // namespace idletree
