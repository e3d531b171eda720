/*
 * Turns a field record's bytes into one data sheet per point and a site file listing them.
 * ReadFieldRecord picks a reader by format and then applies CheckFieldProject, which sorts each
 * point's rows and adds problems to the same FieldRead. PlanFieldImport stops on any problem;
 * otherwise it builds each sheet with MakeSheet, gives each a unique file stem and formats every
 * sheet and the site into FieldImportFile bytes. ImportFieldRecord checks the target folder and
 * writes all files into a folder made beside it. It then moves them into an existing folder one by
 * one, undoing every move on failure, or puts the whole built folder in place.
 */
#include "site/field_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "entry/blow_rules.h"
#include "entry/cell_grid.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/string_table.h"
#include "site/field_csv.h"
#include "site/field_json.h"
#include "site/field_table.h"
#include "site/site_file.h"
#include "survey/csv_text.h"
#include "survey/data_sheet.h"
#include "survey/field_check.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

// Slack in cm between a cumulative depth and the running sum of penetrations: with penetrations
// 5.0 and 3.0 the sum is 8.0, so a depth of 8.0005 passes and 8.002 is a problem.
constexpr double kDepthTolerance = 0.001;
constexpr std::string_view kSheetSuffix = ".vkr";
constexpr std::string_view kSiteSuffix = ".vks";
// Well under what Windows and Linux allow for a name, with room for " (2)".
constexpr size_t kMaxStemBytes = 120;

// Lowers only ASCII A–Z; every other byte, including those of UTF-8 characters, stays as it is, so
// names that differ only in ASCII case compare equal in `used`.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Formats a depth for a problem text.
std::string Cm(double value) { return FormatG(value) + " cm"; }

// The rules of one point; its rows put in sequence order.
void CheckPoint(FieldPoint& point, FieldRead& read) {
    // Stable, so rows with the same sequence keep the record's order and sit side by side, which
    // lets the loop below tell a repeat from a gap by looking at the previous row.
    std::stable_sort(point.rows.begin(), point.rows.end(),
                     [](const FieldRow& a, const FieldRow& b) { return a.sequence < b.sequence; });
    bool inOrder = true;
    // Stops at the first mismatch, so a point names at most one sequence problem. With sequences
    // 1,2,2,3, i=2 expects 3, finds 2, equal to the previous row, so it is a repeat. With 1,3, i=1
    // expects 2, finds 3, so 2 is missing.
    for (size_t i = 0; i < point.rows.size() && inOrder; ++i) {
        const long expected = static_cast<long>(i + 1);
        const long sequence = point.rows[i].sequence;
        if (sequence == expected) continue;
        inOrder = false;
        if (i > 0 && sequence == point.rows[i - 1].sequence)
            read.Problem(FieldPlace(point.name, sequence) + "連番が二度あります");
        else
            read.Problem(FieldPlace(point.name, expected) + "連番 " + std::to_string(expected) + " が抜けています");
    }
    // Checked even when the sequence is broken, since the sheet's grid has only kBlowRowCount
    // lines.
    if (point.rows.size() > static_cast<size_t>(kBlowRowCount))
        read.Problem(FieldPlace(point.name) + "測定が " + std::to_string(point.rows.size()) +
                     " 行あります (データシートに入るのは " + std::to_string(kBlowRowCount) + " 行までです)");
    // A broken sequence or an unread row would make the depth checks only repeat a problem already
    // named.
    if (!inOrder || std::any_of(point.rows.begin(), point.rows.end(), [](const FieldRow& r) { return r.unread; }))
        return;
    // previous starts at 0, so the first depth must be positive; sum collects only the
    // penetrations the rows have.
    double previous = 0, sum = 0;
    for (const FieldRow& row : point.rows) {
        // Written as a negation so a NaN depth fails too.
        if (!(row.depthCm > previous)) {
            read.Problem(FieldPlace(point.name, row.sequence) + "深さ " + Cm(row.depthCm) + " が前の深さ " +
                         Cm(previous) + " より深くありません");
            // One depth problem per point: later rows would be measured against a depth already
            // refused.
            return;
        }
        previous = row.depthCm;
        // Rows without a penetration, as in the plain table, skip the sum check entirely.
        if (!row.penetrationCm) continue;
        sum += *row.penetrationCm;
        if (std::fabs(row.depthCm - sum) > kDepthTolerance) {
            read.Problem(FieldPlace(point.name, row.sequence) + "累積深さ " + Cm(row.depthCm) + " が貫入量の和 " +
                         Cm(sum) + " と合いません");
            return;
        }
    }
}

