// The Excel workbook of a site: built from surveys, written with the
// workbook library and read back with the tests' own reader (the cells,
// numbers as numbers, one sheet per point, the charts), and the sheet
// names made valid and unique.

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include "entry/blow_checks.h"
#include "platform/cp932.h"
#include "platform/xlsx_output.h"
#include "site/workbook.h"
#include "tests/core/xlsx_reader.h"

namespace vosk {
namespace {

using test::ReadXlsx;
using test::XlsxBook;
using test::XlsxCell;
using test::XlsxSheet;

// One blow row as texts in grid column order: N, depth h, Δh, Nd and remark.
struct Blow {
    const char *n, *h, *dh, *nd, *remark;
};

// Builds a survey with fixed heading fields and the given point number. Blow row r goes to grid
// line r+1, columns 1 to 5, with the remark converted to CP932. Soil line r+1 takes the depth in
// column 1 and the name in column 2.
std::shared_ptr<SurveyData> Survey(const char* point, const std::vector<Blow>& blows,
                                   const std::vector<std::pair<const char*, const char*>>& soils = {}) {
    auto s = std::make_shared<SurveyData>();
    s->heading[heading::kPointNumber] = Cp932Literal(point);
    s->heading[heading::kSurveyName1] = Cp932Literal("駅前整備工事");
    s->heading[heading::kDatePrefix] = Cp932Literal("令和");
    s->heading[heading::kYear] = "6";
    s->heading[heading::kMonth] = "5";
    s->heading[heading::kDay] = "20";
    s->heading[heading::kElevation] = "12.50";
    for (size_t r = 0; r < blows.size(); ++r) {
        BlowRow& row = s->blow[static_cast<int>(r) + 1];
        row[1] = blows[r].n;
        row[2] = blows[r].h;
        row[3] = blows[r].dh;
        row[4] = blows[r].nd;
        row[5] = Cp932Literal(blows[r].remark);
    }
    for (size_t r = 0; r < soils.size(); ++r) {
        s->soil[static_cast<int>(r) + 1][1] = soils[r].first;
        s->soil[static_cast<int>(r) + 1][2] = Cp932Literal(soils[r].second);
    }
    return s;
}

// The position stays text here; the workbook is expected to write it as a number.
Site::Row Row(std::shared_ptr<SurveyData> survey, const std::string& file, const std::string& position) {
    Site::Row row;
    row.point.sheet = {file, std::move(survey)};
    row.point.latitude = "35 40 12.3";
    row.point.longitude = "139 45 30.5";
    row.position = position;
    return row;
}

// The relation must parse, since its result is dereferenced. The bytes are written with creation
// time 0 and read back. On failure an empty book is returned after the failed expectations, so the
// callers' own assertions on sheets stop the test.
XlsxBook Written(const std::vector<Site::Row>& rows, const char* relation = "nd/1.5") {
    std::string error;
    std::optional<std::string> bytes = WorkbookXlsxBytes(BuildWorkbook(rows, *ParseNRelation(relation), relation), 0, &error);
    EXPECT_TRUE(bytes) << error;
    std::optional<XlsxBook> book = ReadXlsx(bytes.value_or(""));
    EXPECT_TRUE(book);
    return book.value_or(XlsxBook{});
}

// ASSERT_TRUE returns only from this helper. The value is compared only when the cell is stored as
// a number, so a text cell fails on its type instead of throwing in stod.
void ExpectNumber(const XlsxSheet& sheet, const std::string& ref, double value) {
    const XlsxCell* c = sheet.At(ref);
    ASSERT_TRUE(c) << sheet.name << "!" << ref << " is empty";
    EXPECT_TRUE(c->IsNumber()) << sheet.name << "!" << ref << " is stored as " << c->type << ": " << c->value;
    if (c->IsNumber()) {
        EXPECT_DOUBLE_EQ(c->Number(), value) << sheet.name << "!" << ref;
    }
}

// Text must be a shared string ("s"); an inline or formula string fails here.
void ExpectText(const XlsxSheet& sheet, const std::string& ref, const std::string& text) {
    const XlsxCell* c = sheet.At(ref);
    ASSERT_TRUE(c) << sheet.name << "!" << ref << " is empty";
    EXPECT_EQ(c->type, "s") << sheet.name << "!" << ref;
    EXPECT_EQ(c->value, text) << sheet.name << "!" << ref;
}

// A clean point and one whose depths go back (an error of the check).
std::vector<Site::Row> TwoPointsAndAnUnreadOne() {
    std::vector<Site::Row> rows;
    // Depths 20, 30 and 40 go steadily down, and two soil layers give the sheet its layer table.
    rows.push_back(Row(Survey("No.1", {{"3", "20", "20", "1.5", ""}, {"5", "30", "10", "5.0", "礫混じり"},
                                       {"12", "40", "10", "12", ""}},
                              {{"0.25", "砂"}, {"0.40", "粘土"}}),
                       "sheets/P1.vkr", "0"));
    // "no.1" differs from "No.1" only in case, so its sheet is named "no.1 (2)". Its depths 10, 30
    // and 25 go back on the third row.
    rows.push_back(Row(Survey("no.1", {{"2", "10", "10", "2", ""}, {"4", "30", "20", "2", ""}, {"3", "25", "5", "6", ""}}),
                       "sheets/P2.vkr", "12.5"));
    // The unreadable row has no survey, only the reason and a position.
    Site::Row unread;
    unread.point.sheet.file = "sheets/P3.vkr";
    unread.point.unreadable = "ファイルが見つかりません";
    unread.position = "25";
    rows.push_back(unread);
    return rows;
}

TEST(WorkbookTest, OverviewHasOneRowPerPointWithNumbersAsNumbers) {
    const std::vector<Site::Row> rows = TwoPointsAndAnUnreadOne();
    const XlsxBook book = Written(rows);
    // The unreadable point keeps a row in the list but gets no sheet.
    ASSERT_EQ(book.sheets.size(), 3u) << "一覧 and one sheet per point read";
    const XlsxSheet& list = book.sheets[0];
    EXPECT_EQ(list.name, "一覧");
    const char* headings[] = {"地点", "ファイル", "位置", "緯度", "経度", "標高", "試験日", "最終深さ", "最大 Nd", "エラー", "警告"};
    // Builds the references A1 to K1 by stepping the column letter.
    for (int c = 0; c < 11; ++c) ExpectText(list, std::string(1, static_cast<char>('A' + c)) + "1", headings[c]);

    ExpectText(list, "A2", "No.1");
    ExpectText(list, "B2", "sheets/P1.vkr");
    // The position "0" and the elevation "12.50" come out as the numbers 0 and 12.5.
    ExpectNumber(list, "C2", 0);
    ExpectText(list, "D2", "35 40 12.3");
    ExpectText(list, "E2", "139 45 30.5");
    ExpectNumber(list, "F2", 12.5);
    ExpectNumber(list, "G2", 45432);  // 2024-05-20 (令和6年5月20日) as a date serial
    EXPECT_NE(list.At("G2")->style, 0) << "the date carries a date format";
    // The final depth is h in centimetres as metres: 40 gives 0.40. The largest Nd is 12.
    ExpectNumber(list, "H2", 0.40);
    ExpectNumber(list, "I2", 12);
    // The position "12.5" is written as a number like the first.
    ExpectNumber(list, "C3", 12.5);
    ExpectNumber(list, "H3", 0.30);  // the deepest group, not the last row
    // The largest Nd of the second point is the 6 on its last row.
    ExpectNumber(list, "I3", 6);

    // The check's counts, as the check window counts them; the second
    // point has an error at least (its depths go back).
    for (size_t i = 0; i < 2; ++i) {
        // The counts are taken from CheckSurvey itself, so the list must agree with the check
        // however its rules change.
        int errors = 0, warnings = 0;
        for (const CheckFinding& f : CheckSurvey(*rows[i].point.sheet.survey)) {
            errors += f.severity == Severity::Error;
            warnings += f.severity == Severity::Warning;
        }
        ExpectNumber(list, "J" + std::to_string(i + 2), errors);
        ExpectNumber(list, "K" + std::to_string(i + 2), warnings);
        if (i == 1) {
            EXPECT_GE(errors, 1);
        }
    }

    // The sheet that could not be read keeps its line, saying why.
    ASSERT_TRUE(list.At("A4"));
    // The reason is searched as a substring, so the cell may carry more text around it.
    EXPECT_NE(list.At("A4")->value.find("ファイルが見つかりません"), std::string::npos);
    ExpectText(list, "B4", "sheets/P3.vkr");
    ExpectNumber(list, "C4", 25);
    // Without a survey, no final depth is written.
    EXPECT_FALSE(list.At("H4"));
}

TEST(WorkbookTest, PointSheetHoldsHeadingBlowTableAndSoilLayers) {
    const XlsxBook book = Written(TwoPointsAndAnUnreadOne());
    const XlsxSheet* p = book.Sheet("No.1");
    ASSERT_TRUE(p);

    // Heading fields by their Japanese names, the elevation as a number.
    std::map<std::string, const XlsxCell*> heading;
    // Heading names are looked for in A4 to A39, with each value taken from column B of the same
    // row.
    for (int r = 4; r < 40; ++r)
        if (const XlsxCell* name = p->At("A" + std::to_string(r))) heading[name->value] = p->At("B" + std::to_string(r));
    ASSERT_TRUE(heading.count("調査件名1"));
    EXPECT_EQ(heading["調査件名1"]->value, "駅前整備工事");
    ASSERT_TRUE(heading.count("孔口標高 (m)"));
    EXPECT_TRUE(heading["孔口標高 (m)"]->IsNumber());
    // "12.50" is stored as the number 12.5.
    EXPECT_EQ(heading["孔口標高 (m)"]->value, "12.5");
    EXPECT_EQ(heading.count("メモ"), 0u) << "empty fields are left out";

    // The blow table: depth (m), N, h, Δh, Nd, remark, converted N.
    ExpectText(*p, "D3", "深度 (m)");
    ExpectText(*p, "H3", "Nd");
    ExpectText(*p, "J3", "換算N (N=nd/1.5)");
    // Per row: depth in metres (h/100), N, h, Δh, Nd, the remark column skipped, and converted N =
    // Nd/1.5. That gives 1.5/1.5 = 1, 5/1.5 = 3.33 as written, and 12/1.5 = 8.
    const double expected[3][7] = {{0.2, 3, 20, 20, 1.5, 0, 1}, {0.3, 5, 30, 10, 5, 0, 3.33}, {0.4, 12, 40, 10, 12, 0, 8}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 7; ++c) {
            // Index 5 is the remark column I, checked as text below.
            if (c == 5) continue;
            ExpectNumber(*p, std::string(1, static_cast<char>('D' + c)) + std::to_string(r + 4), expected[r][c]);
        }
    ExpectText(*p, "I5", "礫混じり");
    // Three blow rows fill rows 4 to 6 only.
    EXPECT_FALSE(p->At("D7")) << "nothing past the table's last row";

    // The soil layers: top, bottom, name.
    ExpectNumber(*p, "L4", 0);
    ExpectNumber(*p, "M4", 0.25);
    ExpectText(*p, "N4", "砂");
    ExpectNumber(*p, "L5", 0.25);
    ExpectNumber(*p, "M5", 0.40);
    ExpectText(*p, "N5", "粘土");
}

TEST(WorkbookTest, EveryPointSheetHasItsNdDepthChartWithDepthDownwards) {
    const XlsxBook book = Written(TwoPointsAndAnUnreadOne());
    for (const char* name : {"No.1", "no.1 (2)"}) {
        const XlsxSheet* sheet = book.Sheet(name);
        ASSERT_TRUE(sheet) << name;
        // sheet → drawing → chart, through the relationship files.
        const std::string sheetFile = sheet->path.substr(sheet->path.rfind('/') + 1);
        const std::string sheetRels = "xl/worksheets/_rels/" + sheetFile + ".rels";
        ASSERT_TRUE(book.files.count(sheetRels)) << name << " has no drawing";
        const std::string drawing = test::RelationshipTarget(book.files.at(sheetRels), "rId1", "xl/worksheets/");
        const std::string drawingFile = drawing.substr(drawing.rfind('/') + 1);
        const std::string chart =
            test::RelationshipTarget(book.files.at("xl/drawings/_rels/" + drawingFile + ".rels"), "rId1", "xl/drawings/");
        ASSERT_TRUE(chart.rfind("xl/charts/chart", 0) == 0) << chart;
        const std::string& xml = book.files.at(chart);
        EXPECT_NE(xml.find("<c:scatterChart>"), std::string::npos);
        // Nd (column H) across, depth (column D) down, rows 4 to 6.
        const std::string quoted = "'" + std::string(name) + "'!";
        EXPECT_NE(xml.find(quoted + "$H$4:$H$6"), std::string::npos) << xml;
        EXPECT_NE(xml.find(quoted + "$D$4:$D$6"), std::string::npos) << xml;
        EXPECT_NE(xml.find("<c:orientation val=\"maxMin\"/>"), std::string::npos) << "the depth axis is not reversed";
    }
}

TEST(WorkbookTest, PointWithoutBlowRowsHasNoChart) {
    // The survey has a soil layer but no blows, so the book holds the list and one point sheet.
    const XlsxBook book = Written({Row(Survey("空", {}, {{"1.0", "砂"}}), "e.vkr", "0")});
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_FALSE(book.files.count("xl/charts/chart1.xml"));
    EXPECT_FALSE(book.sheets[0].At("H2")) << "no final depth without blows";
}

TEST(WorkbookTest, ConvertedNFollowsTheRelationGiven) {
    // With Nd 4, 1+0.5*4 gives 3, and the heading shows the relation as given.
    const XlsxBook book = Written({Row(Survey("P", {{"4", "10", "10", "4", ""}}), "p.vkr", "0")}, "1+0.5*nd");
    const XlsxSheet* p = book.Sheet("P");
    ASSERT_TRUE(p);
    ExpectText(*p, "J3", "換算N (N=1+0.5*nd)");
    ExpectNumber(*p, "J4", 3);
}

TEST(WorkbookTest, SameCreationTimeGivesTheSameBytes) {
    // One built workbook is written twice with the same Unix time, so any change in the bytes
    // comes from the writer, not from the data.
    const Workbook book = BuildWorkbook(TwoPointsAndAnUnreadOne(), *ParseNRelation("nd/1.5"), "nd/1.5");
    const std::optional<std::string> a = WorkbookXlsxBytes(book, 1700000000);
    const std::optional<std::string> b = WorkbookXlsxBytes(book, 1700000000);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, *b);
    const std::optional<XlsxBook> read = ReadXlsx(*a);
    ASSERT_TRUE(read);
    // The given time appears in core.xml as its UTC timestamp text.
    EXPECT_NE(read->files.at("docProps/core.xml").find("2023-11-14T22:13:20Z"), std::string::npos);
}

TEST(WorkbookTest, NumbersKeepTheirPointInALocaleWithADecimalComma) {
    // The returned string is copied, since a later setlocale call may overwrite it.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
#ifdef _WIN32
    const char* german = "German_Germany.1252";
#else
    const char* german = "de_DE.UTF-8";
#endif
    // Under this locale a number printed by the C library would take a decimal comma.
    if (!std::setlocale(LC_ALL, german)) GTEST_SKIP() << german << " locale not available";
    const XlsxBook book = Written(TwoPointsAndAnUnreadOne());
    // The numeric locale is read before it is restored, to check that writing gave back the locale
    // it found.
    const std::string after = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_FALSE(book.sheets.empty());
    // The elevation is written with a point, not "12,5".
    EXPECT_EQ(book.sheets[0].At("F2")->value, "12.5");
    EXPECT_EQ(after, german) << "the desktop's locale is given back";
}

TEST(WorkbookTest, SheetNamesAreMadeValidAndUnique) {
    const std::string a31(31, 'x');
    // Forty copies of a three-byte character; the cut keeps 31 of them, 93 bytes.
    const std::string longJapanese = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += "あ";
        return s;
    }();
    const std::string cutJapanese = longJapanese.substr(0, 31 * 3);
    // Sixteen four-byte characters count as 32 toward the limit of 31, so only 15 (60 bytes) are
    // kept.
    std::string rare16, rare15;  // characters outside the BMP count twice
    for (int i = 0; i < 16; ++i) rare16 += "𠀋";
    rare15 = rare16.substr(0, 15 * 4);
    const struct {
        std::string wanted;
        std::vector<std::string> taken;
        std::string expected;
    } cases[] = {
        {"A/B:C", {}, "A_B_C"},
        {"[x]*?\\", {}, "_x____"},
        {"'No.1'", {}, "No.1"},
        {"  ", {}, "地点"},
        {"", {}, "地点"},
        {longJapanese, {}, cutJapanese},
        {rare16, {}, rare15},
        {"一覧", {"一覧"}, "一覧 (2)"},
        {"No.1", {"NO.1"}, "No.1 (2)"},
        {"No.1", {"No.1", "No.1 (2)"}, "No.1 (3)"},
        {"history", {}, "history (2)"},
        {a31, {a31}, std::string(27, 'x') + " (2)"},
    };
    // The cases show slashes, colons, brackets, stars, question marks and backslashes becoming
    // "_", enclosing apostrophes dropped, and a blank name replaced by "地点". Taken names are
    // compared without case, so "NO.1" blocks "No.1", and "history" takes a suffix even when free.
    // With " (2)" added, 31 x's are cut to 27 to stay within 31.
    for (const auto& c : cases) {
        std::vector<std::string> taken = c.taken;
        EXPECT_EQ(UniqueWorksheetName(c.wanted, taken), c.expected) << c.wanted;
        // Each chosen name is appended to `taken`, so later calls see it.
        EXPECT_EQ(taken.size(), c.taken.size() + 1);
    }
}

