// vosk-sheet import-field FILE.csv|FILE.json -o DIR [--replace]: a whole
// survey from a field record (the field app's CSV or JSON, or a plain table
// of many points): one data sheet per point and a site file named after the
// record, written into DIR as the window's 野帳データの取り込み writes them.
// Prints each file written, then the warnings; a refusal names every
// problem and writes nothing.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "site/field_import.h"
#include "tools/tool_common.h"

namespace vosk::tool {

int ImportFieldCommand(const std::vector<std::string>& args) {
    std::string input;
    FieldImportOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--replace") {
            options.replace = true;
        } else if (a == "-o") {
            if (i + 1 >= args.size()) return Usage("-o needs a value");
            options.dir = args[++i];
        } else if (input.empty()) {
            input = a;
        } else {
            return Usage("unexpected argument: " + a);
        }
    }
    if (input.empty()) return Usage("import-field needs a field record (CSV or JSON)");
    if (options.dir.empty()) return Usage("import-field needs -o DIR");

    auto bytes = ReadFileBytes(PathFromUtf8(input));
    if (!bytes) {
        ShowMessage(message::kFileNotFound, input);
        return kFileError;
    }
    options.siteName = PathToUtf8(PathFromUtf8(input).stem());
    // The sheets get their options from the settings, as a new sheet does.
    auto settingsSurvey = std::make_unique<SurveyData>();
    LoadToolSettings(*settingsSurvey);

    const FieldImportResult r = ImportFieldRecord(*bytes, options, Settings().sheet);
    for (const std::string& w : r.warnings) std::fprintf(stderr, "vosk-sheet: warning: %s\n", w.c_str());
    for (const std::string& p : r.problems) std::fprintf(stderr, "vosk-sheet: %s\n", p.c_str());
    switch (r.kind) {
        case FieldImportResult::Imported: break;
        case FieldImportResult::TargetExists: std::fprintf(stderr, "vosk-sheet: (--replace で置き換えます)\n"); return kUsage;
        case FieldImportResult::Refused: return kUsage;
        case FieldImportResult::WriteFailed: return kFileError;
    }
    for (const std::string& file : r.written) std::printf("%s\n", file.c_str());
    return kDone;
}

}  // namespace vosk::tool
