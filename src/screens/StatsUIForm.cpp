/*
 * Shows the session's play time, the best level, a row for each unlocked layer, and a chart of
 * energy and gold. OnOpen rebuilds the rows and draws everything; after that OnUpdate refreshes
 * the texts on each call but redraws the chart only when the sampler's state no longer matches
 * what was drawn. The samples belong to the main screen, so they are looked up for each use and
 * may be absent.
 */
#include "screens/StatsUIForm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/GameUIForm.h"
#include "screens/StatsSampler.h"
#include "time/TimeHelper.h"

namespace idletree {

namespace {

// RefreshTexts finds these widgets by name and uses the results without a null check, so a renamed
// widget must change in both places.
void BuildLayerRow(ListItem& item) {
    WidgetSet& w = item.Widgets();
    w.AddText("txt_name").SetAlignment(TextAlignment::Left);
    w.AddText("txt_points");
    w.AddText("txt_best");
    w.AddText("txt_total");
}

}  // namespace

StatsUIForm::StatsUIForm() {
    WidgetSet& w = Widgets();
    txt_playTime = &w.AddText("txt_playTime");
    txt_bestLevel = &w.AddText("txt_bestLevel");
    lst_layers = &w.AddList("lst_layers", BuildLayerRow);
    chart_currency = &w.AddChart("chart_currency");
    chart_currency->AddSeries(EnergySeries, Rgba{87, 190, 133, 255});
    chart_currency->AddSeries(GoldSeries, Rgba{255, 200, 40, 255});
    chart_currency->SetXLabel("秒");
    chart_currency->SetYLabel("对数刻度");
    w.AddButton("btn_Close", "关闭", [this] { Close(); });
    // Room for a full ring of samples, so refilling the buffer for a series does not reallocate.
    m_points.reserve(StatsSampler::Capacity);
}

StatsUIForm::~StatsUIForm() = default;

void StatsUIForm::OnOpen(const std::any&) {
    lst_layers->Clear();
    // Locked layers get a row too, with the layer's number as its key. RefreshTexts turns the key
    // back into a layer and sets the visibility, so a layer unlocked while the form is open
    // appears without rebuilding the list.
    for (Layer layer : AllLayers) lst_layers->AddItem(static_cast<int>(layer));
    RefreshTexts();
    RefreshChart();
}

void StatsUIForm::OnUpdate(float, float) {
    RefreshTexts();
    // Taken() is compared because Count() stops at 360 once the ring is full, while Taken() still
    // grows with each sample.
    const StatsSampler* sampler = Sampler();
    // A new sample, or a main screen gone whose samples are still drawn.
    if (sampler != nullptr ? sampler->Taken() != m_chartTaken : chart_currency->PointCount() != 0) RefreshChart();
}

const StatsSampler* StatsUIForm::Sampler() const {
    // Looked up each time: the main screen may close while this form is open.
    if (!UIFormManager::Exists()) return nullptr;
    // The cast gives null both when no such form is found and when the form is of another type.
    const auto* main = dynamic_cast<const GameUIForm*>(UIFormManager::Instance().FindUIForm("GameUIForm"));
    return main == nullptr ? nullptr : &main->Stats();
}

// Missing sources have fallbacks: no sampler reads as 0 seconds, no record as level 1, and no
// player hides the rows. Play time is cut to whole seconds, so 75.9 is shown as 75.
void StatsUIForm::RefreshTexts() {
    const StatsSampler* sampler = Sampler();
    // Whole seconds; an int holds some 68 years of play.
    const double seconds = sampler == nullptr ? 0.0 : std::clamp(sampler->PlayTime(), 0.0, 2.0e9);
    // The records keep no total play time: this counts the current session only, and says so.
    txt_playTime->SetText("本次游戏时长 " + TimeHelper::ToHHMMSS(static_cast<int>(seconds)));

    GlobalCtr& ctr = GlobalCtr::I();
    const GlobalMgr* record = ctr.globalMgr;
    txt_bestLevel->SetText("最高层数 " + NumberText(record == nullptr ? std::int64_t{1} : record->BestLevel()));

    PlayerEntity* player = ctr.Player.get();
    for (ListItem* item : lst_layers->Items()) {
        if (player == nullptr) {
            item->SetVisible(false);
            continue;
        }
        EntityBase& e = player->Get(static_cast<Layer>(item->Key()));
        item->SetVisible(e.unl);
        if (!e.unl) continue;
        WidgetSet& w = item->Widgets();
        w.Find<Text>("txt_name")->SetText(e.ResourceName());
        w.Find<Text>("txt_points")->SetText("数量 " + NumberText(e.points));
        w.Find<Text>("txt_best")->SetText("最高 " + NumberText(e.best));
        w.Find<Text>("txt_total")->SetText("总计 " + NumberText(e.total));
    }
}

void StatsUIForm::RefreshChart() {
    const StatsSampler* sampler = Sampler();
    if (sampler == nullptr || sampler->Count() == 0) {
        chart_currency->ClearPoints();
        // The count is recorded for an empty chart too, so that OnUpdate can tell when the first
        // sample arrives.
        m_chartTaken = sampler == nullptr ? 0 : sampler->Taken();
        return;
    }
    m_chartTaken = sampler->Taken();
    // The newest sample is the origin of the time axis: samples at 100, 110 and 120 seconds are
    // drawn at -20, -10 and 0. Latest() cannot be null here because an empty sampler returned
    // above.
    const double newest = sampler->Latest()->time;
    // The member buffer serves both series, and clear() keeps its capacity between refreshes.
    std::vector<ChartPoint>& points = m_points;
    for (int series = 0; series < 2; ++series) {
        points.clear();
        for (std::size_t i = 0; i < sampler->Count(); ++i) {
            const StatsSample& s = sampler->At(i);
            const BigDouble& v = series == 0 ? s.energy : s.gold;
            // The height is the power of ten, so 1000 is drawn at 3 and 1000000 at 6, which keeps
            // widely different amounts on one chart.
            points.push_back({s.time - newest, v.Log10()});
        }
        chart_currency->SetPoints(series == 0 ? EnergySeries : GoldSeries, points);
    }
}

}  // namespace idletree