// `text` as CP932 for a heading or table field, or a problem of `read`.
FieldText SheetText(const std::string& text, FieldKind kind, const std::string& what, FieldRead& read) {
    // An empty text is no problem and leaves the field empty without being checked.
    if (text.empty()) return {};
    FieldCheck check = CheckEnteredText(text, kind);
    // The problem is prefixed with `what`, so it names the field and, for point texts, the point;
    // the empty result still lets the sheet be built, but `read` is no longer Ok.
    if (!check.ok()) {
        read.Problem(what + ": " + check.refusal);
        return {};
    }
    return check.bytes;
}

// A point's chosen file stem paired with its built survey, held until the site is assembled.
struct PointSheet {
    std::string stem;
    std::shared_ptr<SurveyData> survey;
};

// The sheet of one checked point.
std::shared_ptr<SurveyData> MakeSheet(const FieldProject& project, const FieldPoint& point,
                                      const SheetSettings& settings, FieldRead& read) {
    // Relies on CheckFieldProject having sorted the rows and refused empty points, so front() is
    // sequence 1 and back() the deepest row.
    auto survey = std::make_shared<SurveyData>();
    HeadingFields& h = survey->heading;
    h[heading::kSurveyName1] = SheetText(project.surveyTitle, FieldKind::Heading, "調査件名", read);
    h[heading::kPointNumber] = SheetText(point.name, FieldKind::Heading, FieldPlace(point.name) + "地点名", read);
    h[heading::kTester] = SheetText(project.tester, FieldKind::Heading, "試験者", read);
    h[heading::kCompanyName] = SheetText(project.contractor, FieldKind::Heading, "会社名", read);
    const std::string& date = point.rows.front().date;
    // Only a full "YYYY-MM-DD" fills the date; an empty date leaves the fields as they are. Month
    // "09" reads as 9 and is written "9", while the year keeps its four digits.
    if (date.size() == 10) {
        h[heading::kYear] = date.substr(0, 4);
        h[heading::kMonth] = FormatInteger(ParseInteger(date.substr(5, 2)));
        h[heading::kDay] = FormatInteger(ParseInteger(date.substr(8, 2)));
    }
    // The sheet holds metres: a last depth of 250 cm is written "2.5".
    h[heading::kTestDepth] = FormatG(point.rows.back().depthCm / 100);

    // Entered as the blow-count dialog's grid holds them, stored as its OK
    // stores them with both auto-calculations on.
    CellGrid grid(kBlowRowCount, kBlowFieldCount);
    // Sequence i+1 goes to grid line i+1, since the grid's lines start at 1.
    for (size_t i = 0; i < point.rows.size() && i < static_cast<size_t>(kBlowRowCount); ++i) {
        const FieldRow& row = point.rows[i];
        const int line = static_cast<int>(i + 1);
        grid.SetCell(line, blow_column::kN, FormatInteger(row.blowCount));
        grid.SetCell(line, blow_column::kDepth, FormatG(row.depthCm));
        grid.SetCell(line, blow_column::kRemark,
                     SheetText(row.remark, FieldKind::Table, FieldPlace(point.name, row.sequence) + "記事", read));
    }
    // Every line has a depth, each deeper than the last: the store neither
    // refuses nor warns.
    StoreBlowTable(grid, *survey, AutoCalcSwitches{true, true});
    // Run after the table is stored, filling the heading fields the record leaves from the
    // settings.
    NormaliseHeading(*survey, settings.companyName);
    SetSavedHeadingFields(*survey, settings.digitsNd);
    return survey;
}

// Fills only kind, problems and warnings; written, siteFile and site stay empty. The kind defaults
// to Refused, and ImportFieldRecord passes TargetExists or WriteFailed.
FieldImportResult Refused(std::vector<std::string> problems, std::vector<std::string> warnings,
                          FieldImportResult::Kind kind = FieldImportResult::Refused) {
    FieldImportResult r;
    r.kind = kind;
    r.problems = std::move(problems);
    r.warnings = std::move(warnings);
    return r;
}

