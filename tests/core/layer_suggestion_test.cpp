#include "soil/layer_suggestion.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "soil/jacic_soil_rules.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

// A blow row as typed: N and Δh in cm; the depth follows from the rows above.
struct Blow {
    double n;
    double dh;
};

// A sheet whose blow table holds `blows` from row 1, depths accumulated from
// 0 and Nd derived as the blow dialog stores it.
std::unique_ptr<SurveyData> Sheet(const std::vector<Blow>& blows) {
    auto survey = std::make_unique<SurveyData>();
    double depth = 0;
    for (size_t i = 0; i < blows.size(); ++i) {
        BlowRow& row = survey->blow[i + 1];
        depth += blows[i].dh;
        row[1] = FormatG(blows[i].n);
        row[2] = FormatG(depth);
        row[3] = FormatG(blows[i].dh);
        row[4] = FormatG(blows[i].n * 10 / blows[i].dh);
    }
    return survey;
}

// `count` rows of Δh `dh` with Nd `nd` (N = Nd·Δh/10).
std::vector<Blow> Bed(int count, double nd, double dh = 10) { return std::vector<Blow>(count, Blow{nd * dh / 10, dh}); }

std::vector<Blow> Join(std::initializer_list<std::vector<Blow>> runs) {
    std::vector<Blow> all;
    for (const auto& r : runs) all.insert(all.end(), r.begin(), r.end());
    return all;
}

// A small fixed generator: the same noise on every machine.
struct Noise {
    uint32_t state;
    int Next(int spread) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(2 * spread + 1)) - spread;
    }
};

// Integer blows around `nd` for rows of 10 cm.
std::vector<Blow> NoisyRun(int count, int nd, int spread, Noise& noise) {
    std::vector<Blow> rows;
    for (int i = 0; i < count; ++i) rows.push_back({static_cast<double>(std::max(0, nd + noise.Next(spread))), 10});
    return rows;
}

const NRelation kRelation = *ParseNRelation(kDefaultRelation);

LayerSuggestion Suggest(const SurveyData& survey, LayerSuggestionOptions options = {}) {
    return SuggestLayers(LayerInputRows(survey), options, kRelation);
}

std::vector<int> LastRows(const LayerSuggestion& s) {
    std::vector<int> rows;
    for (const SuggestedLayer& l : s.layers) rows.push_back(l.lastRow);
    return rows;
}

