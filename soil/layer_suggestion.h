#pragma once
// Layer boundaries suggested from the blow table, for the engineer to review
// before they become soil layers. Each blow row's value is y = ln(Nd + 1);
// the suggestion is the partition of the rows into runs of consecutive rows
// that minimises the weighted squared spread of y inside the layers plus a
// penalty β for every boundary, found exactly by dynamic programming over
// all cut points. Every layer is at least the minimum thickness deep. β is
// 2σ²·ln n with σ a robust estimate of the noise of y, divided by the
// sensitivity: a larger sensitivity never gives fewer layers.
//
// Applying a suggestion to a soil name dialog's grid writes the layer
// bottoms and keeps the grid's names, in order, on the first layers.

#include <optional>
#include <vector>

#include "entry/cell_grid.h"
#include "entry/converted_n.h"
#include "soil/simple_soil_rules.h"
#include "survey/survey_data.h"

namespace vosk {

inline constexpr double kDefaultMinLayerThicknessCm = 20;
inline constexpr double kLowestMinLayerThicknessCm = 10;
inline constexpr double kHighestMinLayerThicknessCm = 100;
inline constexpr double kDefaultLayerSensitivity = 1;
// The noise estimate never falls below this, on the ln(Nd + 1) scale. Blows
// are counted whole: in a soft layer one blow more or less moves y by 0.3
// or more, and the counts repeat so often that the median of the
// differences is 0 on many real sheets; below this floor every sinking
// under the rods' own weight would be cut out as a layer of its own. It
// also keeps β positive on a perfectly constant profile.
inline constexpr double kLayerNoiseFloor = 0.3;

// One blow row as the suggestion reads it.
struct LayerInputRow {
    int row = 0;      // numbered from 1, as the check numbers the rows
    double n = 0;     // blows
    double depthCm = 0;
    // 10N/Δh; none when the row has no usable Δh: such a row is left out of
    // the fit but stays in its layer.
    std::optional<double> nd;
    double deltaHCm = 0;  // 0 without a usable Δh
};

struct LayerSuggestionOptions {
    double minThicknessCm = kDefaultMinLayerThicknessCm;  // 10 … 100, clamped
    double sensitivity = kDefaultLayerSensitivity;         // > 0
};

struct SuggestedLayer {
    int firstRow = 0;  // blow rows, numbered from 1
    int lastRow = 0;
    double topM = 0;
    double bottomM = 0;  // the depth of the last row
    double thicknessM = 0;
    // Over the rows with a usable Δh (none when the layer has none): the
    // Δh-weighted mean Nd, the smallest and the largest.
    std::optional<double> ndMean;
    std::optional<double> ndMin;
    std::optional<double> ndMax;
    FieldText convertedN;  // of the mean, as the check window converts Nd
    int Rows() const { return lastRow - firstRow + 1; }
};

struct LayerSuggestion {
    std::vector<SuggestedLayer> layers;
    double sigma = 0;  // the noise estimate of y
    double beta = 0;   // the penalty per boundary, sensitivity applied
};

// The rows the check numbers (from row 1 while N and the depth are numbers)
// with Nd from N and Δh by the blow table's rule; a row with N = 0 (sunk
// under the rod's own weight) has Nd 0.
std::vector<LayerInputRow> LayerInputRows(const SurveyData& survey);

// The suggestion for `rows`; empty when there are none. Deterministic: a
// tie between partitions goes to fewer layers.
LayerSuggestion SuggestLayers(const std::vector<LayerInputRow>& rows, const LayerSuggestionOptions& options,
                              const NRelation& relation);

// The layer bottoms into the simple soil grid: line k gets the bottom of
// layer k ("%.2f" m) and the name (and the stored description, through
// `origins`) of the grid's k-th layer by depth; lines for further layers get
// an empty name, lines beyond the layers are emptied.
void ApplyLayersToSimpleGrid(const std::vector<SuggestedLayer>& layers, CellGrid& grid, SoilLayerOrigins& origins);

// The same for the JACIC grid: line k keeps every column of the grid's k-th
// layer but the depth; a new line gets the depth and the default display
// flags, nothing else.
void ApplyLayersToJacicGrid(const std::vector<SuggestedLayer>& layers, CellGrid& grid);

}  // namespace vosk
