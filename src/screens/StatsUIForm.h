#pragma once
// The statistics form (form StatsUI, 214), opened from the main screen's "统计" button: how long
// this session has played, the best level, every unlocked layer's points, best and total, and a
// chart of the energy points (each sample's peak) and the gold over the last hour from the main
// screen's sampler.
// The texts follow the game every frame; the chart is rebuilt when a new sample arrives.
//
// The samples are the open main screen's, looked up each frame (so a main screen that goes away
// leaves nothing dangling); without one the play time reads 0 and the chart stays empty.
//
// Widgets:
//   txt_playTime       "本次游戏时长 {0}" (this session's game time, "1:02:05"; the records keep no total)
//   txt_bestLevel      "最高层数 {0}"
//   lst_layers         one entry per layer, keyed by the layer's number (ZF 0 … TG 9), shown
//                      while the layer is unlocked:
//     txt_name           the layer's ResourceName()
//     txt_points         "数量 {0}"
//     txt_best           "最高 {0}"
//     txt_total          "总计 {0}"
//   chart_currency     series "能量点（每10秒最高）" (the most energy points held in each 10 s,
//                      since an attack spends them all) and "金币" (gold as it stands): x seconds
//                      before the newest sample (-3590 … 0), y log10 of the value (captions "秒"
//                      and "对数刻度"); zeros are left out
//   btn_Close          closes the form
#include <any>
#include <cstdint>
#include <vector>

#include "platform/UIForm.h"
#include "platform/Widgets.h"

namespace idletree {

class StatsSampler;

class StatsUIForm : public UIFormLogic {
public:
    // The legend says it is a peak: the pool itself drops to 0 at every attack.
    static constexpr const char* EnergySeries = "能量点（每10秒最高）";
    static constexpr const char* GoldSeries = "金币";

    StatsUIForm();
    ~StatsUIForm() override;

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // The texts, from the game as it stands.
    void RefreshTexts();
    // The chart, from the sampler's samples.
    void RefreshChart();

private:
    const StatsSampler* Sampler() const;

    Text* txt_playTime = nullptr;
    Text* txt_bestLevel = nullptr;
    ListContainer* lst_layers = nullptr;
    Chart* chart_currency = nullptr;

    // The sampler's count when the chart was last built.
    std::uint64_t m_chartTaken = 0;
    // Reused for each series, so a refresh allocates nothing once the hour is full.
    std::vector<ChartPoint> m_points;
};

}  // namespace idletree
