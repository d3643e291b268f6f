/*
 * Collects the course of a simulated run in memory and turns it into two CSV texts at the end.
 * Sample appends a row of amounts and levels, while Watch compares the game with what it
 * remembered from its previous call and logs the differences as events. Between samples a listener
 * on the message bus tracks the energy peak, which the next Sample uses up. Both read the live
 * game through GlobalCtr, so it has to exist when they are called.
 */
#include "app/sim/SimRecord.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "core/FieldTable.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "events/Constant.h"
#include "events/Messenger.h"
#include "layers/tg/TGEntity.h"
#include "persistence/GlobalMgr.h"
#include "platform/FileSystem.h"

namespace idletree {

namespace {

std::string Log10Cell(double v) {
    if (std::isnan(v) || v == -INFINITY) return {};  // nothing held: an empty cell, not a number
    if (v == INFINITY) return "inf";
    // An amount of 1500 is written as 3.1761.
    return fmt::format("{:.4f}", v);
}

// A text cell: quoted when it holds a comma, a quote or a line break.
std::string TextCell(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        // A quote inside a quoted cell is doubled, so 5" pipe becomes "5"" pipe".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Returns an empty string on success and the message otherwise; both CSV writers pass it on as
// their own result.
std::string WriteFile(const std::filesystem::path& file, const std::string& text) {
    const FsStatus written = FileSystem::WriteAtomic(file, text);
    return written ? std::string() : fmt::format("cannot write '{}': {}", file.string(), written.error);
}

}  // namespace

// The order is that of SimSample::log10: slot 0 is energy, slot 1 + i is layer i. Layer 0 appears
// as "gold", so the loop starts at 1.
const std::array<std::string, 1 + LayerCount>& SimSeriesNames() {
    static const std::array<std::string, 1 + LayerCount> names = [] {
        std::array<std::string, 1 + LayerCount> n;
        n[0] = "energy_points";
        n[1] = "gold";
        for (int i = 1; i < LayerCount; ++i) n[1 + i] = std::string(LayerNames[i]);
        return n;
    }();
    return names;
}

void SimRecord::Sample(double now) {
    GlobalCtr& ctr = GlobalCtr::I();
    PlayerEntity& player = *ctr.Player;
    SimSample s;
    s.time = now;
    // The row shows the highest energy since the last sample: after a rise to 1e6 and a drop to
    // 1e2 it holds 6, not 2. The current amount is included because the peak restarts from zero
    // and may have had no message since.
    s.log10[0] = BigDouble::Max(m_energyPeak, ctr.Number()).Log10();
    m_energyPeak = BigDouble::Zero;
    for (int i = 0; i < LayerCount; ++i) {
        const EntityBase& e = player.Get(AllLayers[i]);
        s.log10[1 + i] = e.points.Log10();
        if (e.unl) ++s.unlocks;
    }
    s.level = ctr.globalMgr->Level();
    s.bestLevel = ctr.globalMgr->BestLevel();
    m_samples.push_back(s);
}

SimRecord::SimRecord() {
    Messenger<>::AddListener(Constant::MoneyChange, Callback<>::Of<&SimRecord::NoteEnergy>(this));
}

SimRecord::~SimRecord() {
    // The bus may have been dropped already (a restart of the process state): nothing to remove.
    try {
        // Must name the same method and object as the constructor did; an entry left behind would
        // call into a destroyed object.
        Messenger<>::RemoveListener(Constant::MoneyChange, Callback<>::Of<&SimRecord::NoteEnergy>(this));
    } catch (const std::exception&) {
    }
}

void SimRecord::NoteEnergy() {
    const BigDouble n = GlobalCtr::I().Number();
    if (n > m_energyPeak) m_energyPeak = n;
}

// During the first Watch the given detail is replaced by "at start", which sets apart what a
// loaded save already had from what the run achieved.
void SimRecord::Add(double now, std::string event, Layer layer, int id, std::string detail) {
    m_events.push_back(SimEvent{now, std::move(event), std::string(LayerName(layer)), id,
                                m_first ? std::string("at start") : std::move(detail)});
}

// The shown and unlocked flags are never cleared here, so a layer that a reset hides and that
// later returns is logged once.
void SimRecord::Watch(double now) {
    PlayerEntity& player = *GlobalCtr::I().Player;
    for (int i = 0; i < LayerCount; ++i) {
        const Layer layer = AllLayers[i];
        EntityBase& e = player.Get(layer);
        if (!m_shown[i] && e.LayerShown()) {
            m_shown[i] = true;
            Add(now, "layer_shown", layer, 0, {});
        }
        if (!m_unl[i] && e.unl) {
            m_unl[i] = true;
            Add(now, "layer_unlocked", layer, 0, {});
        }
        const auto& access = LayerFields(layer).milestones;
        const std::vector<int>* owned = access ? access->owned(e) : nullptr;
        if (owned == nullptr) continue;
        std::vector<int>& seen = m_milestones[i];
        // Owned lists only grow between resets that clear them; a milestone counts the first time.
        for (int id : *owned) {
            if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
            seen.push_back(id);
            Add(now, "milestone", layer, id, {});
        }
    }
    // Completions are gathered before the running challenge is compared, so that a finished one is
    // not also logged as left. If 3 was running and now 5 is, an unfinished 3 gives
    // "challenge_left" and then "challenge_entered" for 5.
    auto& tg = player.Get<TGEntity>(Layer::TG);
    if (tg.ChallsList != nullptr) {
        for (int id : *tg.ChallsList) {
            if (std::find(m_challengesDone.begin(), m_challengesDone.end(), id) != m_challengesDone.end()) continue;
            m_challengesDone.push_back(id);
            Add(now, "challenge_completed", Layer::TG, id, {});
        }
    }
    if (tg.nowChall != m_running) {
        const bool completed = std::find(m_challengesDone.begin(), m_challengesDone.end(), m_running) != m_challengesDone.end();
        if (m_running != 0 && !completed) Add(now, "challenge_left", Layer::TG, m_running, "goal not reached");
        if (tg.nowChall != 0) Add(now, "challenge_entered", Layer::TG, tg.nowChall, {});
        m_running = tg.nowChall;
    }
    // Cleared last, since each Add in this call reads it.
    m_first = false;
}

// Includes challenges already completed at the start, as the first Watch adds those too.
int SimRecord::ChallengesDone() const { return static_cast<int>(m_challengesDone.size()); }

std::string SimRecord::WriteProgressCsv(const std::filesystem::path& file) const {
    std::string out = "time_s,time_h";
    for (const std::string& name : SimSeriesNames()) out += "," + name + "_log10";
    out += ",level,best_level,unlocks\n";
    // The cells must follow the header's order; a sample at 1800 seconds starts with
    // 1800.00,0.5000.
    for (const SimSample& s : m_samples) {
        out += fmt::format("{:.2f},{:.4f}", s.time, s.time / 3600.0);
        for (double v : s.log10) out += "," + Log10Cell(v);
        out += fmt::format(",{},{},{}\n", s.level, s.bestLevel, s.unlocks);
    }
    return WriteFile(file, out);
}

std::string SimRecord::WriteEventsCsv(const std::filesystem::path& file) const {
    std::string out = "time_s,time_h,event,layer,id,detail\n";
    for (const SimEvent& e : m_events) {
        out += fmt::format("{:.2f},{:.4f},{},{},{},{}\n", e.time, e.time / 3600.0, e.event, e.layer, e.id,
                           TextCell(e.detail));
    }
    return WriteFile(file, out);
}

}  // namespace idletree