// The folder asked for, whole: "out/" and "a/../out" name "out".
fs::path TargetFolder(const std::string& dir) {
    std::error_code ec;
    // lexically_normal keeps a trailing separator as an empty file name: "a/../out/" becomes
    // "<cwd>/out/", and the next line drops that empty name to give "<cwd>/out".
    fs::path path = fs::absolute(PathFromUtf8(dir), ec).lexically_normal();
    if (path.filename().empty()) path = path.parent_path();
    return path;
}

// Taken by value so make_preferred may change its separators for the message.
std::string Shown(fs::path path) { return PathToUtf8(path.make_preferred()); }

// Moves the files of `built` into the existing folder `target`, each one
// there before moved aside into `built`/aside; on a failure every move is
// undone. True when all are in place.
bool MoveFilesInto(const fs::path& built, const fs::path& target, const std::vector<FieldImportFile>& files) {
    // Files already in the target are moved into `aside`, not deleted, so a failed placement can
    // put them back.
    const fs::path aside = built / "aside";
    std::error_code ec;
    fs::create_directory(aside, ec);
    if (ec) return false;
    std::vector<const FieldImportFile*> placed, movedAside;
    bool ok = true;
    for (const FieldImportFile& f : files) {
        const fs::path name = PathFromUtf8(f.name);
        // symlink_status, so a link at the name is moved itself and not followed.
        if (fs::exists(fs::symlink_status(target / name, ec))) {
            fs::rename(target / name, aside / name, ec);
            if (ec) {
                ok = false;
                break;
            }
            movedAside.push_back(&f);
        }
        fs::rename(built / name, target / name, ec);
        if (ec) {
            ok = false;
            break;
        }
        placed.push_back(&f);
    }
    // Undone in this order: the placed files leave the target before the old ones return to the
    // same names. Failures while undoing are not reported.
    if (ok) return true;
    for (const FieldImportFile* f : placed) fs::rename(target / PathFromUtf8(f->name), built / PathFromUtf8(f->name), ec);
    for (const FieldImportFile* f : movedAside) fs::rename(aside / PathFromUtf8(f->name), target / PathFromUtf8(f->name), ec);
    return false;
}

}  // namespace

// JSON is tried first, so any text whose first non-blank byte is '{' is JSON; anything that is not
// JSON or the app's CSV falls back to the plain table.
FieldFormat DetectFieldFormat(std::string_view bytes) {
    if (LooksLikeFieldJson(bytes)) return FieldFormat::Json;
    if (LooksLikeFieldCsv(bytes)) return FieldFormat::Csv;
    return FieldFormat::Table;
}

FieldRead ReadFieldRecord(std::string_view bytes) {
    FieldRead read;
    switch (DetectFieldFormat(bytes)) {
        case FieldFormat::Json: read = ReadFieldJson(bytes); break;
        case FieldFormat::Csv: read = ReadFieldCsv(bytes); break;
        case FieldFormat::Table: read = ReadFieldTable(bytes); break;
    }
    // Runs even when the reader already found problems, so both kinds are named together.
    CheckFieldProject(read);
    return read;
}

void CheckFieldProject(FieldRead& read) {
    const FieldProject& project = read.project;
    // Called only for their problems; MakeSheet converts these texts again to fill the heading.
    SheetText(project.surveyTitle, FieldKind::Heading, "調査件名", read);
    SheetText(project.tester, FieldKind::Heading, "試験者", read);
    SheetText(project.contractor, FieldKind::Heading, "会社名", read);
    // The client goes only to the site file, so it is checked by the site's own rule.
    if (SiteRefusal r = CheckDeliveryText(project.client, "発注機関名称")) read.Problem(r.text);
    std::vector<FieldPoint>& points = read.project.points;
    std::map<std::string, long> numbers;  // each point name with its number
    // The iterator is advanced by hand because empty points are erased in the loop.
    for (auto it = points.begin(); it != points.end();) {
        if (it->rows.empty()) {
            read.warnings.push_back(FieldPlace(it->name) + "測定がないので取り込みません");
            it = points.erase(it);
            continue;
        }
        // Keyed by name: a name met again under another number names both numbers, the first one
        // seen and this one.
        if (auto [seen, added] = numbers.try_emplace(it->name, it->number); !added)
            read.Problem(FieldPlace(it->name) + "地点名が地点番号 " + std::to_string(seen->second) + " と " +
                         std::to_string(it->number) + " の二つにあります");
        SheetText(it->name, FieldKind::Heading, FieldPlace(it->name) + "地点名", read);
        for (const FieldRow& row : it->rows)
            SheetText(row.remark, FieldKind::Table, FieldPlace(it->name, row.sequence) + "記事", read);
        // Also sorts the point's rows, which MakeSheet depends on.
        CheckPoint(*it, read);
        ++it;
    }
    // Added only when nothing else was wrong, so a record whose points all had problems does not
    // also get this line.
    if (read.Ok() && points.empty()) read.Problem("取り込める地点がありません");
    // Counted after the empty points are removed.
    if (points.size() > kMaxSitePoints)
        read.Problem("地点が " + std::to_string(points.size()) + " あります (" + std::to_string(kMaxSitePoints) +
                     " までです)");
}

