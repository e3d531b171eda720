// The field record import: a project of 25 points of 100 blow groups each,
// as the field app's CSV and as its JSON backup, read and made into sheets
// in the core, and `vosk-sheet import-field` of each into a folder as a
// whole process (start to exit).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/file_io.h"
#include "settings/settings_store.h"
#include "site/field_import.h"

namespace vosk {
namespace {

constexpr int kFieldPoints = 25;
constexpr int kFieldRows = 100;

// One blow group: n is its blow count, pen its penetration and cum the running sum of pen down to
// it.
struct Blow {
    int n;
    double pen, cum;
};

// Point i: 100 groups of 1 to 4.5 cm, N rising with depth.
std::vector<Blow> FieldBlows(int i) {
    std::vector<Blow> blows;
    double cum = 0;
    for (int r = 1; r <= kFieldRows; ++r) {
        // Penetration steps by 0.5 from 1 to 4.5; for point 0, group 1 gives 1 + 7 × 0.5 = 4.5 and
        // group 2 gives 1 + 6 × 0.5 = 4.
        const double pen = 1 + ((r * 7 + i) % 8) * 0.5;
        cum += pen;
        // The modulo term scatters N over 1 to 9 and r / 12 adds one per twelve groups, so the
        // largest possible N is 1 + 8 + 8 = 17; point 0, group 1 gives 1 + 3 + 0 = 4.
        blows.push_back({1 + (r * (i + 3)) % 9 + r / 12, pen, cum});
    }
    return blows;
}

std::string Number(double v) {
    char text[32];
    // %.10g keeps the half steps and their sums short and exact, so 4.5 prints as 4.5 and 4 as 4,
    // without trailing zeros.
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

std::string FieldCsv() {
    std::string csv = "PointName,PointNumber,Sequence,BlowCount,PenetrationCm,CumulativeDepthCm,RecordedAt,ProjectNumber\r\n";
    for (int i = 0; i < kFieldPoints; ++i) {
        const std::vector<Blow> blows = FieldBlows(i);
        for (int r = 0; r < kFieldRows; ++r)
            csv += "K-" + std::to_string(i + 1) + "," + std::to_string(i + 1) + "," + std::to_string(r + 1) + "," +
                   std::to_string(blows[r].n) + "," + Number(blows[r].pen) + "," + Number(blows[r].cum) +
                   ",2026-09-30 10:00:00,R8-12\r\n";
    }
    return csv;
}

std::string FieldJson() {
    std::string json = R"({"schemaVersion": 1, "app": "cone-penetration-pwa", "project": {"projectNumber": "R8-12",
 "projectName": "市道1号線", "delivery": {"surveyTitle": "市道1号線 地盤調査", "clientName": "関東地方整備局",
 "contractorName": "株式会社 試験", "testerName": "山田 太郎"}}, "points": [)";
    for (int i = 0; i < kFieldPoints; ++i) {
        const std::vector<Blow> blows = FieldBlows(i);
        // A comma goes before every point and, below, before every measurement but the first,
        // which keeps both arrays valid JSON.
        json += std::string(i ? "," : "") + "{\"pointNumber\": " + std::to_string(i + 1) + ", \"pointName\": \"K-" +
                std::to_string(i + 1) + "\", \"status\": \"finished\", \"measurements\": [";
        for (int r = 0; r < kFieldRows; ++r)
            json += std::string(r ? "," : "") + "{\"sequence\": " + std::to_string(r + 1) + ", \"blowCount\": " +
                    std::to_string(blows[r].n) + ", \"penetrationCm\": " + Number(blows[r].pen) +
                    ", \"cumulativeDepthCm\": " + Number(blows[r].cum) + ", \"recordedAt\": \"2026-09-30T01:00:00.000Z\"}";
        json += "]}";
    }
    return json + "]}";
}

void BM_FieldImportInCore(benchmark::State& state, const std::string& bytes) {
    SheetSettings settings;
    std::vector<FieldImportFile> files;
    for (auto _ : state) {
        // files lives outside the loop and is handed to DoNotOptimize after each call, so the
        // planned output is not dropped as unused.
        FieldImportResult r = PlanFieldImport(bytes, {"out", "field", false}, settings, files);
        if (r.kind != FieldImportResult::Imported) state.SkipWithError("import refused");
        benchmark::DoNotOptimize(files.data());
    }
}
// Each record text is built once at registration and bound as the bytes argument, giving a csv and
// a json variant of the same benchmark.
BENCHMARK_CAPTURE(BM_FieldImportInCore, csv, FieldCsv())->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FieldImportInCore, json, FieldJson())->Unit(benchmark::kMillisecond);

void BM_ImportFieldToolWholeProcess(benchmark::State& state, const char* name, const std::string& bytes) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps parallel runs apart.
    const fs::path dir = fs::temp_directory_path() / ("vosk-field-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path record = dir / name;
    WriteFileAtomically(record, bytes);
    // --replace lets every iteration write over the folder the previous one filled; the tool's
    // standard output is discarded.
    const std::string cmd = std::string(VOSK_SHEET_TOOL) + " import-field " + record.string() + " -o " +
                            (dir / "out").string() + " --replace >/dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("vosk-sheet import-field failed");
    state.counters["points"] = kFieldPoints;
    if (!std::getenv("VOSK_KEEP_BENCH_FILES")) fs::remove_all(dir);
}
// Real time is measured because the work runs in a child process whose CPU time this process does
// not count; a fixed ten iterations bound the run.
BENCHMARK_CAPTURE(BM_ImportFieldToolWholeProcess, csv, "field.csv", FieldCsv())
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK_CAPTURE(BM_ImportFieldToolWholeProcess, json, "field.json", FieldJson())
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace vosk
