// vosk-sheet import-field run as a process: a field CSV of three points
// written into a folder (the files listed, each sheet read back by dump), a
// refusal leaving the folder as it was, and --replace.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_io.h"
#include "tests/tool/tool_fixture.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

using test::ToolRun;

// The input begins with a UTF-8 byte order mark. Point 3 comes first, so the tool must sort by
// point number. K/2 has a slash that cannot stand in a file name. Its first row has zero blows and
// a quoted OtherCm holding a comma, so the comma must not split the field. CumulativeDepthCm adds
// up each point's PenetrationCm: K-1 gives 5, then 5 + 7.5 = 12.5.
const std::string kThreePoints =
    "\xEF\xBB\xBFPointName,PointNumber,Sequence,BlowCount,PenetrationCm,CumulativeDepthCm,RecordedAt,OtherCm\r\n"
    "No.3,3,1,2,10,10,2026-09-30 11:00:00,\r\n"
    "K-1,1,1,3,5,5,2026-09-30 08:10:00,\r\n"
    "K-1,1,2,5,7.5,12.5,2026-09-30 08:11:00,\r\n"
    "K/2,2,1,0,25,25,2026-09-30 09:00:00,\"a, b\"\r\n"
    "K/2,2,2,4,5,30,2026-09-30 09:01:00,\r\n";

class FieldToolTest : public test::ToolFixture {
protected:
    std::string At(const std::string& name) const { return PathToUtf8(dir_ / name); }
    // directory_iterator gives no set order, so the names are sorted so the test can compare them
    // with a fixed list.
    std::vector<std::string> Listing(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / folder)) names.push_back(PathToUtf8(e.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FieldToolTest, ThreePointsBecomeSheetsAndASite) {
    const std::string csv = Write("survey.csv", kThreePoints);
    ToolRun r = RunTool({"import-field", csv, "-o", At("out")});
    ASSERT_EQ(r.status, 0) << r.err;
    // One line per file written, the sheets in point-number order, then the site.
    const std::string out = PathToUtf8(fs::path(PathFromUtf8(At("out"))));
    const std::string sep(1, fs::path::preferred_separator);
    // Each path the tool prints joins the folder and the name with the platform's preferred
    // separator.
    EXPECT_EQ(r.out, out + sep + "K-1.vkr\n" + out + sep + "K_2.vkr\n" + out + sep + "No.3.vkr\n" + out + sep +
                         "survey.vks\n");
    EXPECT_NE(r.err.find("warning: 地点 K/2: ファイル名は K_2.vkr にします"), std::string::npos) << r.err;
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{"K-1.vkr", "K_2.vkr", "No.3.vkr", "survey.vks"}));

    ToolRun dump = RunTool({"dump", At("out/K-1.vkr")});
    ASSERT_EQ(dump.status, 0) << dump.err;
    // Each dump row holds blows, cumulative depth, penetration and 10 × blows / penetration: 10 ×
    // 3 / 5 = 6, and 10 × 5 / 7.5 = 6.66667.
    EXPECT_NE(dump.out.find("[\"3\",\"5\",\"5\",\"6\",\"\"],[\"5\",\"12.5\",\"7.5\",\"6.66667\",\"\"]"), std::string::npos)
        << dump.out;
    // The year, month and day of the first RecordedAt are split into their own header fields,
    // after the point name.
    EXPECT_NE(dump.out.find("\"K-1\",\"\",\"2026\",\"9\",\"30\""), std::string::npos) << dump.out;
    dump = RunTool({"dump", At("out/K_2.vkr")});
    // The zero-blow row is kept and gives 0. The next row gives 10 × 4 / 5 = 8.
    EXPECT_NE(dump.out.find("[\"0\",\"25\",\"25\",\"0\",\"\"],[\"4\",\"30\",\"5\",\"8\",\"\"]"), std::string::npos)
        << dump.out;
    // K/2 has two blow rows and no soil rows.
    EXPECT_NE(dump.out.find("\"counts\": {\"soil\": 0, \"blow\": 2}"), std::string::npos);

    // The site file lists them for the section: a section of the three draws.
    const std::string site = ReadFileBytes(dir_ / "out/survey.vks").value_or("");
    EXPECT_NE(site.find("by-depth=1\r\n"), std::string::npos) << site;
    // No.3 is third in point-number order and stands at 20.
    EXPECT_NE(site.find("[point]\r\nsheet=No.3.vkr\r\nat=20\r\n"), std::string::npos) << site;
    ToolRun section = RunTool({"section", At("out/survey.vks"), "--json"});
    EXPECT_EQ(section.status, 0) << section.err;
}

TEST_F(FieldToolTest, ARefusalLeavesTheFolderAsItWas) {
    fs::create_directories(dir_ / "out");
    Write("out/notes.txt", "kept");
    std::string broken = kThreePoints;
    // The 18 characters replaced are exactly the matched prefix, so only the sequence changes: K-1
    // goes 1, 3 and sequence 2 is missing.
    broken.replace(broken.find("K-1,1,2,5,7.5,12.5"), 18, "K-1,1,3,5,7.5,12.5");
    ToolRun r = RunTool({"import-field", Write("broken.csv", broken), "-o", At("out")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("vosk-sheet: 地点 K-1 連番 2: 連番 2 が抜けています"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // Status 2 with an empty stdout, and the folder that was already there holds only notes.txt,
    // so no file was written before the refusal.
    EXPECT_EQ(Listing("out"), std::vector<std::string>{"notes.txt"});

    r = RunTool({"import-field", At("broken.csv"), "-o", At("new")});
    EXPECT_EQ(r.status, 2);
    // A refusal into a folder that is not there does not create the folder.
    EXPECT_FALSE(fs::exists(dir_ / "new"));

    r = RunTool({"import-field", At("missing.json"), "-o", At("new")});
    // An input file that cannot be read exits 4, apart from the 2 of refusals and usage mistakes.
    EXPECT_EQ(r.status, 4);
    r = RunTool({"import-field", At("broken.csv")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("import-field needs -o DIR"), std::string::npos);
}

TEST_F(FieldToolTest, FilesThereAreReplacedWithReplaceOnly) {
    const std::string csv = Write("survey.csv", kThreePoints);
    ASSERT_EQ(RunTool({"import-field", csv, "-o", At("out")}).status, 0);
    // One sheet is overwritten, so the test can tell whether the next run touched it.
    Write("out/K-1.vkr", "mine");
    ToolRun r = RunTool({"import-field", csv, "-o", At("out")});
    EXPECT_EQ(r.status, 2);
    // The refusal names every file that would be written and is already there, not only the one
    // that was changed.
    EXPECT_NE(r.err.find("ファイルがもうあります: K-1.vkr、K_2.vkr、No.3.vkr、survey.vks"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--replace"), std::string::npos);
    EXPECT_EQ(ReadFileBytes(dir_ / "out/K-1.vkr"), "mine");

    r = RunTool({"import-field", csv, "-o", At("out"), "--replace"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(RunTool({"dump", At("out/K-1.vkr")}).out.find("\"blow\": 2"), std::string::npos);
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{"K-1.vkr", "K_2.vkr", "No.3.vkr", "survey.vks"}));
}

}  // namespace
}  // namespace vosk
