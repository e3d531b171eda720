#include "soil/layer_suggestion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "entry/blow_rules.h"
#include "soil/jacic_soil_rules.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

// Depths are typed in centimetres with at most a few decimals: a layer
// this much thinner than the minimum still has it.
constexpr double kThicknessSlackCm = 1e-6;

// 1.4826 × the median absolute deviation of the successive differences of
// y, over √2 (a difference holds the noise of two rows), never below the
// floor.
double NoiseOf(const std::vector<double>& y) {
    if (y.size() < 3) return kLayerNoiseFloor;
    std::vector<double> d;
    for (size_t i = 1; i < y.size(); ++i) d.push_back(y[i] - y[i - 1]);
    const double centre = Median(d);
    for (double& v : d) v = std::fabs(v - centre);
    return std::max(kLayerNoiseFloor, 1.4826 * Median(d) / std::sqrt(2.0));
}

// Σw, Σwy, Σwy² of rows 0 … i−1, for the spread of any run in constant time.
struct PrefixSums {
    std::vector<double> w{0}, wy{0}, wyy{0};
    void Add(double weight, double y) {
        w.push_back(w.back() + weight);
        wy.push_back(wy.back() + weight * y);
        wyy.push_back(wyy.back() + weight * y * y);
    }
    // Σ w·(y − ȳ)² of rows a … b−1.
    double Spread(size_t a, size_t b) const {
        const double sw = w[b] - w[a];
        if (sw <= 0) return 0;
        const double swy = wy[b] - wy[a];
        return std::max(0.0, (wyy[b] - wyy[a]) - swy * swy / sw);
    }
};

double TopOfFirstRow(const LayerInputRow& row) { return row.nd ? row.depthCm - row.deltaHCm : row.depthCm; }

SuggestedLayer Describe(const std::vector<LayerInputRow>& rows, size_t a, size_t b, double topCm,
                        const NRelation& relation) {
    SuggestedLayer layer;
    layer.firstRow = rows[a].row;
    layer.lastRow = rows[b - 1].row;
    layer.topM = topCm / 100;
    layer.bottomM = rows[b - 1].depthCm / 100;
    layer.thicknessM = (rows[b - 1].depthCm - topCm) / 100;
    double sum = 0, length = 0;
    for (size_t i = a; i < b; ++i) {
        if (!rows[i].nd) continue;
        const double nd = *rows[i].nd;
        sum += nd * rows[i].deltaHCm;
        length += rows[i].deltaHCm;
        layer.ndMin = layer.ndMin ? std::min(*layer.ndMin, nd) : nd;
        layer.ndMax = layer.ndMax ? std::max(*layer.ndMax, nd) : nd;
    }
    if (length > 0) {
        layer.ndMean = sum / length;
        layer.convertedN = ConvertedN(relation, FormatG(*layer.ndMean));
    }
    return layer;
}

// The lines of the grid that hold a layer, in the order the store would
// write them: numeric depths ascending (ties in grid order), then the lines
// with text but no numeric depth.
std::vector<int> LayerLinesByDepth(const CellGrid& grid, int depthColumn) {
    std::vector<int> lines;
    for (int l = 1; l <= grid.Lines(); ++l)
        if (grid.HasText(l)) lines.push_back(l);
    auto key = [&](int l) {
        const FieldText& depth = grid.Cell(l, depthColumn);
        return IsNumericText(depth) == 1 ? ParseDecimal(depth) : std::numeric_limits<double>::infinity();
    };
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) { return key(a) < key(b); });
    return lines;
}

FieldText BottomText(const SuggestedLayer& layer) { return FormatFixed(layer.bottomM, 2); }

}  // namespace

std::vector<LayerInputRow> LayerInputRows(const SurveyData& survey) {
    std::vector<LayerInputRow> rows;
    const int count = CountBlowRows(survey);
    for (int r = 1; r <= count; ++r) {
        const BlowRow& b = survey.blow[static_cast<size_t>(r)];
        LayerInputRow row;
        row.row = r;
        row.n = ParseDecimal(b[blow_column::kN]);
        row.depthCm = ParseDecimal(b[blow_column::kDepth]);
        // Nd as the blow table derives it; no Nd means no usable Δh.
        const FieldText nd = DeriveNd(b[blow_column::kN], b[blow_column::kDeltaH], AutoCalcSwitches{});
        if (!nd.empty() && std::isfinite(ParseDecimal(nd))) {
            row.nd = std::max(0.0, ParseDecimal(nd));
            row.deltaHCm = ParseDecimal(b[blow_column::kDeltaH]);
        }
        rows.push_back(row);
    }
    return rows;
}

