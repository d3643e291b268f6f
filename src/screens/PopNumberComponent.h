#pragma once
// Floating "+N" labels over the monster: one at the pointer for each tap, one at a random point of
// the component's area for each hireling hit ("PopGuyongItemDps"). Each rises 200 units and fades
// out over a second, then goes back to a pool, so fast tapping makes no new labels once the pool
// is warm. A panel of the main screen ("PopNumber"); its labels are its widgets.
//
// Positions are design units with y growing downwards (a widget's position is its top-left
// corner): rising is y − 200. A label is centred on its point.
//
// Widgets: txt_pop0, txt_pop1, … the labels, created as needed and reused; hidden when free.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "platform/ObjectPool.h"
#include "platform/UIForm.h"
#include "platform/Widgets.h"

namespace idletree {

class PopNumberComponent;

// One floating label.
class PopNumberItem {
public:
    explicit PopNumberItem(Text& text) : m_text(&text) {}
    Text& Label() const { return *m_text; }
    void SetNumber(const BigDouble& number);

private:
    Text* m_text;
};

// The pool's entry for one label; releasing it gives the label's widget back to the component.
class PopNumberItemObject {
public:
    PopNumberItemObject(PopNumberComponent& owner, Text& text) : m_owner(&owner), m_item(text) {}
    ~PopNumberItemObject();
    PopNumberItemObject(const PopNumberItemObject&) = delete;
    PopNumberItemObject& operator=(const PopNumberItemObject&) = delete;

    PopNumberItem& Item() { return m_item; }

private:
    PopNumberComponent* m_owner;
    PopNumberItem m_item;
};

class PopNumberComponent : public UIPanel {
public:
    static constexpr const char* PanelName = "PopNumber";
    static constexpr float RiseDistance = 200.0f;
    static constexpr double RiseSeconds = 1.0;
    static constexpr UIVec2 LabelSize{240.0f, 80.0f};

    PopNumberComponent();
    ~PopNumberComponent() override;

    void OnStart() override;
    void OnDestroy() override;

    // A tap: "+{0}" of the tap gain at the pointer.
    void PopNumber();
    // A hireling hit: "+{0}" of its damage at a random point of the area.
    void PopGuyongItemDps(BigDouble dps);

    // The area hireling hits appear in (top-left corner and size).
    void SetRect(UIVec2 position, UIVec2 size);
    UIVec2 RectPosition() const { return m_rectPosition; }
    UIVec2 RectSize() const { return m_rectSize; }

    // Where the pointer (mouse or touch) last was; the window sets it before it presses a widget.
    static void SetPointerPosition(UIVec2 position);
    static UIVec2 PointerPosition();

    int m_instancePoolCapacity = 16;

    // Null before the panel has started.
    const ObjectPool<PopNumberItemObject>* Pool() const { return m_pool.get(); }

private:
    friend class PopNumberItemObject;

    PopNumberItemObject& GetLabel();
    void Pop(const BigDouble& number, UIVec2 at);
    // A label's widget back to the free ones (its pool entry is gone).
    void ReleaseText(Text& text);

    UIVec2 m_rectPosition{140.0f, 560.0f};
    UIVec2 m_rectSize{800.0f, 700.0f};
    std::vector<Text*> m_freeTexts;
    std::size_t m_textsMade = 0;
    // After the widgets it hands out, so it is destroyed first.
    std::unique_ptr<ObjectPool<PopNumberItemObject>> m_pool;
    bool m_listening = false;
};

}  // namespace idletree
