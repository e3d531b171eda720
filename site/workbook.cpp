#include "site/workbook.h"

#include <algorithm>
#include <cmath>

#include "entry/blow_checks.h"
#include "entry/blow_table_text.h"
#include "platform/cp932.h"
#include "platform/drive_map.h"
#include "render/site_section.h"
#include "site/test_date.h"
#include "survey/heading_names.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

// The chart's axes end on the first ten of Nd at or past the largest, 50 at
// the least, and on the first half metre at or past the last depth, 1 m at
// the least, as the exchange data's graph.
constexpr double kNdAxisStep = 10;
constexpr double kNdAxisLeast = 50;
constexpr double kDepthAxisStep = 0.5;
constexpr double kDepthAxisLeast = 1;

// The blocks of a point's sheet, side by side: the heading, the blow table,
// the soil layers, then the chart.
constexpr int kHeadingColumn = 0;
constexpr int kBlowColumn = 3;
constexpr int kSoilColumn = kBlowColumn + 8;
constexpr int kChartColumn = kSoilColumn + 4;
constexpr int kTableRow = 2;  // the column headings; values below

// A number typed as the whole text, else the text (UTF-8) as it is; an
// empty cell for a blank one.
WorkbookCell NumberOrText(std::string_view cp932) {
    double value = 0;
    if (ParseSectionNumber(cp932, value)) return WorkbookCell::Of(value);
    return WorkbookCell::Of(Cp932ToUtf8(TrimCp932Blanks(cp932)));
}

// A number when the whole text is one, else an empty cell.
WorkbookCell NumberOnly(std::string_view cp932) {
    double value = 0;
    return ParseSectionNumber(cp932, value) ? WorkbookCell::Of(value) : WorkbookCell{};
}

WorkbookCell Optional(const std::optional<double>& value) {
    return value ? WorkbookCell::Of(*value) : WorkbookCell{};
}

WorkbookCell Head(std::string_view text) { return WorkbookCell::Of(std::string(text), WorkbookCell::Heading); }

// Heading fields as typed; codes that begin with 0 ("01") stay texts, so
// the zero is not lost.
WorkbookCell HeadingValue(std::string_view cp932) {
    const std::string_view t = TrimCp932Blanks(cp932);
    if (t.size() > 1 && t[0] == '0' && t[1] != '.') return WorkbookCell::Of(Cp932ToUtf8(t));
    return NumberOrText(t);
}

// The test date as a date when it forms one, else as the sheet gives it.
WorkbookCell TestDate(const HeadingFields& hd) {
    if (const std::optional<std::string> date = DeliveryDate(hd)) {
        WorkbookCell c;
        c.kind = WorkbookCell::Date;
        c.year = static_cast<int>(ParseInteger(date->substr(0, 4)));
        c.month = static_cast<int>(ParseInteger(date->substr(5, 2)));
        c.day = static_cast<int>(ParseInteger(date->substr(8, 2)));
        return c;
    }
    const FieldText typed = hd[heading::kDatePrefix] + hd[heading::kYear] + "/" + hd[heading::kMonth] + "/" + hd[heading::kDay];
    return typed == "//" ? WorkbookCell{} : WorkbookCell::Of(Cp932ToUtf8(typed));
}

constexpr std::string_view kOverviewColumns[] = {"地点", "ファイル", "位置", "緯度", "経度", "標高",
                                                 "試験日", "最終深さ", "最大 Nd", "エラー", "警告"};
constexpr double kOverviewWidths[] = {14, 28, 8, 14, 14, 8, 11, 9, 8, 7, 7};

