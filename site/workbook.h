#pragma once
// The Excel workbook of a site, as cells: the sheet 一覧 with one row per
// point (its name, file, position, location, elevation, test date, final
// depth, largest Nd and the check's error and warning counts), then one
// sheet per point named after it: the heading fields by their Japanese
// names, the blow table (depth in metres, N, h, Δh, Nd, remark and the
// converted N, as numbers), the soil layers, and where its Nd–depth chart
// takes its values from. platform/xlsx_output writes the file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/converted_n.h"
#include "platform/xlsx_output.h"
#include "site/site.h"

namespace vosk {

// The name of the overview sheet, taken before any point's.
inline constexpr std::string_view kOverviewSheetName = "一覧";

// The values of one point as 一覧 shows them: from the sections' model of
// the point (name, final depth and largest Nd of its blow groups) and the
// check's findings.
struct PointSummary {
    std::string name;             // UTF-8
    bool hasElevation = false;    // the heading's ground elevation is a number
    std::optional<double> finalDepth;  // metres, the last blow group's bottom
    std::optional<double> maxNd;
    int errors = 0, warnings = 0;
};
PointSummary SummarisePoint(const SurveyData& survey, const std::string& file);

// The workbook of `rows` (a site's rows, or one open sheet as a row of
// its own); the converted N by `relation`, headed with `relationText`. A
// row whose sheet could not be read has its line in 一覧 (file, position,
// location and why in place of the name) and no sheet of its own.
Workbook BuildWorkbook(const std::vector<Site::Row>& rows, const NRelation& relation, std::string_view relationText);

}  // namespace vosk
