#pragma once
// A whole survey from a field record in one step: the field app's CSV or
// JSON, or a plain table of many points, becomes one data sheet per point
// and a site file listing them, written into a folder the user names.
//
// Each point's sheet holds its blow groups in sequence order (N the blow
// count, h the cumulative depth, Δh and Nd derived as the blow-count
// dialog's 自動計算 derives them), the point name (heading 5), the survey
// name (1), the tester (10) and contractor (29) where the record has them,
// the test date of its first blow group (7 to 9, four-digit year) and the
// test depth in metres (16); the rest as a new sheet gets it from the
// settings. The site lists the points in the order of their numbers at 0,
// 10, 20 m, drawn by depth (a field record knows no ground elevation).
//
// The import is all or nothing: any problem of the record refuses it,
// nothing written, the problems named with their point and sequence. The
// files are built beside the folder and moved into it; files already there
// are replaced only when asked.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/sheet_settings.h"
#include "site/field_data.h"
#include "site/site.h"
#include "survey/survey_data.h"

namespace vosk {

enum class FieldFormat { Csv, Json, Table };

// The field app's JSON when the bytes begin an object, its CSV when the
// header names one of its columns, else a plain table.
FieldFormat DetectFieldFormat(std::string_view bytes);

// Reads `bytes` in the format they are in, then applies the rules every
// format shares (CheckFieldProject).
FieldRead ReadFieldRecord(std::string_view bytes);

// The rules of every format: within a point the sequence runs 1 … n with no
// gap or repeat (the rows are put in sequence order), the depth increases
// and, where the record gives the penetrations, is their running sum within
// 0.001 cm; at most kBlowRowCount rows; a point name belongs to one point
// number; the texts the sheet holds fit Shift_JIS. Points without rows are
// left out with a warning.
void CheckFieldProject(FieldRead& read);

// The point name as a file name on Windows and Linux: characters neither
// allows become "_", blanks and dots at the end go, a device name (CON,
// COM1, …) gets a "_" in front; never empty.
std::string SafeFileStem(std::string_view name);

struct FieldImportOptions {
    std::string dir;       // UTF-8: the folder the files go into
    std::string siteName;  // the site file's name without ".vks"
    bool replace = false;  // files already in the folder are replaced
};

struct FieldImportResult {
    enum Kind { Imported, Refused, TargetExists, WriteFailed };
    Kind kind = Imported;
    // Why not: every problem of the record (the first kMaxNamedFieldProblems
    // and a count of the others), or the one of the folder.
    std::vector<std::string> problems;
    std::vector<std::string> warnings;
    // UTF-8 paths in the folder: the sheets in site order, then the site file.
    std::vector<std::string> written;
    std::string siteFile;
    // The site as written: each point with its sheet (file and survey).
    Site site;
};

// Everything but the writing: the sheets and the site of `bytes` as they
// would be written into `options.dir` (a refusal when the record has
// problems). The files' bytes are in `files`, by name in the folder, in
// the order of `written`.
struct FieldImportFile {
    std::string name;
    std::string bytes;
};
FieldImportResult PlanFieldImport(std::string_view bytes, const FieldImportOptions& options,
                                  const SheetSettings& settings, std::vector<FieldImportFile>& files);

// Reads, checks, plans and writes.
FieldImportResult ImportFieldRecord(std::string_view bytes, const FieldImportOptions& options,
                                    const SheetSettings& settings);

}  // namespace vosk
