// The site in the window: opening a site of 100 points of 100 rows each,
// and switching from one point to the next, from the command to the sheet
// painted.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/site_workspace.h"
#include "app/vosk_doc.h"
#include "app/vosk_view.h"
#include "platform/message_service.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"
#include "survey/numbers.h"
#include "survey/survey_data.h"

namespace vosk {
namespace {

constexpr int kPoints = 100;

// A folder of 100 sheets, every blow row filled, and the site file of them.
struct HundredPoints {
    QTemporaryDir dir;
    QString site;
    MessageRecorder quiet;

    HundredPoints() {
        qputenv("VOSK_DRIVES", dir.filePath("drives").toUtf8());
        auto survey = std::make_unique<SurveyData>();
        LoadSettings(Settings(), *survey, false);
        for (int r = 1; r <= kBlowRowCount; ++r) {
            survey->blow[r][1] = FormatInteger(r % 17 + 1);
            survey->blow[r][2] = FormatInteger(r * 10);
            survey->blow[r][3] = "10";
            survey->blow[r][4] = FormatInteger(r % 17 + 1);
        }
        std::string list = "vosk-site 1\nthreshold=10\nby-depth=0\n";
        for (int p = 1; p <= kPoints; ++p) {
            survey->heading[heading::kPointNumber] = "K-" + FormatInteger(p);
            survey->heading[heading::kElevation] = FormatFixed(20 - p * 0.05, 2);
            const std::string name = "K-" + std::to_string(p) + ".vkr";
            std::ofstream(dir.filePath(QString::fromStdString(name)).toStdString(), std::ios::binary)
                << FormatDataSheet(*survey, "1");
            list += "\n[point]\nsheet=" + name + "\nat=" + std::to_string((p - 1) * 10) + "\n";
        }
        site = dir.filePath("site.vks");
        std::ofstream(site.toStdString(), std::ios::binary) << list;
    }
};

HundredPoints& Points() {
    static HundredPoints points;
    return points;
}

// ファイル → 地点ファイルを開く's work: the site file, every point's sheet
// under its lock, the panel filled.
void BM_OpenSiteOf100PointsOf100Rows(benchmark::State& st) {
    HundredPoints& p = Points();
    CVoskDoc doc;
    CMainFrame frame(&doc);
    frame.View()->OnInitialUpdate();
    frame.show();
    for (auto _ : st) {
        if (!frame.OpenSite(p.site) || frame.Workspace()->Count() != kPoints) st.SkipWithError("not opened");
        st.PauseTiming();
        frame.CloseSite();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_OpenSiteOf100PointsOf100Rows)->Unit(benchmark::kMillisecond);

// 次の地点 (Alt+Down) to the next point's sheet of 100 rows painted, back
// with 前の地点 at the end.
void BM_SwitchPointToPaintedSheet(benchmark::State& st) {
    HundredPoints& p = Points();
    CVoskDoc doc;
    CMainFrame frame(&doc);
    frame.View()->OnInitialUpdate();
    frame.show();
    frame.OpenSite(p.site);
    QAction* next = frame.Action(command::kNextPoint);
    QAction* previous = frame.Action(command::kPreviousPoint);
    bool forward = true;
    QElapsedTimer clock;
    for (auto _ : st) {
        clock.start();
        const int before = frame.Workspace()->Current();
        (forward ? next : previous)->trigger();
        // Rendered at once, as the screen shows it.
        benchmark::DoNotOptimize(frame.View()->viewport()->grab());
        st.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) * 1e-9);
        if (frame.Workspace()->Current() == before) st.SkipWithError("no switch");
        const int at = frame.Workspace()->Current();
        if (at == kPoints - 1) forward = false;
        if (at == 0) forward = true;
    }
}
BENCHMARK(BM_SwitchPointToPaintedSheet)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vosk
