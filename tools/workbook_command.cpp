// vosk-sheet workbook SITE.vks|FILE.vkr ... -o OUT.xlsx: the whole site as
// one Excel workbook, 一覧 and a sheet with its chart per point.

#include <QString>
#include <cstdio>

#include "entry/converted_n.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "platform/xlsx_output.h"
#include "site/workbook.h"
#include "tools/tool_common.h"

namespace vosk::tool {

int WorkbookCommand(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    std::string output;
    // The default relation holds unless --converted-n is given; the text itself also goes to
    // BuildWorkbook with the parsed relation.
    std::string relationText(kDefaultRelation);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--converted-n") {
            if (i + 1 >= args.size()) return Usage(a + " needs a value");
            (a == "-o" ? output : relationText) = args[++i];
        } else if (a.starts_with("--")) {
            return Usage("unknown option: " + a);
        } else {
            files.push_back(a);
        }
    }
    if (files.empty()) return Usage("workbook needs a site file or a data sheet");
    if (output.empty()) return Usage("workbook needs -o OUT.xlsx");
    // The suffix is compared without case, so "OUT.XLSX" passes.
    if (!QString::fromStdString(output).endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return Usage("workbook writes .xlsx: " + output);
    const std::optional<NRelation> relation = ParseNRelation(relationText);
    if (!relation) return Usage(std::string(kBadRelationMessage));

    // Taken before any input is read, so that ReplaceFile can refuse to overwrite a file changed
    // while the workbook was built.
    const FileFingerprint found = OutputAsFound(output);
    Site site;
    bool fromSite = false;
    if (int rc = ReadSiteInputs(files, site, fromSite); rc != kDone) return rc;
    std::string error;
    const std::optional<std::string> bytes =
        WorkbookXlsxBytes(BuildWorkbook(site.Rows(), *relation, relationText), ReproducibleCreationTime(), &error);
    // Building the bytes failed: the reason is printed, then the save-failed message is shown.
    if (!bytes) {
        std::fprintf(stderr, "vosk-sheet: %s\n", error.c_str());
        ShowMessage(message::kSaveFailed);
        return kFileError;
    }
    return ReplaceFile(output, *bytes, found);
}

}  // namespace vosk::tool
