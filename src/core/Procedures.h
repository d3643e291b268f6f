#pragma once
// The start-up chain: launch → splash → preload → scene change → menu.
#include <map>
#include <string>

#include "platform/Procedure.h"

namespace idletree {

// Language, sound settings and the ad SDK's start-up; hands over to the splash on its first
// update.
class ProcedureLaunch : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;

    // The resource variant chosen from the language ("zh-cn", "zh-tw", "en-us", "ko-kr").
    const std::string& Variant() const { return m_variant; }

private:
    std::string m_variant;
};

// Picks how resources are prepared. Assets are loose files read in place, as in an editor build.
class ProcedureSplash : public ProcedureBase {
public:
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
};

// Loads the configuration, the eight data tables, the dictionary and the font, then the saved
// game. A failed load is logged and never completes, so the game stays here.
class ProcedurePreload : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    // Pending loads by asset name: true once done.
    const std::map<std::string, bool>& LoadedFlag() const { return m_LoadedFlag; }

private:
    std::map<std::string, bool> m_LoadedFlag;
};

// Unloads the scenes, stops sounds, loads the next scene and enters the menu once it has loaded.
class ProcedureChangeScene : public ProcedureBase {
public:
    static constexpr int MenuSceneId = 1;

    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;

private:
    bool m_ChangeToMenu = false;
    bool m_IsChangeSceneComplete = false;
    std::string m_sceneAsset;
};

}  // namespace idletree
