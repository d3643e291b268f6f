#pragma once
// `idletree sim`: the balance simulator. A bot plays the real game headless at full speed for a
// number of game hours and leaves progress.csv, events.csv and progress.png behind.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/SimRule.h"

namespace idletree {

struct SimOptions {
    double hours = 0.0;
    SimStrategy strategy = SimStrategy::Greedy;
    std::optional<std::string> dataDir;  // start from the save here (never written)
    std::string outDir = "sim-out";
    std::uint32_t seed = 1;
    double step = 1.0 / 60.0;  // seconds of one frame
    std::optional<std::string> clock;
    bool help = false;
    bool version = false;  // --version, as every subcommand takes
};

// The words after `sim`. On a bad flag or value the result is empty and `error` says why.
std::optional<SimOptions> ParseSimArgs(const std::vector<std::string>& args, std::string& error);

std::string SimHelpText();

// Runs the simulator on the words after `sim`. Exit status: 0 done, 1 the run failed (a
// directory or output file that cannot be used, a file that cannot be written, standard output
// closed, a game that does not start), 2 a usage error.
int RunSim(const std::vector<std::string>& args);

}  // namespace idletree
