#include "tools/tool_common.h"

#include <chrono>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"
#include "survey/field_check.h"
#include "survey/open_data_sheet.h"
#include "render/site_section.h"

namespace vosk::tool {

int ReadSheetFile(const std::string& path, SurveyData& survey, int& version) {
    // The heading is normalised with the settings, which load after reading.
    OpenedSheet opened = OpenDataSheetFile(PathFromUtf8(path), path, ReadPath::OpenCommand, std::nullopt);
    version = opened.version;
    switch (opened.status) {
        case OpenedSheet::Opened: survey = std::move(*opened.survey); return kDone;
        case OpenedSheet::NotASheet: return kNotADataSheet;
        case OpenedSheet::Unreadable: break;
    }
    return kFileError;
}

namespace {

// Lets a test change the output "while the tool works": with
// VOSK_SHEET_HOLD_FILE set, the tool makes that file once its bytes are ready
// and waits (at most 30 s) until the test has removed it.
void HoldForTest() {
    const char* hold = std::getenv("VOSK_SHEET_HOLD_FILE");
    if (!hold || !*hold) return;
    const std::filesystem::path marker = PathFromUtf8(hold);
    if (!WriteFileAtomically(marker, "")) return;
    std::error_code ec;
    for (int i = 0; i < 3000 && std::filesystem::exists(marker, ec); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

FileFingerprint OutputAsFound(const std::string& path) { return FingerprintOf(PathFromUtf8(path)); }

int ReplaceFile(const std::string& path, std::string_view bytes, const FileFingerprint& found) {
    AtomicFile file(PathFromUtf8(path));
    if (!file.Write(bytes)) {
        ShowMessage(message::kSaveFailed);
        return kFileError;
    }
    HoldForTest();
    // Checked last, with the new bytes ready beside it: the narrowest gap.
    if (ChangedSince(found, PathFromUtf8(path))) {
        ShowMessage("「" + path + "」は処理中にほかで変更されたため、置き換えませんでした。");
        return kChangedOnDisk;
    }
    if (!file.Commit()) {
        ShowMessage(message::kSaveFailed);
        return kFileError;
    }
    return kDone;
}

int WriteSheetFile(const std::string& path, SurveyData& survey, const FileFingerprint& found) {
    MemoryOutput bytes;
    if (!WriteDataSheet(survey, Settings().sheet.digitsNd, bytes)) {
        ShowMessage(message::kSaveFailed);
        return kFileError;
    }
    return ReplaceFile(path, bytes.bytes(), found);
}

void LoadToolSettings(SurveyData& survey) { LoadSettings(Settings(), survey, false); }

int LoadSheetForDrawing(const std::string& path, SurveyData& survey) {
    int version = 0;
    if (int rc = ReadSheetFile(path, survey, version); rc != kDone) return rc;
    LoadToolSettings(survey);
    return kDone;
}

namespace {

bool ParsePositive(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 1;
}

}  // namespace

int ParseWriteArguments(const std::vector<std::string>& args, std::string& input, std::string& output,
                        HeadingChanges& changes) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--heading") {
            if (i + 1 >= args.size()) return Usage(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "-o")
                output = value;
            else if (int rc = TakeHeadingArgument(value, changes); rc != kDone)
                return rc;
        } else if (input.empty()) {
            input = a;
        } else {
            return Usage("unexpected argument: " + a);
        }
    }
    return kDone;
}

int ParseDrawArguments(const std::vector<std::string>& args, DrawArguments& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-o" || a == "--page" || a == "--dpi") {
            if (i + 1 >= args.size()) return Usage(a + " needs a value");
            const std::string& value = args[++i];
            if (a == "-o")
                out.output = value;
            else if (!ParsePositive(value, a == "--page" ? out.page : out.dpi) || (a == "--dpi" && out.dpi > 4800))
                return Usage(a + " takes a whole number from 1" + (a == "--dpi" ? " to 4800" : "") + ": " + value);
        } else {
            out.files.push_back(a);
        }
    }
    if (out.files.empty()) return Usage("no data sheet given");
    return kDone;
}

int ParsePositionList(const std::string& value, std::vector<double>& at) {
    at.clear();
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        double x = 0;
        if (!ParseSectionNumber(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start), x))
            return Usage("--at takes numbers separated by commas: " + value);
        at.push_back(x);
        if (comma == std::string::npos) return kDone;
        start = comma + 1;
    }
}

namespace {

// "N=TEXT" with N from 1 to 70.
bool ParseHeadingArgument(const std::string& arg, int& field, std::string& text) {
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + eq, field);
    if (ec != std::errc() || end != arg.data() + eq) return false;
    if (field < 1 || field > kHeadingFieldCount) return false;
    text = arg.substr(eq + 1);
    return true;
}

}  // namespace

int TakeHeadingArgument(const std::string& value, HeadingChanges& changes) {
    int field = 0;
    std::string text;
    if (!ParseHeadingArgument(value, field, text))
        return Usage("--heading takes N=TEXT with N from 1 to 70: " + value);
    FieldCheck check = CheckEnteredText(text, FieldKind::Heading);
    if (!check.ok()) {
        std::fprintf(stderr, "vosk-sheet: heading %d: %s\n", field, check.refusal.c_str());
        return kUsage;
    }
    changes.emplace_back(field, std::move(check.bytes));
    return kDone;
}

}  // namespace vosk::tool
