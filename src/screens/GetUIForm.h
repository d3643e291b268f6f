#pragma once
// The reward popup (form GetUI, 205): shows what a reward paid. Its user data is the pair
// (icon index, amount): icon 0 diamonds, icon 1 gold. Several can be open at once.
//
// Widgets:
//   img_diamond   icon 0 ("icon/diamond"), shown for a diamond reward
//   img_gold      icon 1 ("icon/gold"), shown for a gold reward
//   txt_amount    the amount paid
//   btn_Close     closes the popup
#include <any>
#include <array>
#include <utility>

#include "core/BigDouble.h"
#include "platform/UIForm.h"

namespace idletree {

class Image;
class Text;

class GetUIForm : public UIFormLogic {
public:
    // What an opener passes: (icon index, amount).
    using UserData = std::pair<int, BigDouble>;
    static constexpr int DiamondIcon = 0;
    static constexpr int GoldIcon = 1;

    GetUIForm();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

private:
    std::array<Image*, 2> icons{};
    Text* txt_amount = nullptr;
};

}  // namespace idletree
