// The statistics form: the sampler's hour-long ring, the chart widget it feeds, and the form on
// the real game booted headless (its labels, its layer rows, its chart from the main screen).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/GameApp.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "core/ProcessState.h"
#include "layers/zf/ZFEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/StatsSampler.h"
#include "screens/StatsUIForm.h"
#include "support/MainScreen.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(StatsSamplerTest, KeepsTheLastHourAndDropsTheOldest) {
    StatsSampler s;
    // Two hours in one-second frames; the value is the second it was taken at.
    for (int t = 0; t < 7200; ++t) s.Update(t == 0 ? 0.0 : 1.0, BigDouble(t), BigDouble(2 * t));
    ASSERT_EQ(s.Count(), StatsSampler::Capacity);
    EXPECT_EQ(s.Taken(), 720u);
    EXPECT_DOUBLE_EQ(s.PlayTime(), 7199.0);
    // Newest at 7190 s, oldest 359 steps before it; one every 10 s in between, in order.
    EXPECT_DOUBLE_EQ(s.Latest()->time, 7190.0);
    EXPECT_DOUBLE_EQ(s.At(0).time, 7190.0 - 3590.0);
    for (std::size_t i = 0; i < s.Count(); ++i) {
        const double time = 3600.0 + 10.0 * static_cast<double>(i);
        ASSERT_DOUBLE_EQ(s.At(i).time, time) << i;
        EXPECT_EQ(s.At(i).energy, BigDouble(time));
        EXPECT_EQ(s.At(i).gold, BigDouble(2 * time));
    }
}

TEST(StatsSamplerTest, FirstCallSamplesLongFramesSampleOnceBadTimeCountsAsNone) {
    StatsSampler s;
    EXPECT_EQ(s.Latest(), nullptr);
    EXPECT_TRUE(s.Update(0.0, BigDouble(1), BigDouble(1)));  // a fresh chart gets its first point
    EXPECT_FALSE(s.Update(9.5, BigDouble(2), BigDouble(2)));
    EXPECT_TRUE(s.Update(0.5, BigDouble(3), BigDouble(3)));
    // A paused game or a broken clock adds nothing.
    for (double bad : {0.0, -5.0, kNaN, kInf, -kInf}) EXPECT_FALSE(s.Update(bad, BigDouble(4), BigDouble(4))) << bad;
    EXPECT_DOUBLE_EQ(s.PlayTime(), 10.0);
    // 95 s in one frame: one sample, and the next is due at the next multiple of ten.
    EXPECT_TRUE(s.Update(95.0, BigDouble(5), BigDouble(5)));
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_FALSE(s.Update(4.0, BigDouble(6), BigDouble(6)));
    EXPECT_TRUE(s.Update(1.0, BigDouble(7), BigDouble(7)));
    EXPECT_DOUBLE_EQ(s.Latest()->time, 110.0);
    EXPECT_EQ(s.Latest()->gold, BigDouble(7));
    // A wild frame counts as a year at most.
    EXPECT_TRUE(s.Update(1e300, BigDouble(8), BigDouble(8)));
    EXPECT_DOUBLE_EQ(s.PlayTime(), 110.0 + 365.0 * 86400.0);
}