TEST(WorkbookTest, PointsNamedAlikeOrBadlyAllGetASheetThatOpens) {
    // Names a spreadsheet program refuses as they are; the library refuses
    // them too, so the file being written at all shows they were mended.
    std::vector<Site::Row> rows;
    for (const char* name : {"A/1", "a/1", "一覧", "[試験]", "ＮＯ．１長い長い長い長い長い長い長い長い長い長い長い長い長い長い"})
        rows.push_back(Row(Survey(name, {{"3", "20", "20", "1.5", ""}}), "p.vkr", "0"));
    const XlsxBook book = Written(rows);
    std::vector<std::string> names;
    for (const XlsxSheet& s : book.sheets) names.push_back(s.name);
    // The list sheet comes first. "a/1" becomes "a_1" and clashes with "A_1" without case, and
    // "一覧" clashes with the list sheet. The full-width name is cut to 31 characters.
    const std::vector<std::string> expected = {"一覧", "A_1", "a_1 (2)", "一覧 (2)", "_試験_",
                                               "ＮＯ．１長い長い長い長い長い長い長い長い長い長い長い長い長い長"};
    EXPECT_EQ(names, expected);
    // Cell A1 of each point sheet reads "地点 " followed by the point number as typed, not the sheet
    // name.
    EXPECT_EQ(book.sheets[4].At("A1")->value, "地点 [試験]") << "the sheet itself names the point as typed";
}

}  // namespace
}  // namespace vosk
