#pragma once
// What a simulator run keeps: samples of the currencies over time and the moments that mattered,
// and the files made from them (progress.csv, events.csv, progress.png).
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/Layer.h"

namespace idletree {

struct SimSample {
    double time = 0.0;  // game seconds since the run began
    // log10 of the energy points, then of each layer's points in layer order (ZF's are the gold);
    // -infinity for none. The auto-attack spends every energy point each second, so their column
    // holds the most held since the row before, not the balance at that instant.
    std::array<double, 1 + LayerCount> log10{};
    std::int64_t level = 0;
    std::int64_t bestLevel = 0;
    int unlocks = 0;  // layers unlocked
};

struct SimEvent {
    double time = 0.0;
    std::string event;  // layer_shown, layer_unlocked, milestone, challenge_entered, ...
    std::string layer;
    int id = 0;
    std::string detail;
};

// The series' names, in the order of SimSample::log10.
const std::array<std::string, 1 + LayerCount>& SimSeriesNames();

class SimRecord {
public:
    // Keeps the energy points' peak from every change of them (the "MoneyChange" broadcast), so
    // what a tick adds counts even when the auto-attack spends it within the same frame.
    SimRecord();
    ~SimRecord();
    SimRecord(const SimRecord&) = delete;
    SimRecord& operator=(const SimRecord&) = delete;

    // Reads the game now: a sample, and an event for everything that changed since the last look.
    // The first look records what is already there (a loaded save) at its time.
    void Sample(double now);
    // Keeps the most energy points held since the last sample; called on every change of them.
    void NoteEnergy();
    void Watch(double now);

    const std::vector<SimSample>& Samples() const { return m_samples; }
    const std::vector<SimEvent>& Events() const { return m_events; }
    int ChallengesDone() const;

    // Each returns an empty text on success, else what went wrong.
    std::string WriteProgressCsv(const std::filesystem::path& file) const;
    std::string WriteEventsCsv(const std::filesystem::path& file) const;

private:
    void Add(double now, std::string event, Layer layer, int id, std::string detail);

    std::vector<SimSample> m_samples;
    std::vector<SimEvent> m_events;
    bool m_first = true;
    BigDouble m_energyPeak = BigDouble::Zero;
    std::array<bool, LayerCount> m_shown{};
    std::array<bool, LayerCount> m_unl{};
    std::array<std::vector<int>, LayerCount> m_milestones;
    std::vector<int> m_challengesDone;
    int m_running = 0;
};

// The chart of the samples: log10 of each currency against game hours, with axes, a legend and a
// title. Returns an empty text on success, else what went wrong.
std::string WriteProgressChart(const std::vector<SimSample>& samples, const std::string& title,
                               const std::filesystem::path& file);

}  // namespace idletree