Worksheet PointSheet(const std::string& name, const SurveyData& survey, const std::string& file,
                     const PointSummary& s, const NRelation& relation, std::string_view relationText) {
    Worksheet ws;
    ws.name = name;
    ws.frozenRows = kTableRow + 1;
    ws.Put(0, 0, Head("地点 " + s.name));
    ws.Put(0, kBlowColumn, WorkbookCell::Of(PathToUtf8(PathFromUtf8(file))));

    // The heading fields that have a name and a value.
    ws.Put(kTableRow, kHeadingColumn, Head("見出し"));
    ws.Put(kTableRow, kHeadingColumn + 1, Head("値"));
    int row = kTableRow + 1;
    for (int f = 1; f <= kHeadingFieldCount; ++f) {
        const std::string_view title = HeadingFieldTitle(f);
        if (title.empty() || TrimCp932Blanks(survey.heading[f]).empty()) continue;
        ws.Put(row, kHeadingColumn, WorkbookCell::Of(std::string(title)));
        ws.Put(row, kHeadingColumn + 1, HeadingValue(survey.heading[f]));
        ++row;
    }

    // The blow table as export writes it: the depth in metres, the five
    // fields, the converted N; the rows the sheet draws.
    for (size_t i = 0; i < kBlowCsvColumns.size(); ++i)
        ws.Put(kTableRow, kBlowColumn + static_cast<int>(i), Head(kBlowCsvColumns[i]));
    ws.Put(kTableRow, kBlowColumn + 6, Head(std::string(kConvertedNColumn) + std::string(relationText) + ")"));
    const int rows = CountBlowRows(survey);
    for (int r = 1; r <= rows; ++r) {
        const BlowRow& b = survey.blow[r];
        const int at = kTableRow + r;
        double h = 0;
        ws.Put(at, kBlowColumn, ParseSectionNumber(b[2], h) ? WorkbookCell::Of(h / 100) : WorkbookCell{});
        for (int f = 1; f <= 4; ++f) ws.Put(at, kBlowColumn + f, NumberOrText(b[f]));
        ws.Put(at, kBlowColumn + 5, WorkbookCell::Of(Cp932ToUtf8(TrimCp932Blanks(b[5]))));
        ws.Put(at, kBlowColumn + 6, NumberOnly(ConvertedN(relation, b[4])));
    }

    // The soil layers as the section reads them: top and bottom depth, name.
    const SectionPoint point = MakeSectionPoint(survey, file, 0, kDefaultSectionThreshold, true);
    ws.Put(kTableRow, kSoilColumn, Head("上端深度 (m)"));
    ws.Put(kTableRow, kSoilColumn + 1, Head("下端深度 (m)"));
    ws.Put(kTableRow, kSoilColumn + 2, Head("土質名"));
    for (size_t i = 0; i < point.layers.size(); ++i) {
        const int at = kTableRow + 1 + static_cast<int>(i);
        ws.Put(at, kSoilColumn, WorkbookCell::Of(-point.layers[i].top + 0.0));
        ws.Put(at, kSoilColumn + 1, WorkbookCell::Of(-point.layers[i].bottom + 0.0));
        ws.Put(at, kSoilColumn + 2, WorkbookCell::Of(Cp932ToUtf8(point.layers[i].name)));
    }

    for (auto [column, width] : {std::pair{0, 30.0}, {1, 14.0}, {2, 2.0}, {kBlowColumn, 9.0}, {kBlowColumn + 1, 10.0},
                                 {kBlowColumn + 2, 14.0}, {kBlowColumn + 3, 14.0}, {kBlowColumn + 4, 8.0},
                                 {kBlowColumn + 5, 14.0}, {kBlowColumn + 6, 14.0}, {kBlowColumn + 7, 2.0},
                                 {kSoilColumn, 12.0}, {kSoilColumn + 1, 12.0}, {kSoilColumn + 2, 20.0},
                                 {kSoilColumn + 3, 2.0}})
        ws.columnWidths.emplace_back(column, width);

    if (rows > 0) {
        WorkbookChart chart;
        chart.title = "Nd - 深度";
        chart.xTitle = "Nd";
        chart.yTitle = "深度 (m)";
        chart.firstRow = kTableRow + 1;
        chart.lastRow = kTableRow + rows;
        chart.xColumn = kBlowColumn + 4;
        chart.yColumn = kBlowColumn;
        chart.yMax = std::max(kDepthAxisLeast, std::ceil(s.finalDepth.value_or(0) / kDepthAxisStep - 1e-9) * kDepthAxisStep);
        chart.xMax = std::max(kNdAxisLeast, std::ceil(s.maxNd.value_or(0) / kNdAxisStep - 1e-9) * kNdAxisStep);
        chart.row = kTableRow;
        chart.column = kChartColumn;
        ws.chart = chart;
    }
    return ws;
}

}  // namespace

PointSummary SummarisePoint(const SurveyData& survey, const std::string& file) {
    PointSummary s;
    s.name = Cp932ToUtf8(SectionPointName(survey, file));
    const SectionPoint point = MakeSectionPoint(survey, file, 0, kDefaultSectionThreshold, true);
    s.hasElevation = point.hasElevation;
    for (const SectionGroup& g : point.groups) {
        s.finalDepth = std::max(s.finalDepth.value_or(0), -g.bottom);
        s.maxNd = std::max(s.maxNd.value_or(0), g.nd);
    }
    for (const CheckFinding& f : CheckSurvey(survey)) {
        if (f.severity == Severity::Error) ++s.errors;
        if (f.severity == Severity::Warning) ++s.warnings;
    }
    return s;
}

Workbook BuildWorkbook(const std::vector<Site::Row>& rows, const NRelation& relation, std::string_view relationText) {
    Workbook book;
    std::vector<std::string> taken;
    Worksheet overview;
    overview.name = UniqueWorksheetName(kOverviewSheetName, taken);
    overview.frozenRows = 1;
    for (size_t c = 0; c < std::size(kOverviewColumns); ++c) {
        overview.Put(0, static_cast<int>(c), Head(kOverviewColumns[c]));
        overview.columnWidths.emplace_back(static_cast<int>(c), kOverviewWidths[c]);
    }
    book.sheets.push_back(std::move(overview));

    int line = 1;
    for (const Site::Row& row : rows) {
        const SitePoint& p = row.point;
        Worksheet& list = book.sheets.front();
        list.Put(line, 1, WorkbookCell::Of(PathToUtf8(PathFromUtf8(p.sheet.file))));
        double at = 0;
        list.Put(line, 2, ParseSectionNumber(row.position, at) ? WorkbookCell::Of(at) : WorkbookCell::Of(row.position));
        list.Put(line, 3, WorkbookCell::Of(p.latitude));
        list.Put(line, 4, WorkbookCell::Of(p.longitude));
        if (!p.sheet.survey) {
            list.Put(line, 0, WorkbookCell::Of("(読み込めません: " + p.unreadable + ")"));
            ++line;
            continue;
        }
        const SurveyData& survey = *p.sheet.survey;
        const PointSummary s = SummarisePoint(survey, p.sheet.file);
        list.Put(line, 0, WorkbookCell::Of(s.name));
        list.Put(line, 5, NumberOrText(survey.heading[heading::kElevation]));
        list.Put(line, 6, TestDate(survey.heading));
        list.Put(line, 7, Optional(s.finalDepth));
        list.Put(line, 8, Optional(s.maxNd));
        list.Put(line, 9, WorkbookCell::Of(s.errors));
        list.Put(line, 10, WorkbookCell::Of(s.warnings));
        ++line;
        book.sheets.push_back(PointSheet(UniqueWorksheetName(s.name, taken), survey, p.sheet.file, s, relation, relationText));
    }
    return book;
}

}  // namespace vosk
