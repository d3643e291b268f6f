#pragma once
// The layer selector (form SelectUI, 103), opened by the main screen and open for good: one
// button per group of layers, opening that group's layer tree, and the ad-boost button. The
// buttons of groups 2 to 4 show only while a layer of the group is shown (checked every frame).
//
// Widgets:
//   btn_OpenLayerNode1 … btn_OpenLayerNode4   the group buttons ("境界1" …), opening NodeUI (207)
//   btn_OpenAdLayer                           opens the ad boosts (211)
//   txt_adShouyiDesc                          the instant-gain offer's description
#include <any>
#include <array>
#include <cstdint>
#include <string>

#include "core/BigDouble.h"

#include "platform/UIForm.h"

namespace idletree {

class Button;
class PlayerEntity;
class Text;

class SelectUIForm : public UIFormLogic {
public:
    static constexpr int GroupCount = 4;
    // The dictionary text of the instant-gain offer; {0} is the amount.
    static constexpr const char* ADShouyiDecriationKey = "SelectUI.ADShouyiDecriation";

    SelectUIForm();

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Opens the layer tree of a group (1 to 4).
    void OpenLayerNode(int layer);
    void OpenAdLayer();

    // A layer of the group is shown (group 1 always is).
    static bool GroupShown(int group);

private:
    static bool GroupShown(PlayerEntity& player, int group);
    void RefreshGroups();
    // Writes the offer's text, formatting only when the amount or the dictionary text changed.
    void ShowOffer(const BigDouble& amount);

    std::array<Button*, GroupCount> m_groupButtons{};
    Button* btn_OpenAdLayer = nullptr;
    Text* txt_adShouyiDesc = nullptr;
    BigDouble m_offerAmount;
    std::uint64_t m_offerNotation = 0;
    std::string m_offerTemplate;
    bool m_offerShown = false;
    std::uint64_t m_shownAt = 0;  // the change count last shown
};

}  // namespace idletree
