// The field records read into sheets and a site: the field app's CSV and
// JSON and the plain table give the same blow tables, the CSV's forms (BOM,
// line ends, columns in any order and case) read alike, every refusal names
// its point and sequence, and the files are written into the folder all or
// nothing.

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/cp932.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "site/field_import.h"
#include "site/field_json.h"
#include "site/site_file.h"
#include "survey/data_sheet.h"
#include "tests/core/test_system.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

// The times of the JSON are UTC; the sheets are dated in Japan.
void UseJapaneseTime() {
    // "JST-9" is the POSIX form for nine hours ahead of UTC with no daylight saving; POSIX writes
    // the sign reversed.
    test::SetEnv("TZ", "JST-9");
#ifdef _WIN32
    // The C runtime reads TZ again only when asked to. Without this call, local-time conversions
    // could keep the zone the process started with.
    _tzset();
#else
    tzset();
#endif
}

// CumulativeDepthCm is the running sum of PenetrationCm (5, then 5 + 7.5 = 12.5, then 12.5 + 10 =
// 22.5), and the import checks this. RecordedAt is local wall time here, while the JSON below
// holds UTC.
const std::string kCsv =
    "PointName,PointNumber,Sequence,BlowCount,PenetrationCm,CumulativeDepthCm,RecordedAt,ProjectNumber\n"
    "K-1,1,1,3,5,5,2026-09-30 08:10:00,R8-12\n"
    "K-1,1,2,5,7.5,12.5,2026-09-30 08:11:00,R8-12\n"
    "K-1,1,3,10,10,22.5,2026-09-30 08:12:00,R8-12\n"
    "K-2,2,1,0,25,25,2026-09-30 09:00:00,R8-12\n"
    "K-2,2,2,4,5,30,2026-09-30 09:01:00,R8-12\n";

// The same survey as the app's backup: K-2 listed first, the times in UTC.
const std::string kJson = R"({"schemaVersion": 1, "app": "cone-penetration-pwa", "exportedAt": "2026-09-30T03:00:00Z",
 "project": {"projectNumber": "R8-12", "projectName": "市道1号線", "createdAt": "2026-09-29T00:00:00Z",
   "delivery": {"surveyTitle": "市道1号線 地盤調査", "clientName": "関東地方整備局",
                "contractorName": "株式会社 試験", "testerName": "山田 太郎"}},
 "points": [
  {"pointNumber": 2, "pointName": "K-2", "status": "finished", "measurements": [
    {"sequence": 2, "blowCount": 4, "penetrationCm": 5, "cumulativeDepthCm": 30, "recordedAt": "2026-09-30T00:01:00.000Z"},
    {"sequence": 1, "blowCount": 0, "penetrationCm": 25, "cumulativeDepthCm": 25, "recordedAt": "2026-09-30T00:00:00.000Z"}]},
  {"pointNumber": 1, "pointName": "K-1", "status": "finished", "measurements": [
    {"sequence": 1, "blowCount": 3, "penetrationCm": 5.0, "cumulativeDepthCm": 5.0, "recordedAt": "2026-09-29T23:10:00.000Z", "note": ""},
    {"sequence": 2, "blowCount": 5, "penetrationCm": 7.5, "cumulativeDepthCm": 12.5, "recordedAt": "2026-09-29T23:11:00.000Z"},
    {"sequence": 3, "blowCount": 10, "penetrationCm": 10, "cumulativeDepthCm": 22.5, "recordedAt": "2026-09-29T23:12:00.000Z"}]}]})";

// The plain table gives only N and the cumulative depth h. Each penetration is the difference from
// the row before (5, 12.5 − 5 = 7.5, 22.5 − 12.5 = 10), and a point's rows are numbered in the
// order they appear.
const std::string kTable =
    "地点,N,h,記事\n"
    "K-1,3,5,\n"
    "K-1,5,12.5,礫混じり\n"
    "K-1,10,22.5,\n"
    "K-2,0,25,\n"
    "K-2,4,30,\n";