// Bytes of 0x80 and above pass unchanged, so UTF-8 characters survive; control bytes and the
// characters Windows forbids in names become "_".
std::string SafeFileStem(std::string_view name) {
    std::string stem;
    for (unsigned char c : name)
        stem += c < 0x20 || std::string_view("<>:\"/\\|?*").find(static_cast<char>(c)) != std::string_view::npos
                    ? '_'
                    : static_cast<char>(c);
    // Cut on a character boundary of the UTF-8 text.
    if (stem.size() > kMaxStemBytes) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx): if a three-byte character starts at
        // byte 119, byte 120 is a continuation, so the cut falls at 119 and the whole character
        // goes.
        size_t cut = kMaxStemBytes;
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) --cut;
        stem.resize(cut);
    }
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.')) stem.pop_back();
    while (!stem.empty() && stem.front() == ' ') stem.erase(0, 1);
    // Trimming runs after the cut, since the cut can expose blanks or dots at the end.
    if (stem.empty()) return "_";
    static constexpr std::string_view kDevices[] = {"con", "prn", "aux", "nul"};
    // Device names count without regard to case and extension: "Con.txt" gives "con" and becomes
    // "_Con.txt"; "COM1" becomes "_COM1", while "COM10" has five letters and stays.
    const std::string lower = Lower(stem.substr(0, stem.find('.')));
    const bool numbered = lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
                          lower[3] >= '0' && lower[3] <= '9';
    if (numbered || std::find(std::begin(kDevices), std::end(kDevices), lower) != std::end(kDevices))
        stem.insert(0, "_");
    return stem;
}

FieldImportResult PlanFieldImport(std::string_view bytes, const FieldImportOptions& options,
                                  const SheetSettings& settings, std::vector<FieldImportFile>& files) {
    // Cleared first, so a refusal leaves `files` empty.
    files.clear();
    FieldRead read = ReadFieldRecord(bytes);
    if (!read.Ok()) return Refused(read.ProblemLines(), read.warnings);

    const fs::path target = TargetFolder(options.dir);
    FieldImportResult result;
    // The site file's name is entered before the sheets' names; names are stored lowered, with
    // their suffixes.
    std::set<std::string> used;  // names in the folder, compared as Windows compares them
    const std::string siteName = SafeFileStem(options.siteName) + std::string(kSiteSuffix);
    used.insert(Lower(siteName));
    std::vector<PointSheet> sheets;
    for (const FieldPoint& point : read.project.points) {
        PointSheet sheet;
        const std::string safe = SafeFileStem(point.name);
        sheet.stem = safe;
        // Counts up until a name is free: points "K-1" and "k-1" become "K-1.vkr" and "k-1
        // (2).vkr".
        for (int n = 2; !used.insert(Lower(sheet.stem + std::string(kSheetSuffix))).second; ++n)
            sheet.stem = safe + " (" + std::to_string(n) + ")";
        // Warns whenever the file name differs from the point name, whether through replaced
        // characters, the length cut or numbering.
        if (sheet.stem != point.name)
            read.warnings.push_back(FieldPlace(point.name) + "ファイル名は " + sheet.stem + std::string(kSheetSuffix) +
                                    " にします");
        sheet.survey = MakeSheet(read.project, point, settings, read);
        sheets.push_back(std::move(sheet));
    }
    // Checked with the record: nothing below refuses.
    result.site.SetClient(read.project.client);

    result.site.SetByDepth(true);
    for (size_t i = 0; i < sheets.size(); ++i) {
        const std::string name = sheets[i].stem + std::string(kSheetSuffix);
        SitePoint point;
        // The sheet paths name the target folder, where the files end up, though ImportFieldRecord
        // first writes them elsewhere.
        point.sheet.file = PathToUtf8(target / PathFromUtf8(name));
        point.sheet.survey = sheets[i].survey;
        // Points are placed 10 m apart by their order: "0", "10", "20".
        result.site.Append(std::move(point), std::to_string(10 * i));
        files.push_back({name, FormatDataSheet(*sheets[i].survey, settings.digitsNd)});
        result.written.push_back(PathToUtf8(target / PathFromUtf8(name)));
    }
    result.siteFile = PathToUtf8(target / PathFromUtf8(siteName));
    std::string site;
    // ImportFieldRecord returns on any kind other than Imported, so the sheet bytes already in
    // `files` are then not written.
    if (SiteRefusal r = FormatSiteFile(result.site, result.siteFile, site)) return Refused({r.text}, read.warnings);
    files.push_back({siteName, std::move(site)});
    result.written.push_back(result.siteFile);
    // Moved last, so it also holds the warnings about file names added above.
    result.warnings = std::move(read.warnings);
    return result;
}

