// The site section: a section of 30 points of 100 groups each drawn on the
// recording canvas, and `vosk-sheet section` of the same 30 files to PDF
// as a whole process (start to exit). The delivery: `vosk-sheet delivery`
// of a site file of 100 points of 100 rows (exchange XML and report sheet
// PDF of each) as a whole process. The workbook of the same 100 points:
// built and written in the process, and `vosk-sheet workbook` as a whole
// process (the target is under 2 s).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/recording_canvas.h"
#include "render/site_section.h"
#include "render/site_section_drawing.h"
#include "platform/xlsx_output.h"
#include "settings/settings_store.h"
#include "site/workbook.h"
#include "survey/data_sheet.h"

namespace vosk {
namespace {

// Points drawn in the section benchmarks; the delivery and workbook benchmarks use
// kDeliveredPoints instead.
constexpr int kPoints = 30;

// A point on a slope: 100 groups of 5 to 15 cm, Nd rising with depth, and
// eight soil layers.
std::shared_ptr<SurveyData> SlopePoint(int i) {
    auto s = std::make_shared<SurveyData>();
    ClearSurvey(*s);
    s->heading[heading::kPointNumber] = "No." + std::to_string(i + 1);
    s->heading[heading::kDatumKind] = "TP";
    // Elevation falls by 0.7 per point from 40 and is written with the six decimals of
    // std::to_string, so point 1 reads 39.300000.
    s->heading[heading::kElevation] = std::to_string(40 - i * 0.7);
    s->heading[heading::kYear] = "2024";  // a date the delivery can write
    s->heading[heading::kMonth] = "5";
    s->heading[heading::kDay] = "20";
    int h = 0;
    for (int r = 1; r <= kBlowRowCount; ++r) {
        // Each group is 5 to 15 deep and h sums them into the depth of column 2; point 0, group 1
        // gives 5 + 7 = 12.
        int dh = 5 + (r * 7 + i) % 11;
        h += dh;
        int n = 1 + (r * (i + 3)) % 9 + r / 12;
        s->blow[r][1] = std::to_string(n);
        s->blow[r][2] = std::to_string(h);
        s->blow[r][3] = std::to_string(dh);
        // Column 4 scales the blows to a depth of 10: 4 blows over 12 give 3.333333.
        s->blow[r][4] = std::to_string(10.0 * n / dh);
    }
    const char* names[] = {"\x95\x5c\x93\x79", "\x83\x8d\x81\x5b\x83\x80", "\x94\x53\x90\xab\x93\x79",
                           "\x8d\xbb\x8e\xbf\x93\x79"};  // 表土, ローム, 粘性土, 砂質土
    for (int r = 1; r <= 8; ++r) {
        // The eight boundaries split h / 100 into equal eighths, the last one at h / 100 itself;
        // the names cycle from the second entry, since 1 % 4 is 1.
        s->soil[r][1] = std::to_string(h / 100.0 * r / 8);
        s->soil[r][2] = names[r % 4];
    }
    return s;
}

// The file names only label the sheets; nothing is written to disk here.
std::vector<SectionSheet> SlopeSheets() {
    std::vector<SectionSheet> sheets;
    for (int i = 0; i < kPoints; ++i) sheets.push_back({"P" + std::to_string(i + 1) + ".vkr", SlopePoint(i)});
    return sheets;
}

// Defaults for the sheet, its ranges and every font from 1 to kSheetFontCount, with plot lines one
// pixel wide.
SettingsStore BenchSettings() {
    SettingsStore s;
    ApplySettingsDefaults(s.sheet);
    ApplyRangeDefaults(s.sheet);
    for (int i = 1; i <= kSheetFontCount; ++i) s.fonts[i] = DefaultFont(i);
    s.sheet.plotLineWidthPx = 1;
    return s;
}

void BM_SectionOnRecordingCanvas(benchmark::State& state) {
    const SettingsStore settings = BenchSettings();
    SiteSection section;
    // A true result from BuildSiteSection is treated as a refusal and ends the benchmark before
    // any timing.
    if (BuildSiteSection(SlopeSheets(), {}, section)) {
        state.SkipWithError("section refused");
        return;
    }
    RecordingCanvas canvas(600, 600);
    for (auto _ : state) {
        // Clearing before each draw keeps the ops of one drawing only, so the ops counter below
        // counts a single section.
        canvas.Clear();
        DrawSiteSection(canvas, section, settings);
        benchmark::DoNotOptimize(canvas.ops().data());
    }
    state.counters["ops"] = static_cast<double>(canvas.ops().size());
}
BENCHMARK(BM_SectionOnRecordingCanvas)->Unit(benchmark::kMillisecond);

void BM_SectionToolToPdf(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vosk-section-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::string cmd = std::string(VOSK_SHEET_TOOL) + " section";
    for (int i = 0; i < kPoints; ++i) {
        fs::path file = dir / ("P" + std::to_string(i + 1) + ".vkr");
        // Each point is written as a data sheet file once, before the timed loop, so only the tool
        // run is measured.
        WriteFileAtomically(file, FormatDataSheet(*SlopePoint(i), ""));
        cmd += " " + file.string();
    }
    cmd += " -o " + (dir / "section.pdf").string();
    // std::system blocks until the tool exits, so each iteration times one whole process; a
    // non-zero status marks the run as failed.
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("vosk-sheet section failed");
    if (!std::getenv("VOSK_KEEP_BENCH_FILES")) fs::remove_all(dir);
}
BENCHMARK(BM_SectionToolToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

constexpr int kDeliveredPoints = 100;

void BM_DeliveryToolWholeProcess(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vosk-delivery-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string tool = VOSK_SHEET_TOOL;
    // The tool itself makes the site file from the written sheets, outside the timed loop; if that
    // fails there is nothing to deliver.
    std::string make = tool + " site " + (dir / "site.vks").string();
    for (int i = 0; i < kDeliveredPoints; ++i) {
        fs::path file = dir / ("P" + std::to_string(i + 1) + ".vkr");
        WriteFileAtomically(file, FormatDataSheet(*SlopePoint(i), ""));
        make += " " + file.string();
    }
    if (std::system((make + " --client bench").c_str()) != 0) {
        state.SkipWithError("vosk-sheet site failed");
        return;
    }
    const std::string deliver = tool + " delivery " + (dir / "site.vks").string() + " -o " + (dir / "out").string() +
                                " --replace";
    for (auto _ : state)
        if (std::system(deliver.c_str()) != 0) state.SkipWithError("vosk-sheet delivery failed");
    state.counters["points"] = kDeliveredPoints;
    if (!std::getenv("VOSK_KEEP_BENCH_FILES")) fs::remove_all(dir);
}
// Three iterations only, since each one delivers the XML and the PDF of all 100 points.
BENCHMARK(BM_DeliveryToolWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_WorkbookOfSite(benchmark::State& state) {
    std::vector<Site::Row> rows;
    for (int i = 0; i < kDeliveredPoints; ++i) {
        Site::Row row;
        // The sheet pairs a name with a survey held in memory, so no file is read; positions step
        // by 10.
        row.point.sheet = {"P" + std::to_string(i + 1) + ".vkr", SlopePoint(i)};
        row.position = std::to_string(10 * i);
        rows.push_back(std::move(row));
    }
    const NRelation relation = *ParseNRelation(kDefaultRelation);
    size_t bytes = 0;
    for (auto _ : state) {
        // The workbook is built and encoded to bytes in memory on each iteration without writing a
        // file, and bytes keeps the size of the last one.
        const std::optional<std::string> file = WorkbookXlsxBytes(BuildWorkbook(rows, relation, kDefaultRelation));
        if (!file) state.SkipWithError("workbook not written");
        bytes = file ? file->size() : 0;
    }
    state.counters["points"] = kDeliveredPoints;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WorkbookOfSite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WorkbookToolWholeProcess(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("vosk-workbook-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string tool = VOSK_SHEET_TOOL;
    std::string make = tool + " site " + (dir / "site.vks").string();
    for (int i = 0; i < kDeliveredPoints; ++i) {
        fs::path file = dir / ("P" + std::to_string(i + 1) + ".vkr");
        WriteFileAtomically(file, FormatDataSheet(*SlopePoint(i), ""));
        make += " " + file.string();
    }
    // The same site file as in the delivery benchmark, but made without the --client option.
    if (std::system(make.c_str()) != 0) {
        state.SkipWithError("vosk-sheet site failed");
        return;
    }
    // Each run writes the same site.xlsx; five whole-process iterations timed in real time, as in
    // the other tool benchmarks.
    const std::string workbook = tool + " workbook " + (dir / "site.vks").string() + " -o " + (dir / "site.xlsx").string();
    for (auto _ : state)
        if (std::system(workbook.c_str()) != 0) state.SkipWithError("vosk-sheet workbook failed");
    state.counters["points"] = kDeliveredPoints;
    if (!std::getenv("VOSK_KEEP_BENCH_FILES")) fs::remove_all(dir);
}
BENCHMARK(BM_WorkbookToolWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
}  // namespace vosk