// N, h, Δh and Nd of every blow row of every point, as the sheets hold them.
using Tables = std::vector<std::vector<std::array<std::string, 4>>>;
// Builds one table per site row, in row order. Blow rows are indexed from 1, and columns 1 to 4
// are compared as the strings the sheet stores, so any change in number formatting (such as
// 6.66667) shows up as a difference.
Tables BlowTables(const FieldImportResult& r) {
    Tables tables;
    for (const Site::Row& row : r.site.Rows()) {
        auto& table = tables.emplace_back();
        const SurveyData& s = *row.point.sheet.survey;
        for (int i = 1; i <= CountBlowRows(s); ++i) table.push_back({s.blow[i][1], s.blow[i][2], s.blow[i][3], s.blow[i][4]});
    }
    return tables;
}

// Only plans the import. The options give the target folder, the site file's stem "field" and no
// replacing of existing files. The file list passed in is a local and is dropped after the call.
FieldImportResult Plan(std::string_view bytes, const std::string& dir = "out") {
    std::vector<FieldImportFile> files;
    return PlanFieldImport(bytes, {dir, "field", false}, SheetSettings{}, files);
}

// Puts every problem or warning on its own line, so a failed assertion prints them all.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

TEST(FieldImportTest, EveryFormatGivesTheSameSheets) {
    UseJapaneseTime();
    // Each row is N, h, Δh and Nd. Every Nd here equals N × 10 / Δh: for example, 3 blows over 5
    // cm give 6, 5 blows over 7.5 cm give 6.66667, and 0 blows give 0.
    const Tables expected = {{{"3", "5", "5", "6"}, {"5", "12.5", "7.5", "6.66667"}, {"10", "22.5", "10", "10"}},
                             {{"0", "25", "25", "0"}, {"4", "30", "5", "8"}}};
    // Turns the UTF-8 table into CP932 and its commas into tabs, so the reader must detect both
    // the encoding and the delimiter. The dereference relies on every character of kTable having a
    // CP932 form.
    std::string tabbed = *Utf8ToCp932(kTable);
    for (char& c : tabbed)
        if (c == ',') c = '\t';
    const std::pair<const char*, std::string> formats[] = {
        {"csv", kCsv}, {"json", kJson}, {"table", kTable}, {"table in CP932 with tabs", tabbed},
        {"tabs after a blank line", "\r\n" + tabbed}};
    // The JSON must give the same tables even though it lists K-2 first and K-2's measurements out
    // of sequence.
    for (const auto& [name, bytes] : formats) {
        SCOPED_TRACE(name);
        FieldImportResult r = Plan(bytes);
        ASSERT_EQ(r.kind, FieldImportResult::Imported) << Joined(r.problems);
        EXPECT_EQ(BlowTables(r), expected);
        ASSERT_EQ(r.site.Count(), 2u);
        // Positions start at 0 and step by 10 for each added point.
        EXPECT_EQ(r.site.Rows()[0].position, "0");
        EXPECT_EQ(r.site.Rows()[1].position, "10");
        const HeadingFields& h = r.site.Rows()[0].point.sheet.survey->heading;
        EXPECT_EQ(h[heading::kPointNumber], "K-1");
        // The test depth is the deepest cumulative depth in metres: 22.5 cm for K-1 gives 0.225,
        // and 30 cm for K-2 gives 0.3.
        EXPECT_EQ(h[heading::kTestDepth], "0.225");
        EXPECT_EQ(r.site.Rows()[1].point.sheet.survey->heading[heading::kTestDepth], "0.3");
        // Each sheet file is named after its point name with the .vkr extension.
        EXPECT_EQ(fs::path(PathFromUtf8(r.site.Rows()[1].point.sheet.file)).filename(), "K-2.vkr");
    }
}

