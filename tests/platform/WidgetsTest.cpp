/*
 * Exercises the headless widget layer: player input goes in through Click, Slide and Switch,
 * code-driven changes go in through setters, and handlers count or record what reached them.
 * Widgets live in a WidgetSet, which hands out references and finds them again by name. Sets nest
 * through parents and list entries, so whether input is accepted depends on the whole chain above
 * a widget. List entries are pooled on Clear and handed out again by AddItem, so pointers to them
 * and the state set on them outlive a rebuild.
 */
#include "platform/Widgets.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace idletree {
namespace {

TEST(WidgetsButton, ClickRunsTheHandlerOnlyWhenShownAndInteractable) {
    struct Case {
        bool visible;
        bool interactable;
        bool handler;
        bool ran;
    };
    // The last row shows what the result of Click means: a button that could be pressed but has no
    // handler still returns false.
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {false, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "visible " << c.visible << " interactable " << c.interactable
                                        << " handler " << c.handler);
        // A fresh set for each row lets the same button name be added again without hitting the
        // duplicate check.
        WidgetSet set;
        int runs = 0;
        Button& b = set.AddButton("btn_OnClickGet", "领取");
        if (c.handler) b.SetOnClick([&] { ++runs; });
        b.SetVisible(c.visible);
        b.SetInteractable(c.interactable);
        EXPECT_EQ(b.Click(), c.ran);
        EXPECT_EQ(runs, c.ran ? 1 : 0);
    }
}

TEST(WidgetsButton, AButtonUnderSomethingHiddenCannotBePressed) {
    int runs = 0;
    auto count = [&] { ++runs; };

    WidgetSet form;
    Button& top = form.AddButton("btn_CloseSelf", "", count);
    WidgetSet panel;
    // The panel is a set of its own, so this link is what makes it follow the form's active state.
    panel.SetParent(&form);
    Button& inPanel = panel.AddButton("btn_GetNewZF", "", count);
    ListContainer& list = form.AddList("list_items", [&](ListItem& item) {
        item.Widgets().AddButton("btn_ClickB", "", count);
    });
    // This reference is used after list.Clear() below, which works because clearing pools the
    // entry instead of destroying it.
    Button& inItem = *list.AddItem(3).Widgets().Find<Button>("btn_ClickB");

    form.SetActive(false);  // the form has closed
    EXPECT_FALSE(top.Click());
    EXPECT_FALSE(inPanel.Click());
    EXPECT_FALSE(inItem.Click());
    form.SetActive(true);

    list.SetVisible(false);
    EXPECT_FALSE(inItem.Click());
    list.SetVisible(true);
    list.FindItem(3)->SetVisible(false);
    EXPECT_FALSE(inItem.Click());
    list.FindItem(3)->SetVisible(true);
    // Five clicks were refused above, one on each outer button and three on the item's, and none
    // may have reached the shared counter.
    EXPECT_EQ(runs, 0);

    EXPECT_TRUE(top.Click());
    EXPECT_TRUE(inPanel.Click());
    EXPECT_TRUE(inItem.Click());
    EXPECT_EQ(runs, 3);

    list.Clear();  // pooled: hidden until reused
    EXPECT_FALSE(inItem.Click());
}

TEST(WidgetsButton, AHandlerMayDestroyItsOwnButton) {
    auto form = std::make_unique<WidgetSet>();
    bool ran = false;
    // The button owns this handler, so resetting the form destroys the button while its handler is
    // still running. Reading the captured tag afterwards checks that Click keeps the captures
    // alive until the handler returns.
    form->AddButton("btn_CloseSelf", "", [&form, &ran, tag = std::string(64, 'x')] {
        form.reset();  // what closing the form does at the end of the frame, done at once
        ran = !tag.empty();
    });
    EXPECT_TRUE(form->Find<Button>("btn_CloseSelf")->Click());
    EXPECT_TRUE(ran);
}

