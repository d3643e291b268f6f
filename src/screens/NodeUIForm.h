#pragma once
// The layer tree of one group (form NodeUI, 207), opened by the layer selector with the group
// number (1 to 4) as its user data: one button per layer of the group that is shown. A layer
// button opens that layer's panel; the tree closes when the panel does ("CloseNodelayer").
//
// Widgets:
//   txt_title                 "境界{group}"
//   btn_OpenNodeLayerZF       group 1, always
//   btn_OpenNodeLayerEM  btn_OpenNodeLayerBK  btn_OpenNodeLayerSP             group 2
//   btn_OpenNodeLayerJX                                                      group 3
//   btn_OpenNodeLayerBD  btn_OpenNodeLayerMG  btn_OpenNodeLayerTG  btn_OpenNodeLayerWI
//   btn_OpenNodeLayerSO                                                      group 4
//   btn_Close                 closes the tree without opening a panel
// Each layer button is labelled with the layer's currency and shown while the layer is shown.
#include <any>
#include <array>
#include <span>
#include <string_view>

#include "core/Layer.h"
#include "platform/UIForm.h"

namespace idletree {

class Button;
class Text;

class NodeUIForm : public UIFormLogic {
public:
    NodeUIForm();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

    // A layer button: nodeName is the layer's name ("ZF", "JX", ...).
    void OpenNodeLayer(std::string_view nodeName);
    // "CloseNodelayer": the panel opened from here has closed.
    void OnCloseNodelayer();

    // The layers of a group, in button order; empty for a number that is no group.
    static std::span<const Layer> GroupLayers(int group);

    int group = 0;

private:
    std::array<Button*, LayerCount> m_layerButtons{};
    Text* txt_title = nullptr;
    bool m_listening = false;
};

}  // namespace idletree