TEST(FieldImportTest, TheHeadingTakesTheProjectsNamesAndTheFirstBlowsDate) {
    UseJapaneseTime();
    FieldImportResult json = Plan(kJson);
    ASSERT_EQ(json.kind, FieldImportResult::Imported) << Joined(json.problems);
    const HeadingFields& h = json.site.Rows()[0].point.sheet.survey->heading;
    // Heading texts are held in CP932, hence Cp932Literal. The client, checked further down, is
    // compared in UTF-8 as the site keeps it.
    EXPECT_EQ(h[heading::kSurveyName1], Cp932Literal("市道1号線 地盤調査"));
    EXPECT_EQ(h[heading::kTester], Cp932Literal("山田 太郎"));
    EXPECT_EQ(h[heading::kCompanyName], Cp932Literal("株式会社 試験"));
    // 23:10 UTC on the 29th is the morning of the 30th in Japan.
    EXPECT_EQ(h[heading::kDatePrefix], "");
    EXPECT_EQ(h[heading::kYear], "2026");
    EXPECT_EQ(h[heading::kMonth], "9");
    EXPECT_EQ(h[heading::kDay], "30");
    EXPECT_EQ(json.site.Client(), "関東地方整備局");
    // A site made by import is set to draw by depth.
    EXPECT_TRUE(json.site.ByDepth());

    FieldImportResult csv = Plan(kCsv);
    ASSERT_EQ(csv.kind, FieldImportResult::Imported);
    // Rows()[1] is K-2, whose first blow is dated 30 September in the CSV.
    const HeadingFields& c = csv.site.Rows()[1].point.sheet.survey->heading;
    EXPECT_EQ(c[heading::kSurveyName1], "R8-12");  // the CSV knows the project by its number only
    EXPECT_EQ(c[heading::kDay], "30");
    // The table's remark goes into the blow row.
    FieldImportResult table = Plan(kTable);
    // Column 5 of a blow row holds the remark. K-1's second row carries the 記事 text from the
    // table.
    EXPECT_EQ(table.site.Rows()[0].point.sheet.survey->blow[2][5], Cp932Literal("礫混じり"));
}

TEST(FieldImportTest, TheCsvReadsInEveryFormTheAppWrites) {
    std::string crlf;
    // Rewrites every LF of the CSV as CR LF.
    for (char c : kCsv) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // Columns in another order and case, unknown ones among them (one quoted
    // with a comma, one over two lines), no project number, blank lines.
    const std::string reordered =
        "recordid,sequence,OtherCm,blowcount,POINTNAME,cumulativedepthcm,PenetrationChoice,penetrationcm,pointnumber,recordedat\n"
        "r1,1,,3,K-1,5,\"5, as read\",5,1,2026-09-30 08:10:00\n"
        "\n"
        "r2,2,,5,K-1,12.5,,7.5,1,2026-09-30 08:11:00\n"
        "r3,3,,10,K-1,22.5,\"a \"\"quoted\"\" word\",10,1,2026-09-30 08:12:00\n"
        "r4,1,\"note\nover two lines\",0,K-2,25,,25,2,2026-09-30 09:00:00\n"
        "r5,2,,4,\"K-2\",30,,5,2,2026-09-30 09:01:00\n\n";
    // The expected tables are those the plain CSV gives, so each form is checked against that
    // reading rather than against fixed values.
    const Tables expected = BlowTables(Plan(kCsv));
    ASSERT_EQ(expected.size(), 2u);
    // The three leading bytes are the UTF-8 byte order mark, which must be dropped before the
    // first column name can match.
    for (const auto& [name, bytes] : std::vector<std::pair<const char*, std::string>>{
             {"BOM", "\xEF\xBB\xBF" + kCsv}, {"CR LF", crlf}, {"BOM and CR LF", "\xEF\xBB\xBF" + crlf},
             {"reordered", reordered}}) {
        SCOPED_TRACE(name);
        FieldImportResult r = Plan(bytes);
        ASSERT_EQ(r.kind, FieldImportResult::Imported) << Joined(r.problems);
        EXPECT_EQ(BlowTables(r), expected);
    }
}

