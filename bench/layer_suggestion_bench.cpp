// The layer suggestion for a full blow table, as the suggestion dialog
// recomputes it on every move of its controls.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "soil/layer_suggestion.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

// 100 rows of 10 cm: five beds of twenty rows with Nd around 2, 12, 5, 25
// and 40, one blow of scatter either way.
std::unique_ptr<SurveyData> FullTable() {
    auto survey = std::make_unique<SurveyData>();
    const int beds[] = {2, 12, 5, 25, 40};
    for (int r = 1; r <= kBlowRowCount; ++r) {
        const int n = beds[(r - 1) / 20] + (r * 7 % 3) - 1;
        BlowRow& row = survey->blow[r];
        row[1] = std::to_string(n);
        row[2] = std::to_string(r * 10);
        row[3] = "10";
        row[4] = FormatG(n);
    }
    return survey;
}

const NRelation kRelation = *ParseNRelation(kDefaultRelation);

// The partition alone, from the rows as read.
void BM_SuggestLayers100Rows(benchmark::State& state) {
    auto survey = FullTable();
    const std::vector<LayerInputRow> rows = LayerInputRows(*survey);
    for (auto _ : state) benchmark::DoNotOptimize(SuggestLayers(rows, {}, kRelation));
}
BENCHMARK(BM_SuggestLayers100Rows)->Unit(benchmark::kMicrosecond);

// From the survey: reading the rows, then the partition.
void BM_SuggestLayersFromSurvey(benchmark::State& state) {
    auto survey = FullTable();
    for (auto _ : state) benchmark::DoNotOptimize(SuggestLayers(LayerInputRows(*survey), {}, kRelation));
}
BENCHMARK(BM_SuggestLayersFromSurvey)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vosk
