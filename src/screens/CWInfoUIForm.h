#pragma once
// A collectible's card (form CWInfoUI, 201): its stars, icon, count, name and bonus lines. Nothing
// in the game fills it yet; it only closes, and closing empties the bonus lines.
//
// Widgets:
//   img_star0 … img_star4   the collectible's stars
//   img_icon                its icon
//   txt_number              how many are held ("x{0}")
//   txt_name                its name
//   txt_desc0 … txt_desc3   its bonus lines
//   btn_Close               closes the form
#include <any>
#include <array>

#include "platform/UIForm.h"

namespace idletree {

class Image;
class Text;

class CWInfoUIForm : public UIFormLogic {
public:
    static constexpr int StarCount = 5;
    static constexpr int DescCount = 4;

    CWInfoUIForm();

    void OnClose(bool isShutdown, const std::any& userData) override;

private:
    std::array<Image*, StarCount> stars{};
    Image* img_icon = nullptr;
    Text* txt_number = nullptr;
    Text* txt_name = nullptr;
    std::array<Text*, DescCount> descs{};
};

}  // namespace idletree