// The CSV with the row of K-1's sequence `sequence` replaced by `row` (the
// row dropped when empty), or with lines added at the end.
std::string CsvWith(int sequence, const std::string& row, const std::string& more = "") {
    std::string csv;
    size_t start = 0;
    int line = 0;
    while (start < kCsv.size()) {
        // Every line of kCsv ends in '\n', so end always lands just past a newline.
        const size_t end = kCsv.find('\n', start) + 1;
        const std::string text = kCsv.substr(start, end - start);
        // For example, CsvWith(2, "") leaves out K-1's sequence 2, leaving a gap between 1 and 3.
        if (line == sequence) csv += row.empty() ? "" : row + "\n";
        else csv += text;
        start = end;
        ++line;
    }
    return csv + more;
}

TEST(FieldImportTest, EveryProblemRefusesTheImportAndSaysWhere) {
    // One point with 101 rows, at depths of 1 to 101 cm, is more rows than a sheet holds.
    std::string hundredOne = "地点,N,h\n";
    for (int i = 1; i <= 101; ++i) hundredOne += "P1,1," + std::to_string(i) + "\n";
    // Keeps the header line with its newline, so "header twice" can put a second Sequence column
    // in front of it.
    const std::string header = kCsv.substr(0, kCsv.find('\n') + 1);
    struct Case {
        const char* name;
        std::string bytes;
        std::string problem;
    };
    const Case cases[] = {
        {"missing column", "PointName,PointNumber,Sequence,BlowCount,CumulativeDepthCm,RecordedAt\nK-1,1,1,3,5,2026-09-30 08:00:00\n",
         "列 PenetrationCm がありません"},
        {"header twice", "Sequence," + header + "1,K-1,1,1,3,5,5,2026-09-30 08:00:00,R\n", "列 Sequence が見出しに二度あります"},
        {"blow count no number", CsvWith(2, "K-1,1,2,five,7.5,12.5,2026-09-30 08:11:00,R8-12"),
         "地点 K-1 連番 2: BlowCount (打撃回数) が 0 以上の整数ではありません: five"},
        {"negative blow count", CsvWith(2, "K-1,1,2,-1,7.5,12.5,2026-09-30 08:11:00,R8-12"), "地点 K-1 連番 2: BlowCount"},
        {"no penetration", CsvWith(2, "K-1,1,2,5,0,12.5,2026-09-30 08:11:00,R8-12"), "地点 K-1 連番 2: PenetrationCm"},
        {"bad time", CsvWith(2, "K-1,1,2,5,7.5,12.5,2026-02-30 08:11:00,R8-12"), "地点 K-1 連番 2: RecordedAt"},
        {"sequence gap", CsvWith(2, ""), "地点 K-1 連番 2: 連番 2 が抜けています"},
        {"sequence repeat", CsvWith(3, "K-1,1,2,10,10,22.5,2026-09-30 08:12:00,R8-12"), "地点 K-1 連番 2: 連番が二度あります"},
        {"depth not the running sum", CsvWith(3, "K-1,1,3,10,10,23,2026-09-30 08:12:00,R8-12"),
         "地点 K-1 連番 3: 累積深さ 23 cm が貫入量の和 22.5 cm と合いません"},
        {"depth not increasing", "地点,N,h\nP1,3,10\nP1,4,10\n", "地点 P1 連番 2: 深さ 10 cm が前の深さ 10 cm より深くありません"},
        {"more rows than a sheet", hundredOne, "地点 P1: 測定が 101 行あります"},
        {"number with two names", CsvWith(3, "K-3,1,3,10,10,22.5,2026-09-30 08:12:00,R8-12"),
         "4 行目: 地点番号 1 の地点名が K-1 と K-3 で違います"},
        {"name with two numbers", CsvWith(-1, "", "K-1,3,1,1,5,5,2026-09-30 10:00:00,R8-12\n"),
         "地点 K-1: 地点名が地点番号 1 と 3 の二つにあります"},
        {"no Shift_JIS", CsvWith(4, "K-😀,2,1,0,25,25,2026-09-30 09:00:00,R8-12") + "K-😀,2,2,4,5,30,2026-09-30 09:01:00,R8-12\n",
         "地点 K-😀: 地点名: "},
        {"no Shift_JIS in the survey's names", R"({"schemaVersion": 1, "project": {"delivery": {"testerName": "😀", "clientName": "①\n②"}},
            "points": [{"pointNumber": 1, "pointName": "A", "measurements": [{"sequence": 1, "blowCount": 2, "penetrationCm": 5, "cumulativeDepthCm": 5}]}]})",
         "試験者: "},
        {"unquoted quote", CsvWith(1, "K-1,1,1,3,5,5,2026-09-30 08:10:00,R8\"12"), "2 行目: 二重引用符 (\") で始まらない欄"},
        {"unclosed quote", CsvWith(1, "K-1,1,1,3,5,5,2026-09-30 08:10:00,\"R8-12"), "2 行目: 二重引用符 (\") で始まる欄"},
        {"json schema", R"({"schemaVersion": 2, "points": []})", "schemaVersion 2 のファイルは読めません"},
        {"json broken", "{\"schemaVersion\": 1,\n \"points\": [}", "2 行目: JSON として読めません"},
        {"json number out of range", "{\"schemaVersion\": 1e999}", "JSON として読めません (数が大きすぎます)"},
        {"json blow count", R"({"schemaVersion": 1, "points": [{"pointNumber": 1, "pointName": "A", "measurements": [
            {"sequence": 1, "blowCount": 2.5, "penetrationCm": 5, "cumulativeDepthCm": 5}]}]})",
         "地点 A 連番 1: blowCount (打撃回数) が 0 以上の整数ではありません: 2.5"},
        {"json number twice", R"({"schemaVersion": 1, "points": [
            {"pointNumber": 1, "pointName": "A", "measurements": [{"sequence": 1, "blowCount": 2, "penetrationCm": 5, "cumulativeDepthCm": 5}]},
            {"pointNumber": 1, "pointName": "B", "measurements": [{"sequence": 1, "blowCount": 2, "penetrationCm": 5, "cumulativeDepthCm": 5}]}]})",
         "地点 B: 地点番号 1 は地点 A にもあります"},
        {"table without depth", "地点,N,記事\nP1,3,\n", "列 h か 深さ か depth がありません"},
        {"nothing at all", "", "見出しの行がありません"},
    };
    // Every case must be refused, with nothing listed as written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldImportResult r = Plan(c.bytes);
        EXPECT_EQ(r.kind, FieldImportResult::Refused);
        EXPECT_NE(Joined(r.problems).find(c.problem), std::string::npos) << Joined(r.problems);
        EXPECT_TRUE(r.written.empty());
    }
}