LayerSuggestion SuggestLayers(const std::vector<LayerInputRow>& rows, const LayerSuggestionOptions& options,
                              const NRelation& relation) {
    LayerSuggestion result;
    const size_t n = rows.size();
    if (n == 0) return result;

    std::vector<double> fitted;
    double length = 0;
    for (const LayerInputRow& r : rows)
        if (r.nd) {
            fitted.push_back(std::log(*r.nd + 1));
            length += r.deltaHCm;
        }
    // A row of the table's mean Δh weighs 1.
    const double meanDeltaH = fitted.empty() ? 1 : length / static_cast<double>(fitted.size());
    PrefixSums sums;
    for (const LayerInputRow& r : rows)
        sums.Add(r.nd ? r.deltaHCm / meanDeltaH : 0, r.nd ? std::log(*r.nd + 1) : 0);

    result.sigma = NoiseOf(fitted);
    const double sensitivity = std::max(options.sensitivity, 1e-6);
    const double logN = std::log(static_cast<double>(std::max<size_t>(fitted.size(), 2)));
    result.beta = 2 * result.sigma * result.sigma * logN / sensitivity;
    const double minThickness =
        std::clamp(options.minThicknessCm, kLowestMinLayerThicknessCm, kHighestMinLayerThicknessCm);

    const double firstTop = TopOfFirstRow(rows.front());
    auto top = [&](size_t cut) { return cut == 0 ? firstTop : rows[cut - 1].depthCm; };

    // best[j]: the least cost of rows 0 … j−1 ending a layer at row j−1,
    // with fewest layers among equal costs; from[j] the cut before it.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    std::vector<double> best(n + 1, kNone);
    std::vector<int> layers(n + 1, 0);
    std::vector<size_t> from(n + 1, 0);
    best[0] = 0;
    for (size_t j = 1; j <= n; ++j) {
        for (size_t i = 0; i < j; ++i) {
            if (best[i] == kNone) continue;
            // The whole table as one layer is always a partition.
            const bool whole = i == 0 && j == n;
            if (!whole && rows[j - 1].depthCm - top(i) < minThickness - kThicknessSlackCm) continue;
            const double cost = best[i] + sums.Spread(i, j) + (i > 0 ? result.beta : 0);
            const int count = layers[i] + 1;
            const double tolerance = 1e-9 * std::max(1.0, std::fabs(cost));
            if (cost < best[j] - tolerance || (std::fabs(cost - best[j]) <= tolerance && count < layers[j])) {
                best[j] = cost;
                layers[j] = count;
                from[j] = i;
            }
        }
    }

    std::vector<size_t> cuts{n};
    while (cuts.back() != 0) cuts.push_back(from[cuts.back()]);
    std::reverse(cuts.begin(), cuts.end());
    for (size_t k = 1; k < cuts.size(); ++k)
        result.layers.push_back(Describe(rows, cuts[k - 1], cuts[k], top(cuts[k - 1]), relation));
    return result;
}

void ApplyLayersToSimpleGrid(const std::vector<SuggestedLayer>& layers, CellGrid& grid, SoilLayerOrigins& origins) {
    const std::vector<int> kept = LayerLinesByDepth(grid, soil_column::kDepth);
    CellGrid written(grid.Lines(), grid.Columns());
    std::vector<int> from;
    for (size_t k = 0; k < layers.size() && k < static_cast<size_t>(grid.Lines()); ++k) {
        const int line = static_cast<int>(k) + 1;
        written.SetCell(line, soil_column::kDepth, BottomText(layers[k]));
        if (k < kept.size()) written.SetCell(line, soil_column::kName, grid.Cell(kept[k], soil_column::kName));
        from.push_back(k < kept.size() ? kept[k] : 0);
    }
    grid = written;
    origins.Carry(from);
}

void ApplyLayersToJacicGrid(const std::vector<SuggestedLayer>& layers, CellGrid& grid) {
    const std::vector<int> kept = LayerLinesByDepth(grid, jacic_column::kDepth);
    CellGrid written(grid.Lines(), grid.Columns());
    for (size_t k = 0; k < layers.size() && k < static_cast<size_t>(grid.Lines()); ++k) {
        JacicLine line;
        if (k < kept.size()) {
            line = ReadJacicLine(grid, kept[k]);
        } else {
            SetFlagColumns(line, kDefaultSoilFlags);
        }
        line[jacic_column::kDepth] = BottomText(layers[k]);
        WriteJacicLine(written, static_cast<int>(k) + 1, line);
    }
    grid = written;
}

}  // namespace vosk
