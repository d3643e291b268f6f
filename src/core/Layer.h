/*
 * Gives each layer a number that doubles as its index into the name table, so the enum, the count
 * and both arrays must change together.
 */
#pragma once
// The ten prestige layers, in the order every loop over them runs.
#include <array>
#include <optional>
#include <string_view>

namespace idletree {

enum class Layer : int { ZF = 0, JX = 1, EM = 2, BK = 3, MG = 4, BD = 5, SP = 6, SO = 7, WI = 8, TG = 9 };

inline constexpr int LayerCount = 10;

inline constexpr std::array<Layer, LayerCount> AllLayers = {Layer::ZF, Layer::JX, Layer::EM, Layer::BK, Layer::MG,
                                                            Layer::BD, Layer::SP, Layer::SO, Layer::WI, Layer::TG};

inline constexpr std::array<std::string_view, LayerCount> LayerNames = {"ZF", "JX", "EM", "BK", "MG",
                                                                        "BD", "SP", "SO", "WI", "TG"};

// The layer must be one of the ten enumerators; the index is not range-checked.
constexpr std::string_view LayerName(Layer l) { return LayerNames[static_cast<int>(l)]; }

// Matching is exact: "EM" is found at index 2 and gives Layer::EM, while "em" gives nullopt.
constexpr std::optional<Layer> LayerFromName(std::string_view name) {
    for (int i = 0; i < LayerCount; ++i) {
        if (LayerNames[i] == name) return static_cast<Layer>(i);
    }
    return std::nullopt;
}

}  // namespace idletree