TEST(FieldImportTest, TwentyProblemsAreNamedAndTheRestCounted) {
    std::string table = "地点,N,h\n";
    // Gives 25 points, each with the blow count "x", so there is one problem per point.
    for (int i = 1; i <= 25; ++i) table += "P" + std::to_string(i) + ",x,10\n";
    FieldImportResult r = Plan(table);
    // The first twenty problems are listed in full, and a 21st line counts the other five.
    ASSERT_EQ(r.problems.size(), 21u);
    EXPECT_NE(r.problems[19].find("地点 P20 連番 1"), std::string::npos);
    EXPECT_EQ(r.problems[20], "ほかに 5 件の問題があります");
}

TEST(FieldImportTest, PointsWithoutMeasurementsAreLeftOutAndActiveOnesSaidSo) {
    // Point A has no measurements, and B is still marked active.
    const std::string json = R"({"schemaVersion": 1, "project": {"projectName": "P"}, "points": [
        {"pointNumber": 1, "pointName": "A", "status": "finished", "measurements": []},
        {"pointNumber": 2, "pointName": "B", "status": "active", "measurements": [
          {"sequence": 1, "blowCount": 2, "penetrationCm": 5, "cumulativeDepthCm": 5}]}]})";
    FieldImportResult r = Plan(json);
    ASSERT_EQ(r.kind, FieldImportResult::Imported) << Joined(r.problems);
    ASSERT_EQ(r.site.Count(), 1u);
    EXPECT_EQ(r.site.Rows()[0].point.sheet.survey->heading[heading::kPointNumber], "B");
    // The warnings follow the JSON's point order: A is left out, and B is imported with a note.
    EXPECT_EQ(Joined(r.warnings), "地点 A: 測定がないので取り込みません\n地点 B: 測定中 (active) の地点ですが取り込みます\n");
}