FieldImportResult ImportFieldRecord(std::string_view bytes, const FieldImportOptions& options,
                                    const SheetSettings& settings) {
    std::vector<FieldImportFile> files;
    FieldImportResult result = PlanFieldImport(bytes, options, settings, files);
    if (result.kind != FieldImportResult::Imported) return result;
    // Moves the warnings into the refusal; each use returns at once, so they are moved only once.
    auto refuse = [&](std::string text, FieldImportResult::Kind kind) {
        FieldImportResult r = Refused({std::move(text)}, std::move(result.warnings), kind);
        return r;
    };

    const fs::path target = TargetFolder(options.dir);
    std::error_code ec;
    // A root, "." or ".." is no folder the files could be built beside and moved into.
    if (target.filename().empty() || target.filename() == "." || target.filename() == "..")
        return refuse(Shown(target) + ": このフォルダには書けません", FieldImportResult::Refused);
    // Only the last folder of the path may be missing; its parent must exist.
    if (!fs::is_directory(target.parent_path(), ec))
        return refuse(Shown(target.parent_path()) + ": フォルダがありません", FieldImportResult::Refused);
    // An error reading the status counts as the folder not existing.
    const fs::file_status status = fs::status(target, ec);
    const bool exists = fs::exists(status);
    if (exists && !fs::is_directory(status))
        return refuse(Shown(target) + ": フォルダではありません", FieldImportResult::Refused);
    if (exists) {
        std::vector<std::string> there;
        for (const FieldImportFile& f : files) {
            const fs::file_status s = fs::symlink_status(target / PathFromUtf8(f.name), ec);
            if (!fs::exists(s)) continue;
            // A folder at a file's name refuses the import even when replacing is asked for.
            if (fs::is_directory(s))
                return refuse(Shown(target / PathFromUtf8(f.name)) + ": フォルダなので置き換えません",
                              FieldImportResult::Refused);
            there.push_back(f.name);
        }
        // TargetExists lets the caller ask the user and call again with replace set.
        if (!there.empty() && !options.replace) {
            std::string names;
            for (const std::string& n : there) names += (names.empty() ? "" : "、") + n;
            return refuse(Shown(target) + ": ファイルがもうあります: " + names, FieldImportResult::TargetExists);
        }
    }

    const fs::path built = MakeFolderBeside(target);
    const std::string failed = ": " + std::string(MessageText(message::kSaveFailed));
    // An empty path means the folder beside could not be made.
    if (built.empty()) return refuse(Shown(target) + failed, FieldImportResult::WriteFailed);
    // Everything is written before anything is placed; a failed write removes the built folder and
    // leaves the target untouched.
    for (const FieldImportFile& f : files)
        if (!WriteFileAtomically(built / PathFromUtf8(f.name), f.bytes)) {
            fs::remove_all(built, ec);
            return refuse(Shown(target / PathFromUtf8(f.name)) + failed, FieldImportResult::WriteFailed);
        }
    const bool placed = exists ? MoveFilesInto(built, target, files)
                               : PutFolderInPlace(built, target, false) == FolderPlacement::Placed;
    // For an existing target the built folder is removed in any case, taking the replaced files in
    // `aside` with it; a built folder that was put in place is kept.
    if (exists || !placed) fs::remove_all(built, ec);
    if (!placed) return refuse(Shown(target) + failed, FieldImportResult::WriteFailed);
    return result;
}

}  // namespace vosk
