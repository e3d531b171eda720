// Tables as text: CSV files and rows pasted from a spreadsheet, entered into
// the grids as their Add enters them, and the lines the grids copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/blow_table_text.h"
#include "platform/cp932.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "soil/jacic_soil_rules.h"
#include "soil/simple_soil_rules.h"
#include "soil/soil_table_text.h"
#include "survey/csv_text.h"
#include "survey/field_check.h"

namespace vosk {
namespace {

using namespace blow_column;
using Texts = std::vector<std::string>;

// Reads one grid line as texts for columns 1 to Columns(), empty cells included, so two lines
// compare whole and a stray value in any column shows.
Texts Cells(const CellGrid& grid, int line) {
    Texts cells;
    for (int c = 1; c <= grid.Columns(); ++c) cells.push_back(grid.Cell(line, c));
    return cells;
}

CellGrid BlowGrid(std::initializer_list<Texts> lines) {
    CellGrid grid(kBlowRowCount, kBlowFieldCount);
    int l = 0;
    for (const Texts& line : lines) {
        ++l;
        for (size_t c = 0; c < line.size(); ++c) grid.SetCell(l, static_cast<int>(c) + 1, line[c]);
    }
    return grid;
}

// The conversion's result is dereferenced unchecked, so only text that CP932 can hold may be
// passed; grids keep CP932 while pasted and copied text is UTF-8.
std::string Cp932(const char* utf8) { return *Utf8ToCp932(utf8); }

TEST(TableText, SplitsLinesBetweenCommasOrTabsWithQuotedFields) {
    struct Case {
        const char* line;
        char separator;
        Texts fields;
    } cases[] = {
        {"5,10,", ',', {"5", "10", ""}},
        {"5\t10\t礫, 多い", '\t', {"5", "10", "礫, 多い"}},
        {"5,\"a,b\",\"say \"\"hi\"\"\"", ',', {"5", "a,b", "say \"hi\""}},
        {"\"a\tb\"\t2", '\t', {"a\tb", "2"}},
        {"", ',', {""}},
    };
    // The cases show that a trailing separator gives a last empty field, that a quoted field keeps
    // separators and turns doubled quotes into one, and that an empty line is one empty field.
    for (const Case& c : cases) {
        Texts fields;
        std::string problem;
        EXPECT_TRUE(SplitTableLine(c.line, c.separator, fields, problem)) << c.line;
        EXPECT_EQ(fields, c.fields) << c.line;
    }
    Texts fields;
    std::string problem;
    // A refusal returns false and puts the message text in `problem`; the fields are not checked
    // then.
    EXPECT_FALSE(SplitTableLine("5,\"open", ',', fields, problem));
    EXPECT_EQ(problem, MessageText(message::kUnclosedQuote));
    EXPECT_FALSE(SplitTableLine("\"a\"b,2", ',', fields, problem));
    EXPECT_EQ(problem, MessageText(message::kTextAfterQuote));

    // A field is quoted only when it holds the separator in use or a quote, and inner quotes are
    // doubled; a comma stays bare under tabs.
    EXPECT_EQ(QuoteTableField("a,b", ','), "\"a,b\"");
    EXPECT_EQ(QuoteTableField("a,b", '\t'), "a,b");
    EXPECT_EQ(QuoteTableField("x\ty\"", '\t'), "\"x\ty\"\"\"");
    // A tab anywhere in the first line wins over the commas beside it.
    EXPECT_EQ(TableSeparator("5,10\t3"), '\t');
    EXPECT_EQ(TableSeparator("5,10\n3,20"), ',');
    // The first line with text decides; a tab in quotes or further down is text.
    EXPECT_EQ(TableSeparator("\r\n5,10,\"a\tb\"\n3,20,c\td"), ',');
    EXPECT_EQ(TableSeparator("\n5\t10\t\"a,b\"\n"), '\t');
    // A line end with nothing after it does not make a second line.
    EXPECT_TRUE(IsSeveralLines("5\t10\r\n3\t20"));
    EXPECT_FALSE(IsSeveralLines("5\t10\r\n"));
    EXPECT_EQ(WithoutLastLineEnd("5\r\n"), "5");
}

TEST(TableText, CsvBytesAreUtf8OrCp932) {
    std::string text;
    // The UTF-8 byte order mark is dropped from the decoded text.
    EXPECT_TRUE(DecodeCsvText("\xEF\xBB\xBF" "5,10,自沈", text));
    EXPECT_EQ(text, "5,10,自沈");
    EXPECT_TRUE(DecodeCsvText(Cp932("5,10,自沈"), text));
    EXPECT_EQ(text, "5,10,自沈");
    EXPECT_FALSE(DecodeCsvText("5,10,\xFF", text));
    // Once the mark is there, the rest must be UTF-8: CP932 bytes after it are refused, not
    // converted.
    EXPECT_FALSE(DecodeCsvText("\xEF\xBB\xBF" + Cp932("自沈"), text));
    // Text that decodes in neither encoding is refused as a whole: no survey, and refusedLine 0
    // because no single line is to blame.
    BlowCsvImport bad = ImportBlowCsv("5,10,\xFF\r\n");
    EXPECT_FALSE(bad.survey);
    EXPECT_EQ(bad.refusedLine, 0);
    EXPECT_EQ(bad.refusal, MessageText(message::kNotUtf8OrCp932));
}

TEST(BlowText, PastedRowsAreEnteredAsAddEntersThemWithTheDialogsSwitches) {
    // A spreadsheet's copy: a header row, tabs, CR LF, an empty row.
    CellGrid grid = BlowGrid({{"3", "10", "10", "3", ""}});
    // The first switch is Δh's and the second Nd's.
    const AutoCalcSwitches deltaHOnly{true, false};
    TableTextResult r = EnterBlowText("回数\t深さ\t記事\r\n5\t25\t\r\n\t\t\r\n2\t30\t自沈\r\n", '\t', grid, deltaHOnly);
    ASSERT_TRUE(r.Ok()) << r.refusal;
    EXPECT_EQ(r.entered, 2);
    EXPECT_EQ(r.gridLines, (std::vector<int>{2, 3}));
    // Δh derived from the depths above, Nd not (its switch is off).
    EXPECT_EQ(Cells(grid, 2), (Texts{"5", "25", "15", "", ""}));
    EXPECT_EQ(Cells(grid, 3), (Texts{"2", "30", "5", "", Cp932("自沈")}));
}

TEST(BlowText, TheFirstRefusedLineStopsAndNothingIsKept) {
    const AutoCalcSwitches both{true, true};
    struct Case {
        const char* text;
        int line;
        std::string refusal;
    } cases[] = {
        {"4,15\n6,10\n7,40\n", 2, FormatMessageText(message::kSameDepth, "深度")},
        {"N,h\n4,15\n5,\n", 3, std::string(MessageText(message::kNoData))},
        {"4,15,a$$b\n", 1, CheckEnteredText("$$", FieldKind::Table).refusal},
        // An unquoted comma in a remark is no column of the grid's own.
        {"4,15,gravel, some\n", 1, FormatMessageText(message::kTooManyFields, "3")},
        {"4,15\n5,\"open\n", 2, std::string(MessageText(message::kUnclosedQuote))},
    };
    // Each case starts from a fresh one-line grid and a copy of it, so the check below shows that
    // no pasted line was kept, not even lines before the refused one.
    for (const Case& c : cases) {
        CellGrid grid = BlowGrid({{"3", "10", "10", "3", ""}});
        const CellGrid before = grid;
        TableTextResult r = EnterBlowText(c.text, ',', grid, both);
        EXPECT_EQ(r.refusedLine, c.line) << c.text;
        EXPECT_EQ(r.refusal, c.refusal) << c.text;
        EXPECT_EQ(r.entered, 0) << c.text;
        for (int l = 1; l <= 3; ++l) EXPECT_EQ(Cells(grid, l), Cells(before, l)) << c.text;
    }
}

TEST(BlowText, CopiedLinesPasteBackWithAllFiveColumns) {
    CellGrid grid = BlowGrid({{"3", "10", "10", "3", Cp932("砂")}, {"5", "25", "12", "4", "a,b\tc"}});
    // Lines go out tab-separated, each ending in "\n", with the remark back in UTF-8. The remark
    // holding a tab is quoted, while its comma stays bare.
    const std::string copied = BlowLinesAsText(grid, {1, 2});
    EXPECT_EQ(copied, "3\t10\t10\t3\t砂\n5\t25\t12\t4\t\"a,b\tc\"\n");
    // Typed Δh and Nd stay where the switches do not derive them.
    CellGrid pasted(kBlowRowCount, kBlowFieldCount);
    TableTextResult r = EnterBlowText(copied, '\t', pasted, AutoCalcSwitches{false, false});
    ASSERT_TRUE(r.Ok()) << r.refusal;
    EXPECT_EQ(Cells(pasted, 1), Cells(grid, 1));
    // The quoted tab comes back unquoted in the cell, so the copy pastes back to what the grid
    // held.
    EXPECT_EQ(Cells(pasted, 2), (Texts{"5", "25", "12", "4", "a,b\tc"}));
}

TEST(SoilText, LayersArePastedAsEachSoilDialogsAddEntersThem) {
    CellGrid simple(kSoilRowCount, kSimpleSoilColumns);
    // The soil grid writes depths with two decimals, "1.5" as "1.50" and "3" as "3.00".
    TableTextResult r = EnterSimpleSoilText("深度\t土質名\n1.5\t砂\n3\t粘土\n", '\t', simple);
    ASSERT_TRUE(r.Ok()) << r.refusal;
    EXPECT_EQ(Cells(simple, 1), (Texts{"1.50", Cp932("砂")}));
    EXPECT_EQ(Cells(simple, 2), (Texts{"3.00", Cp932("粘土")}));
    r = EnterSimpleSoilText("2\tx\n3.000\ty\n", '\t', simple);
    EXPECT_EQ(r.refusedLine, 2);
    EXPECT_EQ(r.refusal, FormatMessageText(message::kSameDepth, "深度"));
    EXPECT_EQ(simple.UsedLength(), 2);
    EXPECT_EQ(SimpleSoilLinesAsText(simple, {1, 2}), "1.50\t砂\n3.00\t粘土\n");

    // The JACIC grid takes depth and name, with the flags the dialog's boxes show.
    CellGrid jacic(kJacicLines, jacic_column::kCount);
    // With comma separators, the JACIC line gets depth and name, and its flag columns are set from
    // kDefaultSoilFlags as well.
    r = EnterJacicSoilText("1.2,礫\n", ',', jacic, kDefaultSoilFlags);
    ASSERT_TRUE(r.Ok()) << r.refusal;
    JacicLine expected{};
    expected[jacic_column::kDepth] = "1.20";
    expected[jacic_column::kName] = Cp932("礫");
    SetFlagColumns(expected, kDefaultSoilFlags);
    EXPECT_EQ(ReadJacicLine(jacic, 1), expected);
    // The copy carries only depth and name, not the flag columns.
    EXPECT_EQ(JacicSoilLinesAsText(jacic, {1}), "1.20\t礫\n");
}

TEST(EntryOutsideGrid, ALineTypedButInNoLineOfTheGrid) {
    const AutoCalcSwitches both{true, true};
    const CellGrid grid = BlowGrid({{"3", "10", "10", "3", ""}, {"", "", "", "", "memo"}});
    BlowRow entry;
    // An entry is "outside" when its typed fields differ from the given current line; an empty
    // entry never is.
    EXPECT_FALSE(BlowEntryOutsideGrid(entry, 1, grid, both));  // nothing typed
    // The comma operator sets the four fields in turn, leaving the remark empty.
    entry[kN] = "3", entry[kDepth] = "10", entry[kDeltaH] = "10", entry[kNd] = "3";
    EXPECT_FALSE(BlowEntryOutsideGrid(entry, 1, grid, both));  // it is line 1
    EXPECT_TRUE(BlowEntryOutsideGrid(entry, 0, grid, both));   // no line current
    entry[kDepth] = "35";
    EXPECT_TRUE(BlowEntryOutsideGrid(entry, 1, grid, both));  // another depth: not line 1
    BlowRow memo;
    memo[kRemark] = "memo";
    EXPECT_FALSE(BlowEntryOutsideGrid(memo, 2, grid, both));  // as line 2 holds it, without depth

    CellGrid soil(kSoilRowCount, kSimpleSoilColumns);
    soil.SetCell(1, soil_column::kDepth, "1.50");
    EXPECT_FALSE(SoilEntryOutsideGrid(SoilEntry{"1.5", ""}, 1, soil));  // written there it changes nothing
    EXPECT_TRUE(SoilEntryOutsideGrid(SoilEntry{"1.5", "x"}, 1, soil));
    // "2" against the stored "1.50" is another depth.
    EXPECT_TRUE(SoilEntryOutsideGrid(SoilEntry{"2", ""}, 1, soil));

    // JACIC: only what the user types counts, not the flags the boxes show.
    CellGrid jacic(kJacicLines, jacic_column::kCount);
    JacicLine layer{};
    layer[jacic_column::kDepth] = "1.20";
    SetFlagColumns(layer, kDefaultSoilFlags);
    WriteJacicLine(jacic, 1, layer);
    // The flags are cleared in the entry only, so the grid line keeps them while the entry carries
    // just the depth.
    SetFlagColumns(layer, 0);
    EXPECT_FALSE(JacicEntryOutsideGrid(layer, 1, jacic));
    layer[jacic_column::kName] = Cp932("礫");
    EXPECT_TRUE(JacicEntryOutsideGrid(layer, 1, jacic));
}

// badFrom and badLength are byte offsets into the UTF-8 text, and only the first offending run is
// reported.
TEST(FieldCheck, RefusalNamesWhereTheOffendingCharactersStand) {
    struct Case {
        const char* text;
        FieldKind kind;
        size_t from, length;
    } cases[] = {
        {"ab\r\ncd", FieldKind::Heading, 2, 2},
        {"ab\ncd", FieldKind::Table, 2, 1},
        {"cost $$5", FieldKind::Heading, 5, 2},
        {"a\"b", FieldKind::Table, 1, 1},
        {"礫\xF0\x9F\x98\x80x\xF0\x9F\x98\x80", FieldKind::Table, 3, 4},
        {"北の한국", FieldKind::Heading, 6, 3},
    };
    // 礫 takes 3 bytes, so the first four-byte run starts at byte 3; the later run at byte 8 is not
    // reported. In "北の한국" the two characters before take 6 bytes, and the next character, 3 bytes
    // long, is the run. A CR LF is one run of 2 bytes.
    for (const Case& c : cases) {
        FieldCheck check = CheckEnteredText(c.text, c.kind);
        EXPECT_FALSE(check.ok()) << c.text;
        EXPECT_EQ(check.badFrom, c.from) << c.text;
        EXPECT_EQ(check.badLength, c.length) << c.text;
    }
    // A quote is refused in a table cell but allowed in a heading.
    EXPECT_TRUE(CheckEnteredText("a\"b", FieldKind::Heading).ok());
}

}  // namespace
}  // namespace vosk