TEST(WidgetsSliderToggle, PlayerInputRunsTheHandlerOnChangeCodeNever) {
    WidgetSet set;
    std::vector<float> slid;
    Slider& s = set.AddSlider("sld_musicVolume", 0.0f, 1.0f, 0.3f);
    s.SetOnValueChanged([&](float v) { slid.push_back(v); });
    // Setting from code moves the value but adds nothing to slid, so the list checked below starts
    // with the first player slide.
    s.SetValue(0.5f);
    EXPECT_FLOAT_EQ(s.Value(), 0.5f);
    EXPECT_TRUE(s.Slide(2.0f));  // clamped to the range
    EXPECT_TRUE(s.Slide(1.0f));  // no change, no handler
    // NaN ends up at the minimum, 0. That differs from the current 1, so the handler runs a second
    // time.
    EXPECT_TRUE(s.Slide(std::numeric_limits<float>::quiet_NaN()));
    s.SetInteractable(false);
    // Refused input leaves the value alone, so it stays 0 instead of becoming 0.7.
    EXPECT_FALSE(s.Slide(0.7f));
    EXPECT_EQ(slid, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(s.Value(), 0.0f);

    s.SetRange(10.0f, 5.0f);  // reversed bounds
    EXPECT_FLOAT_EQ(s.MinValue(), 5.0f);
    EXPECT_FLOAT_EQ(s.MaxValue(), 10.0f);
    // The value was 0, below the new range of 5 to 10, so it is pulled up to 5.
    EXPECT_FLOAT_EQ(s.Value(), 5.0f);

    std::vector<bool> switched;
    Toggle& t = set.AddToggle("tog_autoAttack");
    t.SetOnValueChanged([&](bool on) { switched.push_back(on); });
    t.SetOn(true);
    // The toggle is already on, so the input is accepted and returns true without a handler call.
    // The result reports acceptance, not change.
    EXPECT_TRUE(t.Switch(true));
    EXPECT_TRUE(t.Switch(false));
    t.SetVisible(false);
    EXPECT_FALSE(t.Switch(true));
    EXPECT_EQ(switched, (std::vector<bool>{false}));
    EXPECT_FALSE(t.On());
}

TEST(WidgetsImage, FillAmountStaysInRange) {
    Image img("img_health");
    // Each pair is the input and the stored fill. NaN needs its own row because ordinary
    // comparisons with it are false, so a plain clamp could let it through.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f}};
    for (auto [in, out] : cases) {
        img.SetFillAmount(in);
        EXPECT_FLOAT_EQ(img.FillAmount(), out) << in;
    }
    img.SetSprite("monster", "12");
    EXPECT_EQ(img.Sprite(), "monster/12");
}

TEST(WidgetsColour, HexTextRoundTripsAndRejectsOtherForms) {
    // Six digits give an opaque colour, with alpha 0xFF; eight digits carry their own alpha, and
    // either letter case is read.
    EXPECT_EQ(Rgba::FromHex("#57BE85"), (Rgba{0x57, 0xBE, 0x85, 0xFF}));
    EXPECT_EQ(Rgba::FromHex("#57be8580"), (Rgba{0x57, 0xBE, 0x85, 0x80}));
    // Output is upper case whatever the input was, and Hex leaves alpha out.
    EXPECT_EQ(Rgba::FromHex("#57be85")->Hex(), "#57BE85");
    EXPECT_EQ((Rgba{1, 2, 3, 4}).HexWithAlpha(), "#01020304");
    for (const char* bad : {"", "#", "57BE85", "#57BE8", "#57BE855", "#GGBE85", "#57BE85 ", "red"}) {
        EXPECT_EQ(Rgba::FromHex(bad), std::nullopt) << bad;
    }
}

TEST(WidgetsSet, FindsByNameAndKindInAddOrder) {
    WidgetSet set;
    Text& gold = set.AddText("txt_gold", "<color=#57BE85>100</color>");
    set.AddButton("btn_AdSpeed");
    set.AddImage("img_monster", "monster/1");

    EXPECT_EQ(set.Find("txt_gold"), &gold);
    EXPECT_EQ(set.Find<Text>("txt_gold"), &gold);
    EXPECT_EQ(set.Find<Button>("txt_gold"), nullptr);  // wrong kind
    EXPECT_EQ(set.Find("txt_none"), nullptr);
    ASSERT_EQ(set.Count(), 3u);
    EXPECT_EQ(set.All()[1]->Name(), "btn_AdSpeed");
    EXPECT_EQ(set.All()[2]->Kind(), WidgetKind::Image);
}

TEST(WidgetsSetDeathTest, ASecondWidgetOfTheSameNameIsAProgrammingError) {
    WidgetSet set;
    Text& first = set.AddText("txt_level", "1");
    // With asserts on, the statement runs in a child process, so this set is untouched; with them
    // off it runs right here and the second add really happens.
    EXPECT_DEBUG_DEATH(set.AddText("txt_level", "2"), "duplicate widget name");
    // Without asserts the first keeps the name.
    EXPECT_EQ(set.Find<Text>("txt_level"), &first);
}

// A sign-in style list: each entry a reward label and a claimed mark.
struct SlotList : testing::Test {
    WidgetSet form;
    // Counts runs of the builder, not entries shown; reusing a pooled entry leaves it unchanged.
    int built = 0;
    ListContainer* list = nullptr;

    void SetUp() override {
        list = &form.AddList("list_days", [this](ListItem& item) {
            ++built;
            item.Widgets().AddText("txt_number");
            // The mask is hidden just once, at build time, so a reused entry comes back with
            // whatever visibility it last had.
            item.Widgets().AddImage("img_itemMask").SetVisible(false);
        });
    }
    void Fill(std::vector<int> keys) {
        list->Clear();
        // The label has to be set on each fill, since a reused entry still carries its previous
        // text.
        for (int k : keys) list->AddItem(k).Widgets().Find<Text>("txt_number")->SetText(std::to_string(k));
    }
};

TEST_F(SlotList, RebuildingReusesPooledEntriesBeforeBuildingNewOnes) {
    Fill({1, 2, 3});
    ListItem* third = list->FindItem(3);
    third->Widgets().Find("img_itemMask")->SetVisible(true);
    EXPECT_EQ(built, 3);

    Fill({10, 20});
    EXPECT_EQ(built, 3);
    EXPECT_EQ(list->ItemCount(), 2u);
    EXPECT_EQ(list->PoolSize(), 1u);
    EXPECT_EQ(list->FindItem(3), nullptr);  // pooled entries are not in the list
    // Pooled last first, reused first in: the old third entry comes back first, keeping its widgets.
    EXPECT_EQ(list->FindItem(10), third);
    EXPECT_TRUE(third->Widgets().Find("img_itemMask")->Visible());
    EXPECT_EQ(third->Widgets().Find<Text>("txt_number")->GetText(), "10");

    Fill({1, 2, 3, 4});
    // The clear brings the pool to three, the two listed entries plus the one left over, so four
    // keys need one new build.
    EXPECT_EQ(built, 4);
    EXPECT_EQ(list->BuiltCount(), 4u);
    EXPECT_EQ(list->PoolSize(), 0u);
    std::vector<int> keys;
    for (ListItem* i : list->Items()) keys.push_back(i->Key());
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(SlotList, CountsShownEntriesAndFindsEntryWidgetsByKey) {
    Fill({0, 1, 2});
    list->FindItem(1)->SetVisible(false);  // e.g. not unlocked yet
    // ItemCount includes the hidden entry, while Count skips it.
    EXPECT_EQ(list->ItemCount(), 3u);
    EXPECT_EQ(list->Count(), 2u);

    list->AddItemFront(7);
    EXPECT_EQ(list->Items().front()->Key(), 7);

    // The number is a key, not a position: after the front insert the order is 7, 0, 1, 2, so key
    // 2 sits at index 3.
    auto* label = dynamic_cast<Text*>(form.FindInList("txt_number", 2));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "2");
    EXPECT_EQ(form.FindInList("txt_number", 99), nullptr);
    EXPECT_EQ(form.FindInList("txt_none", 2), nullptr);
}

TEST_F(SlotList, EntryLogicStaysWithTheEntry) {
    struct Reward : ListItemLogic {
        int diamonds = 0;
    };
    // Replaces the fixture's builder before any entry exists, so these entries carry logic but no
    // label or mask.
    list->SetItemBuilder([](ListItem& item) { item.EmplaceLogic<Reward>(); });
    list->AddItem(0).Logic<Reward>()->diamonds = 15;
    list->Clear();
    ListItem& again = list->AddItem(5);
    ASSERT_NE(again.Logic<Reward>(), nullptr);
    // Key 5 gets the entry that was key 0, and the builder does not run again; a new Reward would
    // show 0 here.
    EXPECT_EQ(again.Logic<Reward>()->diamonds, 15);
}

TEST_F(SlotList, ADuplicateKeyIsAProgrammingError) {
    Fill({1});
    EXPECT_DEBUG_DEATH(list->AddItem(1), "duplicate list key");
}

}  // namespace
}  // namespace idletree