TEST(FieldImportTest, IsoTimesAreDatedInTheComputersZone) {
    UseJapaneseTime();
    // Each time is dated under JST (UTC+9). 14:59:59Z is 23:59:59 on the 29th, while 15:00Z is
    // midnight on the 30th. 15:00 at −01:00 is 16:00 UTC, which is 01:00 on 1 January 2027 in
    // Japan. 20:00Z on 28 February 2028 is 05:00 on the leap day. A date not in the calendar, a
    // date with no time and trailing text all give no date.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"2026-09-29T14:59:59Z", "2026-09-29"},
        {"2026-09-29T15:00:00.000Z", "2026-09-30"},
        {"2026-12-31T23:30:00+09:00", "2026-12-31"},
        {"2026-12-31T15:00:00-01:00", "2027-01-01"},
        {"2028-02-28T20:00:00Z", "2028-02-29"},
        {"2026-02-29T00:00:00Z", std::nullopt},
        {"2026-09-29", std::nullopt},
        {"2026-09-29T10:00:00Zjunk", std::nullopt},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(LocalDateOfIsoTime(text), date) << text;
}

TEST(FieldImportTest, PointNamesBecomeFileNamesEverySystemTakes) {
    // Characters that file names cannot hold become '_'. Device names such as CON and COM1 get a
    // leading '_', even in lower case or with an extension. Trailing dots and spaces are dropped,
    // a name of dots alone becomes "_", and full-width characters stay.
    const std::pair<const char*, const char*> cases[] = {
        {"K-1", "K-1"}, {"No.1/2", "No.1_2"}, {"a:b*c?", "a_b_c_"}, {"CON", "_CON"}, {"com1.x", "_com1.x"},
        {"P. ", "P"},   {"...", "_"},         {"地点１", "地点１"},
    };
    for (const auto& [name, stem] : cases) EXPECT_EQ(SafeFileStem(name), stem) << name;

    // Names that meet once made safe, or differ in case only, are numbered.
    FieldImportResult r = Plan("地点,N,h\nK/1,1,10\nK_1,1,10\nk_1,1,10\n");
    ASSERT_EQ(r.kind, FieldImportResult::Imported) << Joined(r.problems);
    std::vector<std::string> names;
    for (const std::string& f : r.written) names.push_back(PathToUtf8(PathFromUtf8(f).filename()));
    // Later points get " (2)" and " (3)" after their own stem, keeping their case. The site file
    // comes last in written.
    EXPECT_EQ(names, (std::vector<std::string>{"K_1.vkr", "K_1 (2).vkr", "k_1 (3).vkr", "field.vks"}));
    // A point whose name had to change is reported with the file name it gets.
    EXPECT_NE(Joined(r.warnings).find("地点 K/1: ファイル名は K_1.vkr にします"), std::string::npos);
}

// Each test gets a fresh, empty folder. Imports go into its "out" subfolder, which the import
// creates when it is missing.
class FieldImportWriteTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = test::FreshTestFolder("vosk-field-import"); }
    void TearDown() override { fs::remove_all(dir_); }
    // The replace flag becomes the third option and allows files already in the folder to be
    // overwritten.
    FieldImportResult Import(const std::string& bytes, bool replace = false) {
        return ImportFieldRecord(bytes, {PathToUtf8(dir_ / "out"), "field", replace}, SheetSettings{});
    }
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "out")) names.push_back(PathToUtf8(e.path().filename()));
        // Sorted, since the order a directory is listed in is unspecified.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path dir_;
};