TEST(StatsSamplerTest, EnergySampleIsThePeakSinceThePreviousSampleGoldIsAsItStands) {
    StatsSampler s;
    ASSERT_TRUE(s.Update(0.0, BigDouble(0), BigDouble(0)));
    // One frame a second for ten seconds: the pool grows, an attack spends it, it grows again.
    const auto interval = [&s](std::vector<double> energy, std::vector<double> gold) {
        for (std::size_t i = 0; i < energy.size(); ++i) s.Update(1.0, BigDouble(energy[i]), BigDouble(gold[i]));
        return *s.Latest();
    };
    StatsSample a = interval({1, 2, 3, 4, 5, 0, 1, 2, 3, 0}, {1, 1, 2, 3, 9, 9, 9, 4, 4, 4});
    EXPECT_DOUBLE_EQ(a.time, 10.0);
    EXPECT_EQ(a.energy, BigDouble(5));
    EXPECT_EQ(a.gold, BigDouble(4));  // gold spent before the sample shows as spent
    // A new peak starts after each sample: a lower one is not hidden by the last.
    StatsSample b = interval({1, 2, 0, 1, 2, 0, 1, 2, 0, 1}, {4, 4, 4, 4, 4, 4, 4, 4, 4, 5});
    EXPECT_EQ(b.energy, BigDouble(2));
    EXPECT_EQ(b.gold, BigDouble(5));
    // Frames of a paused game count for the peak; a NaN does not hide what was held.
    EXPECT_FALSE(s.Update(0.0, BigDouble(70), BigDouble(5)));
    StatsSample c = interval({kNaN, 3, 0, 0, 0, 0, 0, 0, 0, 0}, std::vector<double>(10, 5));
    EXPECT_EQ(c.energy, BigDouble(70));
    EXPECT_EQ(s.Count(), 4u);
}

TEST(ChartTest, SkipsPointsThatAreNotFiniteAndReportsRanges) {
    WidgetSet set;
    Chart& c = set.AddChart("chart");
    EXPECT_EQ(set.Find<Chart>("chart"), &c);
    EXPECT_EQ(WidgetKindName(c.Kind()), "Chart");
    EXPECT_EQ(c.XRange(), (std::pair<double, double>{0.0, 0.0}));

    c.AddSeries("a", Rgba::Red());
    c.SetPoints("a", {{-20, 1}, {-10, -kInf}, {kNaN, 2}, {0, 3}});
    EXPECT_FALSE(c.AddPoint("b", {5, kNaN}));
    EXPECT_TRUE(c.AddPoint("b", {5, -4}));
    ASSERT_EQ(c.Series().size(), 2u);
    EXPECT_EQ(c.FindSeries("a")->points, (std::vector<ChartPoint>{{-20, 1}, {0, 3}}));
    EXPECT_EQ(c.FindSeries("b")->color, Rgba::White());
    EXPECT_EQ(c.PointCount(), 3u);
    EXPECT_EQ(c.XRange(), (std::pair<double, double>{-20.0, 5.0}));
    EXPECT_EQ(c.YRange(), (std::pair<double, double>{-4.0, 3.0}));

    // Setting again replaces; a series named twice stays one series with the new colour.
    c.SetPoints("a", {{1, 1}});
    c.AddSeries("a", Rgba::Green());
    EXPECT_EQ(c.Series().size(), 2u);
    EXPECT_EQ(c.FindSeries("a")->color, Rgba::Green());
    EXPECT_EQ(c.PointCount(), 2u);
    c.ClearPoints();
    EXPECT_EQ(c.PointCount(), 0u);
    EXPECT_EQ(c.Series().size(), 2u);
}

class StatsUIFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::StartAtMainScreen(dir_.path));
        main_ = GameApp::MainScreen();
        ASSERT_NE(main_, nullptr);
        // Only the test changes the gold and the energy points.
        GlobalCtr::I().globalMgr->SetIsAutoAttack(false);
    }
    void TearDown() override {
        ResetProcessState();
        Clock::UseReal();
    }

    StatsUIForm& Open() {
        EXPECT_TRUE(main_->Widgets().Find<Button>("btn_OpenStats")->Click());
        for (int i = 0; i < 3 && Form() == nullptr; ++i) Engine::Frame(0.02);
        EXPECT_NE(Form(), nullptr);
        return *Form();
    }
    StatsUIForm* Form() { return UIFormManager::Instance().GetUIForm<StatsUIForm>(UIFormId::StatsUI); }
    std::string TextOf(const char* name) { return Form()->Widgets().Find<Text>(name)->GetText(); }
    std::string RowText(Layer layer, const char* name) {
        Widget* w = Form()->Widgets().FindInList(name, static_cast<int>(layer));
        return w == nullptr ? std::string("(none)") : static_cast<Text*>(w)->GetText();
    }
    bool RowShown(Layer layer) {
        Widget* w = Form()->Widgets().FindInList("txt_name", static_cast<int>(layer));
        return w != nullptr && w->Shown();
    }
    Chart& ChartOf() { return *Form()->Widgets().Find<Chart>("chart_currency"); }
    EntityBase& L(Layer layer) { return GlobalCtr::I().Player->Get(layer); }

    test::TempDir dir_{"stats"};
    GameUIForm* main_ = nullptr;
};

