#pragma once
// One entry of the hireling list: a hireling already hired, or the offer to hire the next one.
//
// Entry widgets: txt_num (its number, index + 1), txt_name (its name, "雇员N"), txt_dps (its own
// damage per second), img_icon (its picture), btn_Unlock (hires it; shown only on the offer) and
// txt_cost (the offer's cost in energy points, shown with the button).
#include <functional>

#include "core/BigDouble.h"
#include "platform/Widgets.h"

namespace idletree {

class GuYongItem : public ListItemLogic {
public:
    // Adds the entry's widgets to a freshly built list entry and gives it its logic.
    static GuYongItem& Build(ListItem& item);

    // Shows hireling `index`; `onHired` runs after a successful Unlock (the list's AddNewGuYong).
    void Init(int index, std::function<void()> onHired);
    // The unlock button: hires when the energy points are more than the cost, else does nothing.
    void Unlock();

    int Index() const { return m_index; }
    const BigDouble& GoldCost() const { return m_goldCost; }

private:
    int m_index = 0;
    BigDouble m_goldCost;
    std::function<void()> m_onHired;

    Text* txt_num = nullptr;
    Text* txt_name = nullptr;
    Text* txt_dps = nullptr;
    Image* img_icon = nullptr;
    Button* btn_Unlock = nullptr;
    Text* txt_cost = nullptr;
};

}  // namespace idletree