TEST_F(FieldImportWriteTest, SheetsAndSiteAreWrittenAndReadBack) {
    FieldImportResult r = Import(kCsv);
    ASSERT_EQ(r.kind, FieldImportResult::Imported) << Joined(r.problems);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"K-1.vkr", "K-2.vkr", "field.vks"}));
    // The site file is the last entry in written.
    EXPECT_EQ(r.written.back(), PathToUtf8(dir_ / "out" / "field.vks"));
    // Nothing is left beside the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    Site site;
    std::vector<std::string> notes;
    // ReadSiteFile returns a refusal that tests false when the read succeeds. Remarks that do not
    // refuse the file go into notes.
    ASSERT_FALSE(ReadSiteFile(PathToUtf8(dir_ / "out" / "field.vks"), site, notes));
    EXPECT_TRUE(notes.empty()) << Joined(notes);
    ASSERT_EQ(site.Count(), 2u);
    EXPECT_EQ(site.Rows()[1].position, "10");
    for (size_t i = 0; i < 2; ++i) {
        const SurveyData& read = *site.Rows()[i].point.sheet.survey;
        const SurveyData& made = *r.site.Rows()[i].point.sheet.survey;
        EXPECT_EQ(read.heading.field, made.heading.field);
        // All kBlowRowCount rows are compared, the empty ones too, so the rows past the last blow
        // must also read back unchanged.
        for (int row = 1; row <= kBlowRowCount; ++row) EXPECT_EQ(read.blow[row].field, made.blow[row].field);
    }
}

TEST_F(FieldImportWriteTest, FilesThereAreReplacedOnlyWhenAsked) {
    // The folder already holds a file in K-2's name and one unrelated file.
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "out" / "K-2.vkr") << "mine";
    std::ofstream(dir_ / "out" / "notes.txt") << "kept";
    FieldImportResult r = Import(kCsv);
    // The existing K-2.vkr stops the whole import, so K-1.vkr and the site file are not written
    // either.
    EXPECT_EQ(r.kind, FieldImportResult::TargetExists);
    EXPECT_NE(Joined(r.problems).find("ファイルがもうあります: K-2.vkr"), std::string::npos) << Joined(r.problems);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"K-2.vkr", "notes.txt"}));
    EXPECT_EQ(ReadFileBytes(dir_ / "out" / "K-2.vkr"), "mine");

    // With replace on, K-2.vkr is overwritten with a real sheet, which starts with kSheetMagic.
    // The file the import does not name is left as it was.
    r = Import(kCsv, true);
    ASSERT_EQ(r.kind, FieldImportResult::Imported) << Joined(r.problems);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"K-1.vkr", "K-2.vkr", "field.vks", "notes.txt"}));
    EXPECT_TRUE(ReadFileBytes(dir_ / "out" / "K-2.vkr").value_or("").starts_with(kSheetMagic));
    EXPECT_EQ(ReadFileBytes(dir_ / "out" / "notes.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FieldImportWriteTest, ARefusedImportWritesNothing) {
    // The missing sequence 2 is refused before the "out" folder is created.
    FieldImportResult r = Import(CsvWith(2, ""));
    EXPECT_EQ(r.kind, FieldImportResult::Refused);
    EXPECT_FALSE(fs::exists(dir_ / "out"));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);

    // The target folder is created only when its parent exists; here the parent is missing as
    // well.
    r = ImportFieldRecord(kCsv, {PathToUtf8(dir_ / "missing" / "out"), "field", false}, SheetSettings{});
    EXPECT_EQ(r.kind, FieldImportResult::Refused);
    EXPECT_NE(Joined(r.problems).find("フォルダがありません"), std::string::npos);
}

}  // namespace
}  // namespace vosk