TEST_F(StatsUIFormTest, ShowsPlayTimeBestLevelAndEveryUnlockedLayer) {
    GlobalCtr::I().globalMgr->SetBestLevel(42);
    L(Layer::ZF).points = BigDouble(1234);
    L(Layer::ZF).best = BigDouble(5000);
    L(Layer::ZF).total = BigDouble::FromMantissaExponent(2.5, 40);
    for (Layer layer : AllLayers) L(layer).unl = layer == Layer::ZF || layer == Layer::BK;
    Open();
    Engine::Frame(0.02);

    EXPECT_EQ(TextOf("txt_bestLevel"), "最高层数 42");
    EXPECT_EQ(TextOf("txt_playTime").rfind("本次游戏时长 0:00:", 0), 0u) << TextOf("txt_playTime");
    EXPECT_EQ(RowText(Layer::ZF, "txt_name"), L(Layer::ZF).ResourceName());
    EXPECT_EQ(RowText(Layer::ZF, "txt_points"), "数量 " + NumberText(BigDouble(1234)));
    EXPECT_EQ(RowText(Layer::ZF, "txt_best"), "最高 " + NumberText(BigDouble(5000)));
    EXPECT_EQ(RowText(Layer::ZF, "txt_total"), "总计 " + NumberText(L(Layer::ZF).total));
    EXPECT_EQ(RowText(Layer::BK, "txt_name"), "银行");
    for (Layer layer : AllLayers) EXPECT_EQ(RowShown(layer), L(layer).unl) << LayerName(layer);

    // A layer unlocked while the form is open gets its row on the next frame; the texts follow.
    L(Layer::JX).unl = true;
    L(Layer::JX).points = BigDouble(7);
    Engine::Frame(0.02);
    EXPECT_TRUE(RowShown(Layer::JX));
    EXPECT_EQ(RowText(Layer::JX, "txt_name"), "神官");
    EXPECT_EQ(RowText(Layer::JX, "txt_points"), "数量 " + NumberText(BigDouble(7)));

    // An hour and a bit of play, counted in game time.
    for (int i = 0; i < 370; ++i) Engine::Frame(10.0);
    EXPECT_EQ(TextOf("txt_playTime").rfind("本次游戏时长 1:01:", 0), 0u) << TextOf("txt_playTime");

    ASSERT_TRUE(Form()->Widgets().Find<Button>("btn_Close")->Click());
    EXPECT_EQ(Form(), nullptr);
}

