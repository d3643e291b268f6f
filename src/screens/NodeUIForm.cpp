/*
 * Shows the layers of one numbered group as buttons and opens a layer's panel when its button is
 * pressed. The constructor builds a hidden button for each layer; OnOpen labels and reveals those
 * the group allows and starts listening for the close broadcast. OnClose undoes both, so the next
 * opening can show another group.
 */
#include "screens/NodeUIForm.h"

#include <string>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "platform/Log.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"

namespace idletree {

namespace {

constexpr std::array<Layer, 1> kGroup1{Layer::ZF};
constexpr std::array<Layer, 3> kGroup2{Layer::EM, Layer::BK, Layer::SP};
constexpr std::array<Layer, 1> kGroup3{Layer::JX};
// SO has a tree button too, so that a save that has reached it can open its panel.
constexpr std::array<Layer, 5> kGroup4{Layer::BD, Layer::MG, Layer::TG, Layer::WI, Layer::SO};

}  // namespace

// The spans view arrays with static storage, so they stay valid after the return. An unknown
// number such as 5 gives an empty span, which OnOpen logs and which reveals no buttons.
std::span<const Layer> NodeUIForm::GroupLayers(int number) {
    switch (number) {
        case 1: return kGroup1;
        case 2: return kGroup2;
        case 3: return kGroup3;
        case 4: return kGroup4;
        default: return {};
    }
}

NodeUIForm::NodeUIForm() {
    WidgetSet& w = Widgets();
    txt_title = &w.AddText("txt_title");
    for (Layer l : AllLayers) {
        const std::string name(LayerName(l));
        // The name is captured by copy, since the local string ends with each pass of the loop.
        Button& b = w.AddButton("btn_OpenNodeLayer" + name, {}, [this, name] { OpenNodeLayer(name); });
        b.SetVisible(false);
        m_layerButtons[static_cast<std::size_t>(l)] = &b;
    }
    w.AddButton("btn_Close", "返回", [this] { Close(); });
}

void NodeUIForm::OnOpen(const std::any& userData) {
    const int* number = std::any_cast<int>(&userData);
    if (number == nullptr) {
        Log::Error("NodeUIForm needs a group number as its user data.");
    } else {
        group = *number;
        if (GroupLayers(group).empty()) Log::Error("NodeUIForm has no group {}.", group);
    }
    PlayerEntity& player = *GlobalCtr::I().Player;
    for (Layer l : GroupLayers(group)) {
        EntityBase& e = player.Get(l);
        Button* b = m_layerButtons[static_cast<std::size_t>(l)];
        b->SetText(e.ResourceName());
        // ZF is shown without asking LayerShown, so group 1 always has its button.
        b->SetVisible(l == Layer::ZF || e.LayerShown());
    }
    txt_title->SetText(FormatText("境界{0}", group));
    Messenger<>::AddListener(Constant::CloseNodelayer, Callback<>::Of<&NodeUIForm::OnCloseNodelayer>(this));
    m_listening = true;
}

void NodeUIForm::OnClose(bool, const std::any&) {
    for (Button* b : m_layerButtons) b->SetVisible(false);
    if (m_listening) {
        Messenger<>::RemoveListener(Constant::CloseNodelayer, Callback<>::Of<&NodeUIForm::OnCloseNodelayer>(this));
        m_listening = false;
    }
}

void NodeUIForm::OpenNodeLayer(std::string_view nodeName) {
    const auto l = LayerFromName(nodeName);
    if (!l) {
        Log::Error("NodeUIForm: no layer is called {}.", std::string(nodeName));
        return;
    }
    // The Layer itself is passed, not the optional: NodeLayerUIForm::OnOpen casts to exactly that
    // type and would refuse the wrapper.
    UIFormManager::Instance().OpenUIForm(UIFormId::NodeLayerUI, *l);
}

void NodeUIForm::OnCloseNodelayer() {
    if (IsOpen()) Close();
}

}  // namespace idletree