TEST(LayerSuggestion, ClearContrastsAreRecoveredExactly) {
    struct Case {
        const char* name;
        std::vector<Blow> blows;
        std::vector<int> lastRows;
    };
    const Case cases[] = {
        {"two layers", Join({Bed(12, 3), Bed(8, 20)}), {12, 20}},
        {"four layers", Join({Bed(6, 2), Bed(9, 15), Bed(5, 4), Bed(10, 40)}), {6, 15, 20, 30}},
        {"uneven rows", Join({Bed(4, 5, 25), Bed(7, 1, 10), Bed(3, 30, 20)}), {4, 11, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto survey = Sheet(c.blows);
        const LayerSuggestion s = Suggest(*survey);
        EXPECT_EQ(LastRows(s), c.lastRows);
        // Layers follow each other from the surface, bottoms at the last row's depth.
        double top = 0;
        for (const SuggestedLayer& l : s.layers) {
            EXPECT_DOUBLE_EQ(l.topM, top);
            EXPECT_DOUBLE_EQ(l.bottomM, ParseDecimal(survey->blow[l.lastRow][2]) / 100);
            EXPECT_NEAR(l.thicknessM, l.bottomM - l.topM, 1e-12);
            top = l.bottomM;
        }
    }
}

TEST(LayerSuggestion, NoisyContrastsAreRecoveredWithinOneRow) {
    for (uint32_t seed : {1u, 7u, 42u, 2024u, 99991u}) {
        SCOPED_TRACE(seed);
        Noise noise{seed};
        const auto survey =
            Sheet(Join({NoisyRun(10, 3, 1, noise), NoisyRun(12, 18, 3, noise), NoisyRun(8, 6, 1, noise),
                        NoisyRun(10, 35, 5, noise)}));
        const std::vector<int> expected{10, 22, 30, 40};
        const std::vector<int> found = LastRows(Suggest(*survey));
        ASSERT_EQ(found.size(), expected.size());
        for (size_t k = 0; k < expected.size(); ++k) EXPECT_LE(std::abs(found[k] - expected[k]), 1) << k;
    }
}

TEST(LayerSuggestion, ConstantProfileIsOneLayerWithItsFigures) {
    for (int rows : {1, 2, 30, 100}) {
        const auto survey = Sheet(Bed(rows, 6));
        const LayerSuggestion s = Suggest(*survey, {10, 10});
        ASSERT_EQ(s.layers.size(), 1u) << rows;
        const SuggestedLayer& l = s.layers[0];
        EXPECT_EQ(l.firstRow, 1);
        EXPECT_EQ(l.lastRow, rows);
        EXPECT_DOUBLE_EQ(*l.ndMean, 6);
        EXPECT_EQ(l.convertedN, "4.00");  // nd/1.5
        EXPECT_GT(s.beta, 0);
    }
}

TEST(LayerSuggestion, NoLayerIsThinnerThanTheMinimum) {
    Noise noise{5};
    // Alternating thin beds that a small penalty would cut row by row.
    std::vector<Blow> blows;
    for (int k = 0; k < 12; ++k) {
        const auto bed = NoisyRun(3, k % 2 ? 25 : 3, 1, noise);
        blows.insert(blows.end(), bed.begin(), bed.end());
    }
    const auto survey = Sheet(blows);
    for (double minimum : {10.0, 20.0, 35.0, 50.0, 100.0}) {
        for (double sensitivity : {1.0, 50.0}) {
            const LayerSuggestion s = Suggest(*survey, {minimum, sensitivity});
            ASSERT_FALSE(s.layers.empty());
            for (const SuggestedLayer& l : s.layers) EXPECT_GE(l.thicknessM * 100, minimum - 1e-9) << minimum;
        }
    }
    // Beyond the allowed range the minimum is held at its bounds.
    EXPECT_EQ(LastRows(Suggest(*survey, {1, 50})), LastRows(Suggest(*survey, {10, 50})));
    EXPECT_EQ(LastRows(Suggest(*survey, {500, 50})), LastRows(Suggest(*survey, {100, 50})));
}

TEST(LayerSuggestion, MoreSensitivityNeverGivesFewerLayers) {
    for (uint32_t seed : {3u, 11u, 12345u}) {
        Noise noise{seed};
        std::vector<Blow> blows;
        for (int k = 0; k < 10; ++k) {
            const auto bed = NoisyRun(4 + k % 5, 2 + 7 * (k * 3 % 5), 2, noise);
            blows.insert(blows.end(), bed.begin(), bed.end());
        }
        const auto survey = Sheet(blows);
        size_t before = 0;
        bool changed = false;
        for (double s = 0.05; s <= 40; s *= 1.25) {
            const size_t count = Suggest(*survey, {20, s}).layers.size();
            EXPECT_GE(count, before) << "seed " << seed << " sensitivity " << s;
            changed = changed || (before != 0 && count != before);
            before = count;
        }
        EXPECT_TRUE(changed) << "the sensitivity moved nothing";
    }
}

TEST(LayerSuggestion, SelfWeightRowsInsideASoftLayerDoNotSplitIt) {
    struct Case {
        const char* name;
        std::vector<Blow> blows;
        std::vector<int> lastRows;
    };
    const Case cases[] = {
        // A soft clay of 1 to 3 blows in which the rods twice sank under
        // their own weight, over a dense sand.
        {"clay over sand",
         {{2, 10}, {1, 10}, {3, 10}, {0, 25}, {1, 10}, {2, 10}, {0, 20}, {0, 15}, {1, 10}, {2, 10}, {1, 10},
          {3, 10}, {20, 10}, {24, 10}, {19, 10}, {22, 10}, {26, 10}, {21, 10}},
         {12, 18}},
        // One blow in 15 cm with long sinks between, as the rods go through
        // a peat: a noise estimate of nothing must not cut every sink out.
        {"peat",
         {{1, 15}, {1, 15}, {0, 20}, {1, 15}, {1, 15}, {0, 25}, {1, 15}, {1, 12}, {1, 15}, {6, 15}, {7, 15},
          {6, 15}, {7, 15}, {6, 15}},
         {9, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto survey = Sheet(c.blows);
        const LayerSuggestion s = Suggest(*survey);
        EXPECT_EQ(LastRows(s), c.lastRows);
        ASSERT_FALSE(s.layers.empty());
        EXPECT_DOUBLE_EQ(*s.layers[0].ndMin, 0);
    }
}

TEST(LayerSuggestion, RowWithoutUsableDeltaHStaysInTheTableButOutOfTheFit) {
    auto survey = Sheet({{4, 10}, {9, 10}, {2, 20}, {30, 10}, {30, 10}, {30, 10}});
    // Row 2 lost its Δh: its 9 blows would otherwise make a layer of their own.
    survey->blow[2][3] = "";
    survey->blow[2][4] = "";
    const LayerSuggestion s = Suggest(*survey);
    ASSERT_EQ(s.layers.size(), 2u);
    const SuggestedLayer& soft = s.layers[0];
    EXPECT_EQ(soft.firstRow, 1);
    EXPECT_EQ(soft.lastRow, 3);
    EXPECT_EQ(soft.Rows(), 3);
    EXPECT_DOUBLE_EQ(soft.bottomM, 0.40);
    // Δh-weighted: (4·10 + 1·20) / 30.
    EXPECT_DOUBLE_EQ(*soft.ndMean, 2);
    EXPECT_DOUBLE_EQ(*soft.ndMin, 1);
    EXPECT_DOUBLE_EQ(*soft.ndMax, 4);
    EXPECT_EQ(soft.convertedN, ConvertedN(kRelation, "2"));
    EXPECT_EQ(s.layers[1].convertedN, "20.00");

    // A layer with no usable Δh at all has no figures, and no rows give no layers.
    auto lost = Sheet(Bed(3, 5));
    for (int r = 1; r <= 3; ++r) lost->blow[r][3] = "0";
    const LayerSuggestion none = Suggest(*lost);
    ASSERT_EQ(none.layers.size(), 1u);
    EXPECT_FALSE(none.layers[0].ndMean);
    EXPECT_TRUE(none.layers[0].convertedN.empty());
    EXPECT_TRUE(Suggest(*Sheet({})).layers.empty());
}

TEST(LayerSuggestion, SameRowsGiveTheSameLayers) {
    Noise noise{77};
    const auto survey = Sheet(Join({NoisyRun(20, 4, 2, noise), NoisyRun(20, 12, 4, noise)}));
    const LayerSuggestion first = Suggest(*survey, {15, 3});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(LastRows(Suggest(*survey, {15, 3})), LastRows(first));
}

// Three layers suggested at 0.5, 1.2 and 2.0 m.
std::vector<SuggestedLayer> ThreeLayers() {
    std::vector<SuggestedLayer> layers(3);
    layers[0].bottomM = 0.5;
    layers[1].bottomM = 1.2;
    layers[2].bottomM = 2.0;
    return layers;
}

TEST(LayerSuggestionApply, SimpleGridKeepsNamesAndDescriptionsInDepthOrder) {
    auto survey = std::make_unique<SurveyData>();
    // Stored deepest first in the grid: the names go on in depth order.
    survey->soil[1][1] = "3.00";
    survey->soil[1][2] = "sand";
    survey->soil[1][3] = "sand3";
    survey->soil[2][1] = "1.00";
    survey->soil[2][2] = "clay";
    survey->soil[2][3] = "clay3";
    CellGrid grid = SimpleSoilTable(*survey);
    SoilLayerOrigins origins(grid);

    ApplyLayersToSimpleGrid(ThreeLayers(), grid, origins);
    using soil_column::kDepth, soil_column::kName;
    EXPECT_EQ(grid.Cell(1, kDepth), "0.50");
    EXPECT_EQ(grid.Cell(1, kName), "clay");
    EXPECT_EQ(grid.Cell(2, kDepth), "1.20");
    EXPECT_EQ(grid.Cell(2, kName), "sand");
    EXPECT_EQ(grid.Cell(3, kDepth), "2.00");
    EXPECT_EQ(grid.Cell(3, kName), "");
    EXPECT_EQ(grid.UsedLength(), 3);

    ASSERT_TRUE(StoreSoilTable(grid, origins, *survey));
    EXPECT_EQ(survey->soil[1][3], "clay3");
    EXPECT_EQ(survey->soil[2][3], "sand3");
    EXPECT_EQ(survey->soil[3][3], "");

    // Fewer layers than names: the lines beyond are removed.
    std::vector<SuggestedLayer> one(1);
    one[0].bottomM = 2.5;
    ApplyLayersToSimpleGrid(one, grid, origins);
    EXPECT_EQ(grid.UsedLength(), 1);
    EXPECT_EQ(grid.Cell(1, kName), "clay");
}

TEST(LayerSuggestionApply, JacicGridKeepsEveryColumnButTheDepth) {
    auto survey = std::make_unique<SurveyData>();
    survey->soil[1][1] = "0.80";
    survey->soil[1][2] = "silt";
    survey->soil[1][3] = "12";
    survey->soil[1][7] = "3";
    CellGrid grid = SoilRowsToGrid(*survey);
    const JacicLine before = ReadJacicLine(grid, 1);

    ApplyLayersToJacicGrid(ThreeLayers(), grid);
    JacicLine first = ReadJacicLine(grid, 1);
    EXPECT_EQ(first[jacic_column::kDepth], "0.50");
    first[jacic_column::kDepth] = before[jacic_column::kDepth];
    EXPECT_EQ(first, before);
    JacicLine expectedNew;
    SetFlagColumns(expectedNew, kDefaultSoilFlags);
    expectedNew[jacic_column::kDepth] = "2.00";
    EXPECT_EQ(ReadJacicLine(grid, 3), expectedNew);
    EXPECT_EQ(grid.UsedLength(), 3);
}

}  // namespace
}  // namespace vosk