TEST_F(StatsUIFormTest, ChartHoldsTheMainScreensSamplesAsLogsOverTheLastHour) {
    const StatsSampler& sampler = main_->Stats();
    ZFEntity& zf = GlobalCtr::I().Player->Get<ZFEntity>(Layer::ZF);
    Open();
    // Gold grows tenfold every 10 s, past what a double holds; a sample holds its frame's values.
    for (int step = 0; step < 400; ++step) {
        zf.points = BigDouble::FromMantissaExponent(1.0, 10 * step);
        const auto taken = sampler.Taken();
        for (int f = 0; f < 2; ++f) {
            Engine::Frame(5.0);
            if (sampler.Taken() != taken) {
                ASSERT_EQ(sampler.Latest()->gold, zf.points);
                ASSERT_EQ(sampler.Latest()->energy, GlobalCtr::I().Number());
            }
        }
    }
    ASSERT_EQ(sampler.Count(), StatsSampler::Capacity);
    const double newest = sampler.Latest()->time;

    const Chart& chart = ChartOf();
    const ChartSeries* gold = chart.FindSeries(StatsUIForm::GoldSeries);
    const ChartSeries* energy = chart.FindSeries(StatsUIForm::EnergySeries);
    ASSERT_NE(gold, nullptr);
    ASSERT_NE(energy, nullptr);
    ASSERT_EQ(gold->points.size(), StatsSampler::Capacity);
    EXPECT_EQ(chart.XRange(), (std::pair<double, double>{-3590.0, 0.0}));
    std::size_t energyPoints = 0;
    for (std::size_t i = 0; i < sampler.Count(); ++i) {
        const StatsSample& s = sampler.At(i);
        EXPECT_DOUBLE_EQ(gold->points[i].x, s.time - newest);
        EXPECT_NEAR(gold->points[i].y, s.gold.Log10(), 1e-9);
        if (std::isfinite(s.energy.Log10())) ++energyPoints;
    }
    // Energy points of 0 (spent on an attack) have no logarithm and are left out.
    EXPECT_EQ(energy->points.size(), energyPoints);
    EXPECT_GT(chart.YRange().second, 3000.0);
}

TEST_F(StatsUIFormTest, EnergyLineIsThePoolsPeakNotTheAutoAttacksTiming) {
    // A new game as played: auto-attack spends the pool once a second, frames of 0.02 s.
    GlobalCtr::I().globalMgr->SetIsAutoAttack(true);
    const BigDouble perSecond = GlobalCtr::I().Player->PointGen();
    ASSERT_GT(perSecond, BigDouble::Zero);
    const StatsSampler& sampler = main_->Stats();
    Open();
    for (int f = 0; f < 6000; ++f) Engine::Frame(0.02);
    ASSERT_GE(sampler.Count(), 10u);

    // Each sample after the first holds about a second's generation: the most the pool reached.
    const double level = perSecond.Log10();
    for (std::size_t i = 1; i < sampler.Count(); ++i) EXPECT_NEAR(sampler.At(i).energy.Log10(), level, 0.1) << i;
    const ChartSeries* energy = ChartOf().FindSeries(StatsUIForm::EnergySeries);
    ASSERT_NE(energy, nullptr);
    // The line is flat too (the first sample, taken as the game began, may be 0 and left out).
    ASSERT_GE(energy->points.size(), sampler.Count() - 1);
    const double first = sampler.At(0).time - sampler.Latest()->time;
    for (const ChartPoint& p : energy->points) {
        if (p.x > first) {
            EXPECT_NEAR(p.y, level, 0.1) << p.x;
        }
    }
}

TEST_F(StatsUIFormTest, MainScreenGoneLeavesAnEmptyFormNotADanglingOne) {
    GlobalCtr::I().Player->Get(Layer::ZF).points = BigDouble(10);
    Open();
    for (int i = 0; i < 3; ++i) Engine::Frame(10.0);
    ASSERT_GT(ChartOf().PointCount(), 0u);
    ASSERT_TRUE(UIFormManager::Instance().CloseUIForm(*main_));
    Engine::Frame(0.02);
    EXPECT_EQ(TextOf("txt_playTime"), "本次游戏时长 0:00:00");
    EXPECT_EQ(ChartOf().PointCount(), 0u);
}

TEST_F(StatsUIFormTest, PausedGameNeitherPlaysNorSamples) {
    const StatsSampler& sampler = main_->Stats();
    Engine::Frame(0.02);
    const auto taken = sampler.Taken();
    const double played = sampler.PlayTime();
    Engine::SetPaused(true);
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0);
    EXPECT_EQ(sampler.Taken(), taken);
    EXPECT_DOUBLE_EQ(sampler.PlayTime(), played);
    Engine::SetPaused(false);
    for (int i = 0; i < 30; ++i) Engine::Frame(1.0);
    EXPECT_GT(sampler.Taken(), taken);
}

}  // namespace
}  // namespace idletree
