// vosk-sheet workbook run as a process: a site file and a data sheet into
// one workbook read back (一覧, a sheet per point, positions from the site
// file), the same bytes for the same creation time, and the refusals with
// their exit codes, none of which leaves a file.

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/file_io.h"
#include "platform/string_table.h"
#include "tests/core/test_system.h"
#include "tests/core/xlsx_reader.h"
#include "tests/tool/tool_fixture.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

using test::ToolRun;

class WorkbookToolTest : public test::ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        const fs::path source(VOSK_SOURCE_DIR);
        for (const char* name : {"a.vkr", "b.vkr", "c.vkr"})
            fs::copy_file(source / "tests/tool/section" / name, dir_ / name);
        test::SetEnv("SOURCE_DATE_EPOCH", "1700000000");
    }
    void TearDown() override {
        test::UnsetEnv("SOURCE_DATE_EPOCH");
        ToolFixture::TearDown();
    }
    std::string At(const std::string& name) const { return PathToUtf8(dir_ / name); }
};

TEST_F(WorkbookToolTest, SiteFileAndSheetMakeOneWorkbook) {
    ToolRun site = RunTool({"site", At("site.vks"), At("a.vkr"), At("b.vkr"), "--at", "0,7.5"});
    ASSERT_EQ(site.status, 0) << site.err;
    ToolRun r = RunTool({"workbook", At("site.vks"), At("c.vkr"), "-o", At("site.xlsx")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::optional<std::string> bytes = ReadFileBytes(dir_ / "site.xlsx");
    ASSERT_TRUE(bytes);
    const std::optional<test::XlsxBook> book = test::ReadXlsx(*bytes);
    ASSERT_TRUE(book);
    std::vector<std::string> names;
    for (const test::XlsxSheet& s : book->sheets) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string>{"一覧", "S-1", "b", "S-3"}));
    const test::XlsxSheet& list = book->sheets[0];
    // Positions from the site file, then 10 m past the last for the sheet.
    for (auto [ref, value] : {std::pair{"C2", 0.0}, {"C3", 7.5}, {"C4", 17.5}, {"F2", 10.0}, {"F3", 11.5}}) {
        ASSERT_TRUE(list.At(ref)) << ref;
        EXPECT_TRUE(list.At(ref)->IsNumber()) << ref;
        EXPECT_DOUBLE_EQ(list.At(ref)->Number(), value) << ref;
    }
    EXPECT_EQ(list.At("A2")->value, "S-1");
    for (int chart = 1; chart <= 3; ++chart)
        EXPECT_TRUE(book->files.count("xl/charts/chart" + std::to_string(chart) + ".xml")) << chart;

    // The same inputs at the same creation time: the same file.
    ToolRun again = RunTool({"workbook", At("site.vks"), At("c.vkr"), "-o", At("again.xlsx")});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(ReadFileBytes(dir_ / "again.xlsx"), bytes);
}

TEST_F(WorkbookToolTest, RefusalsWriteNothing) {
    fs::create_directories(dir_ / "folder.xlsx" / "x");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // the start of stderr
    } cases[] = {
        {{"-o", At("out.xlsx")}, 2, "vosk-sheet: workbook needs a site file or a data sheet"},
        {{At("a.vkr")}, 2, "vosk-sheet: workbook needs -o OUT.xlsx"},
        {{At("a.vkr"), "-o", At("out.csv")}, 2, "vosk-sheet: workbook writes .xlsx: "},
        {{At("a.vkr"), "-o", At("out.xlsx"), "--converted-n", "nd*"}, 2, "vosk-sheet: 換算式を読み取れません。"},
        {{At("a.vkr"), "-o", At("out.xlsx"), "--sideways"}, 2, "vosk-sheet: unknown option: --sideways"},
        {{At("a.vkr"), At("missing.vkr"), "-o", At("out.xlsx")}, 2, "vosk-sheet: " + At("missing.vkr")},
        {{At("a.vkr"), "-o", At("folder.xlsx")}, 4, std::string(MessageText(4005))},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "workbook");
        ToolRun r = RunTool(args);
        EXPECT_EQ(r.status, c.status) << c.err << "\n" << r.err;
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.xlsx")) << c.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << c.err;
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.xlsx" / "x"));
}

}  // namespace
}  // namespace vosk
