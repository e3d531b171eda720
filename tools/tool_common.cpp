/*
 * Shared helpers for the vosk-sheet subcommands: reading a data sheet, writing one through an
 * atomic file, and parsing the arguments of the write and draw commands, --at position lists and
 * --heading values. Every parser returns kDone, or the kUsage that Usage gives after printing, so
 * a command can pass a parser's result straight on as its exit code. Drawing needs the sheet read
 * first and the settings loaded second, which LoadSheetForDrawing does in that order.
 */
#include "tools/tool_common.h"

#include <charconv>
#include <cstdio>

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

// `version` is set from the open result before the status is looked at, so it is written even when
// the read fails; only Opened moves the survey into the caller's.
int ReadSheetFile(const std::string& path, SurveyData& survey, int& version) {
    // The heading is normalised with the settings, which load after reading.
    OpenedSheet opened = OpenDataSheetFile(PathFromUtf8(path), path, ReadPath::OpenCommand, std::nullopt);
    version = opened.version;
    switch (opened.status) {
        case OpenedSheet::Opened: survey = std::move(*opened.survey); return kDone;
        case OpenedSheet::NotASheet: return kNotADataSheet;
        // Unreadable, and any status the switch does not name, both end as kFileError.
        case OpenedSheet::Unreadable: break;
    }
    return kFileError;
}

int WriteSheetFile(const std::string& path, SurveyData& survey) {
    AtomicFile file(PathFromUtf8(path));
    // Commit is only reached when the write succeeded; either failing shows the save-failed
    // message and gives kFileError.
    if (!WriteDataSheet(survey, Settings().sheet.digitsNd, file) || !file.Commit()) {
        ShowMessage(message::kSaveFailed);
        return kFileError;
    }
    return kDone;
}

void LoadToolSettings(SurveyData& survey) { LoadSettings(Settings(), survey, false); }

int LoadSheetForDrawing(const std::string& path, SurveyData& survey) {
    int version = 0;
    // Settings load only after a successful read; the version read here is dropped.
    if (int rc = ReadSheetFile(path, survey, version); rc != kDone) return rc;
    LoadToolSettings(survey);
    return kDone;
}

namespace {

// The whole text must be a number of at least 1: "12x" stops early and "0" is too small, so both
// are refused, and from_chars takes no leading '+' or space, so "+5" is refused too.
bool ParsePositive(const std::string& text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 1;
}

}  // namespace

int ParseWriteArguments(const std::vector<std::string>& args, std::string& input, std::string& output,
                        HeadingChanges& changes) {
    // Options may come anywhere, and a repeated -o keeps the last value. The word after -o or
    // --heading is taken as its value even when it starts with a dash.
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
            // The first word that is not an option becomes the input; a second one is refused.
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
            // Every other word is a file, kept in command-line order.
            out.files.push_back(a);
        }
    }
    if (out.files.empty()) return Usage("no data sheet given");
    return kDone;
}

int ParsePositionList(const std::string& value, std::vector<double>& at) {
    // `at` is cleared first, so after a refusal it holds the numbers parsed before the bad one.
    at.clear();
    size_t start = 0;
    while (true) {
        size_t comma = value.find(',', start);
        double x = 0;
        // For "0,12.5" the first piece is "0" (the comma is at 1, start moves to 2); the next
        // search finds no comma, so the npos length takes "12.5" to the end, and the loop returns.
        if (!ParseSectionNumber(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start), x))
            return Usage("--at takes numbers separated by commas: " + value);
        at.push_back(x);
        if (comma == std::string::npos) return kDone;
        start = comma + 1;
    }
}

// Returns kUsage so that callers can write `return Usage(...)`. The second %s fills one line of
// the list from kImportFieldUsage.
int Usage(const std::string& problem) {
    std::fprintf(stderr,
                 "vosk-sheet: %s\n"
                 "usage:\n"
                 "  vosk-sheet dump FILE.vkr\n"
                 "  vosk-sheet set FILE.vkr [-o OUT.vkr] [--heading N=TEXT]...\n"
                 "  vosk-sheet import FILE.csv -o OUT.vkr [--heading N=TEXT]...\n"
                 "  %s\n"
                 "  vosk-sheet export FILE.vkr [-o OUT.csv] [--converted-n RELATION]\n"
                 "  vosk-sheet check FILE.vkr [FILE.vkr ...] [--json]\n"
                 "  vosk-sheet settings\n"
                 "  vosk-sheet pages FILE.vkr\n"
                 "  vosk-sheet render FILE.vkr [FILE.vkr ...] -o OUT.pdf [--dpi D]\n"
                 "  vosk-sheet render FILE.vkr -o OUT.png|OUT.svg [--page N] [--dpi D]\n"
                 "  vosk-sheet trace FILE.vkr [--page N] [--dpi D]\n"
                 "  vosk-sheet section FILE.vkr ... -o OUT.pdf|OUT.svg|OUT.png [--at X1,X2,...]\n"
                 "                     [--threshold T] [--by-depth] [--dpi D]\n"
                 "  vosk-sheet section FILE.vkr ... --json [--at X1,X2,...] [--threshold T] [--by-depth]\n"
                 "  vosk-sheet site NEW.vks FILE.vkr ... [--at X1,X2,...] [--client TEXT] [--datum CODE]\n"
                 "                  [--threshold T] [--by-depth]\n"
                 "  vosk-sheet delivery SITE.vks -o DIR [--first-site N] [--replace]\n"
                 "  vosk-sheet delivery FILE.vkr ... -o DIR [--client TEXT] [--datum CODE] [--first-site N] [--replace]\n"
                 "  (section and delivery take site files wherever they take data sheets)\n",
                 problem.c_str(), kImportFieldUsage);
    return kUsage;
}

namespace {

// "N=TEXT" with N from 1 to 70.
bool ParseHeadingArgument(const std::string& arg, int& field, std::string& text) {
    // Only the first '=' splits the argument: "5=a=b" gives field 5 with the text "a=b", "=x" has
    // no number and is refused, and "3=" gives an empty text.
    size_t eq = arg.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    auto [end, ec] = std::from_chars(arg.data(), arg.data() + eq, field);
    // The number must fill everything before the '=', so "3a=x" is refused.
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
    // What is kept is the checked bytes, not the raw text. A refused text prints the heading
    // number and the reason, without the command list, and still gives kUsage.
    FieldCheck check = CheckEnteredText(text, FieldKind::Heading);
    if (!check.ok()) {
        std::fprintf(stderr, "vosk-sheet: heading %d: %s\n", field, check.refusal.c_str());
        return kUsage;
    }
    changes.emplace_back(field, std::move(check.bytes));
    return kDone;
}

}  // namespace vosk::tool
