/*
 * Turns tap gains and hireling hits into labels that rise and fade. Both kinds end in Pop, which
 * takes an entry from GetLabel, places its label and starts two tweens; the end of the fade hides
 * the label and returns the entry to the pool. A label's widget is held by a pool entry or waits
 * in m_freeTexts. OnStart has to run first, since Pop shows nothing without a pool, and both
 * tweens carry this component as their target so that teardown can stop them.
 */
#include "screens/PopNumberComponent.h"

#include <utility>

#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/RandomHelper.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "platform/Tween.h"

namespace idletree {

namespace {

UIVec2 s_pointer{kDesignWidth / 2.0f, kDesignHeight / 2.0f};

// The label template.
constexpr int kFontSize = 56;
constexpr Rgba kColor{255, 236, 120, 255};

// Alpha runs from 0 to 1; adding 0.5 before the cast rounds to nearest, so 0.5 gives 127.5 + 0.5 =
// 128.
Rgba WithAlpha(float alpha) {
    Rgba c = kColor;
    c.a = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    return c;
}

}  // namespace

void PopNumberItem::SetNumber(const BigDouble& number) {
    m_text->SetText(FormatText(Constant::AddNumberStr, number));
}

PopNumberItemObject::~PopNumberItemObject() { m_owner->ReleaseText(m_item.Label()); }

PopNumberComponent::PopNumberComponent() = default;

PopNumberComponent::~PopNumberComponent() {
    // Running tweens hold our labels.
    Tweens::KillTarget(this);
    // Already false when OnDestroy has unsubscribed.
    if (m_listening) {
        Messenger<BigDouble>::RemoveListener(Constant::PopGuyongItemDps,
                                             Callback<BigDouble>::Of<&PopNumberComponent::PopGuyongItemDps>(this));
    }
    // Destroying an entry calls ReleaseText, which pushes to m_freeTexts, so the pool has to go
    // while that vector still exists.
    m_pool.reset();
}

void PopNumberComponent::OnStart() {
    m_pool = std::make_unique<ObjectPool<PopNumberItemObject>>(
        "PopNumberItem", static_cast<std::size_t>(m_instancePoolCapacity));
    Messenger<BigDouble>::AddListener(Constant::PopGuyongItemDps,
                                      Callback<BigDouble>::Of<&PopNumberComponent::PopGuyongItemDps>(this));
    m_listening = true;
}

void PopNumberComponent::OnDestroy() {
    Tweens::KillTarget(this);
    if (m_listening) {
        Messenger<BigDouble>::RemoveListener(Constant::PopGuyongItemDps,
                                             Callback<BigDouble>::Of<&PopNumberComponent::PopGuyongItemDps>(this));
        m_listening = false;
    }
}

void PopNumberComponent::SetRect(UIVec2 position, UIVec2 size) {
    m_rectPosition = position;
    m_rectSize = size;
}

void PopNumberComponent::SetPointerPosition(UIVec2 position) { s_pointer = position; }
UIVec2 PopNumberComponent::PointerPosition() { return s_pointer; }

void PopNumberComponent::PopNumber() { Pop(GlobalCtr::I().ClickAddNumber(), s_pointer); }

void PopNumberComponent::PopGuyongItemDps(BigDouble dps) {
    // With the default area and both draws at 0.5, the point is (140 + 400, 560 + 350) = (540,
    // 910).
    const UIVec2 at{m_rectPosition.x + RandomHelper::GetRandomFloat(0.0f, 1.0f) * m_rectSize.x,
                    m_rectPosition.y + RandomHelper::GetRandomFloat(0.0f, 1.0f) * m_rectSize.y};
    Pop(dps, at);
}

PopNumberItemObject& PopNumberComponent::GetLabel() {
    if (PopNumberItemObject* free = m_pool->Spawn()) return *free;

    Text* text = nullptr;
    // Widgets given back by destroyed entries are used up before another is added, so m_textsMade
    // counts real creations and each name stays unique.
    if (!m_freeTexts.empty()) {
        text = m_freeTexts.back();
        m_freeTexts.pop_back();
    } else {
        text = &Widgets().AddText("txt_pop" + std::to_string(m_textsMade++));
        text->SetFontSize(kFontSize);
        text->SetSize(LabelSize);
    }
    auto made = std::make_unique<PopNumberItemObject>(*this, *text);
    return *m_pool->Register(std::move(made), true);
}

void PopNumberComponent::Pop(const BigDouble& number, UIVec2 at) {
    if (m_pool == nullptr) return;  // not started yet, or already gone
    PopNumberItemObject* entry = &GetLabel();
    PopNumberItem& item = entry->Item();
    Text* text = &item.Label();
    item.SetNumber(number);
    text->SetColor(WithAlpha(1.0f));
    // Centred on the point.
    const UIVec2 from{at.x - LabelSize.x / 2.0f, at.y - LabelSize.y / 2.0f};
    // A point of (540, 960) puts the corner at (420, 920), and the rise ends at (420, 720).
    text->SetPosition(from);
    text->SetVisible(true);

    const UIVec2 to{from.x, from.y - RiseDistance};
    Tweens::Move(from, to, RiseSeconds, [text](UIVec2 p) { text->SetPosition(p); },
                 {.ease = Ease::Linear, .target = this});
    Tweens::Fade(1.0f, 0.0f, RiseSeconds, [text](float a) { text->SetColor(WithAlpha(a)); },
                 {.ease = Ease::Linear,
                  .onComplete =
                      [this, text, entry] {
                          // Full opacity again for its next use.
                          text->SetColor(WithAlpha(1.0f));
                          text->SetVisible(false);
                          // Comes last, because from here on the entry can be handed to another
                          // pop.
                          m_pool->Unspawn(entry);
                      },
                  .target = this});
}

void PopNumberComponent::ReleaseText(Text& text) {
    text.SetVisible(false);
    m_freeTexts.push_back(&text);
}

}  // namespace idletree
