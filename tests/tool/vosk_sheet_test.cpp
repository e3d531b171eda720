// vosk-sheet run as a process on fixture files.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

#include "platform/cp932.h"
#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/string_table.h"
#include "survey/field_check.h"
#include "tests/core/path_kinds.h"
#include "tests/tool/tool_fixture.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

using test::ToolRun;

// Fixture for every test in this file. It runs the tool as a separate process through RunTool from
// test::ToolFixture and keeps the test's files under dir_. Each ToolRun carries the exit status,
// standard output and standard error, and the tests compare those to exact text.
class ToolTest : public test::ToolFixture {
protected:
    // Thin wrapper, so that every test calls the tool the same way and gets back its status, out
    // and err.
    ToolRun Tool(const std::vector<std::string>& args) { return RunTool(args); }

    // Runs the tool and, once it has its bytes ready and before it replaces
    // its output, runs `change` as another program would.
    ToolRun ToolWhile(const std::vector<std::string>& args, const std::function<void()>& change) {
        // The tool is told to create this file once its bytes are ready. The loop below waits for
        // the file to appear, and removing it afterwards lets the tool go on to replace its
        // output.
        const fs::path marker = dir_ / "hold";
        // The variable is set before the thread starts the tool, so the child process starts with
        // it.
        test::SetEnv("VOSK_SHEET_HOLD_FILE", marker);
        ToolRun r{};
        // r is captured by reference. It is read only after join, so the test thread and the tool
        // thread never touch it at the same time.
        std::thread tool([&] { r = RunTool(args); });
        // Polls for at most 3000 × 10 ms, that is 30 seconds, and stops as soon as the marker
        // exists.
        for (int i = 0; i < 3000 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // held is false when the tool finished or failed before reaching its write. In that case
        // change is skipped, so the other program's edit cannot land after the tool is done.
        const bool held = fs::exists(marker);
        if (held) change();
        // The marker is removed even when it never appeared, so a late marker cannot hold a later
        // run.
        fs::remove(marker);
        // Joined before the environment variable is cleared, so the running tool keeps the
        // variable it was started with.
        tool.join();
        test::UnsetEnv("VOSK_SHEET_HOLD_FILE");
        // A missed hold is recorded as a failure, but r is still returned, so the caller's own
        // checks also report what the tool printed.
        EXPECT_TRUE(held) << "the tool never reached its write";
        return r;
    }
};

// VOSK_SOURCE_DIR comes from the build and points at the source tree, so the sample is read where
// it is kept rather than from a copy.
std::string Sample() { return std::string(VOSK_SOURCE_DIR) + "/examples/sample.vkr"; }

// Dumping the bundled sample must succeed with nothing on standard error, and must print JSON
// whose first keys are the format version and the heading array.
TEST_F(ToolTest, DumpsTheSampleAsJson) {
    ToolRun r = Tool({"dump", Sample()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("{\"version\": 100, \"heading\": [")) << r.out.substr(0, 80);
    EXPECT_NE(r.out.find("\"counts\": {\"soil\": "), std::string::npos);
    EXPECT_EQ(r.err, "");
}

// Each of the three help spellings must list every command exactly once, and "help COMMAND" must
// print that command's usage.
TEST_F(ToolTest, HelpListsTheCommandsAndExplainsEachAndVersionPrintsTheVersion) {
    const std::vector<std::string> commands = {"dump",  "set",   "import", "import-field", "export",  "check", "layers", "settings",
                                               "pages", "render", "trace", "section", "site",  "delivery"};
    // Counts the lines that begin with two spaces, the command and a space. "  set " therefore
    // does not match the "  settings ..." line, and each command must come out as exactly 1.
    auto linesNaming = [](const std::string& text, const std::string& command) {
        int count = 0;
        // Steps line by line. at = end + 1 skips the newline, and a last line with no newline ends
        // at text.size(), which stops the loop.
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            // compare with length command.size() + 3 covers the two leading spaces, the name and
            // the trailing space. A shorter line simply compares unequal.
            if (text.compare(at, command.size() + 3, "  " + command + " ") == 0) ++count;
            at = end + 1;
        }
        return count;
    };
    for (const char* asked : {"--help", "-h", "help"}) {
        ToolRun r = Tool({asked});
        EXPECT_EQ(r.status, 0) << asked;
        EXPECT_EQ(r.err, "") << asked;
        for (const std::string& command : commands)
            EXPECT_EQ(linesNaming(r.out, command), 1) << asked << ": " << command << "\n" << r.out;
    }
    for (const std::string& command : commands) {
        ToolRun r = Tool({"help", command});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_TRUE(r.out.starts_with("usage: vosk-sheet " + command)) << r.out;
    }
    // The options, and the heading fields by number with their names; a
    // field kept only as the file holds it (3) has none.
    for (const char* command : {"set", "import"}) {
        ToolRun r = Tool({"help", command});
        for (const char* shown : {"-o OUT.vkr", "--heading N=TEXT", "\n   1 調査件名1\n", "\n  16 試験深さ",
                                  "\n  29 調査業者名\n", "\n  41 ページ 前文字\n"})
            EXPECT_NE(r.out.find(shown), std::string::npos) << command << ": " << shown << "\n" << r.out;
        // Field 3 must be absent from the list, because a field kept only as stored cannot be set.
        EXPECT_EQ(r.out.find("\n   3 "), std::string::npos) << r.out;
    }
    EXPECT_NE(Tool({"help", "export"}).out.find("--converted-n RELATION"), std::string::npos);

    // Help for an unknown command is a usage error, exit 2. The message goes to standard error and
    // nothing goes to standard output.
    ToolRun unknown = Tool({"help", "print"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_TRUE(unknown.err.starts_with("vosk-sheet: unknown command: print\n")) << unknown.err;
    EXPECT_EQ(unknown.out, "");

    // The version line is built from the VOSK_VERSION macro of the same build, so it cannot drift
    // from the binary.
    ToolRun version = Tool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vosk-sheet " VOSK_VERSION "\n");
}

// A hand-built sheet: the header line, a $$Z heading section with a CP932 line and a line holding
// a quote and a backslash, a $$A soil row ending in a lone 0x81 lead byte, and two $$C blow rows.
TEST_F(ToolTest, DumpDecodesCp932AndCountsRows) {
    std::string f = Write("a.vkr", "$$_VSKTARVO100\r\n$$Z\r\n\x94\x53\x93\x79\r\n\"q\\\r\n"
                                   "$$A\r\n1.00,a\x81\r\n$$C\r\n3,10,10,3,\r\n,20,,,\r\n");
    ToolRun r = Tool({"dump", f});
    ASSERT_EQ(r.status, 0);
    // JSON escaping is checked here: the quote and the backslash come out as \" and \\. The third
    // heading field, absent from the file, comes out as an empty string.
    EXPECT_NE(r.out.find("\"heading\": [\"粘土\",\"\\\"q\\\\\",\"\""), std::string::npos) << r.out.substr(0, 120);
    // The lone lead byte 0x81 has no trail byte, so it decodes to U+FFFD, which is written as the
    // UTF-8 bytes EF BF BD.
    EXPECT_NE(r.out.find("[\"1.00\",\"a\xEF\xBF\xBD\",\"\""), std::string::npos);
    // Only one blow row is counted, as the expected count of 1 shows. The second $$C line, which
    // has no N, does not add to it.
    EXPECT_NE(r.out.find("\"counts\": {\"soil\": 1, \"blow\": 1}}"), std::string::npos);
}

// Exit codes by kind of refusal: 3 for bytes that are not a data sheet, 4 for a path that cannot
// be read, 2 for a usage error. Each is paired with its message from the string table.
TEST_F(ToolTest, DumpRefusalsAndTheirExitCodes) {
    ToolRun notSheet = Tool({"dump", Write("x.vkr", "hello\r\n")});
    EXPECT_EQ(notSheet.status, 3);
    EXPECT_EQ(notSheet.err, std::string(MessageText(32792)) + "\n");

    ToolRun missing = Tool({"dump", (dir_ / "missing.vkr").string()});
    EXPECT_EQ(missing.status, 4);
    EXPECT_EQ(missing.err, FormatMessageText(32795, (dir_ / "missing.vkr").string()) + "\n");

    // A one-line file given as raw bytes. The tool reads it as format version 199, dumps it, and
    // prints one notice on standard error.
    const std::string dtd =
        "\x8a\xc8\x88\xd5\x93\xae\x93\x49\x83\x52\x81\x5b\x83\x93\x8a\xd1\x93\xfc\x8e\x8e\x8c\xb1"
        "\x83\x66\x81\x5b\x83\x5e\x83\x56\x81\x5b\x83\x67\x8f\xee\x95\xf1\x20\x44\x54\x44\r\n";
    // The notice does not make the dump fail: the exit status stays 0 and the JSON still goes to
    // standard output.
    ToolRun dtd199 = Tool({"dump", Write("d.vkr", dtd)});
    EXPECT_EQ(dtd199.status, 0);
    // Written back over itself, by any spelling of its path, it would be lost.
    std::string dtdFile = (dir_ / "d.vkr").string();
    // Naming the same file as input and output through a "." component is a usage error, exit 2.
    // The check after it proves the file still holds its original bytes.
    EXPECT_EQ(Tool({"set", dtdFile, "-o", (dir_ / "." / "d.vkr").string()}).status, 2);
    EXPECT_EQ(ReadFileBytes(dtdFile), dtd);
    EXPECT_EQ(dtd199.err, std::string(MessageText(4015)) + "\n");
    EXPECT_TRUE(dtd199.out.starts_with("{\"version\": 199,"));

    // No arguments, a command without its file, and an unknown command are all usage errors, exit
    // 2.
    EXPECT_EQ(Tool({}).status, 2);
    EXPECT_EQ(Tool({"dump"}).status, 2);
    EXPECT_EQ(Tool({"frobnicate", "x"}).status, 2);
}

// Every command that reads a sheet must refuse each path kind from UnreadablePathKinds with the
// same status and message, and must print nothing on standard output.
TEST_F(ToolTest, PathsThatAreNoReadableDataSheetAreRefused) {
    const std::vector<std::vector<std::string>> commands = {
        {"check"}, {"dump"}, {"export"}, {"pages"}, {"render", "-o", (dir_ / "out.pdf").string()}, {"set"}, {"trace"}};
    for (const test::PathKindCase& c : test::UnreadablePathKinds()) {
        // Each kind gets its own file name, built from the integer value of its enum, so the kinds
        // cannot collide.
        fs::path p = dir_ / ("kind" + std::to_string(static_cast<int>(c.kind)) + ".vkr");
        ASSERT_TRUE(test::MakePathKind(c.kind, p)) << c.name;
        for (const auto& command : commands) {
            // The command comes first, then the path, then any options the command needs.
            std::vector<std::string> args = {command[0], p.string()};
            args.insert(args.end(), command.begin() + 1, command.end());
            ToolRun r = Tool(args);
            // A path of a kind marked tooLarge is reported as not a data sheet, exit 3. Every
            // other unreadable kind is reported as unreadable, exit 4, with the path in the
            // message.
            if (c.tooLarge) {
                EXPECT_EQ(r.status, 3) << c.name << " " << command[0];
                EXPECT_EQ(r.err, std::string(MessageText(32792)) + "\n") << c.name << " " << command[0];
            } else {
                EXPECT_EQ(r.status, 4) << c.name << " " << command[0];
                EXPECT_EQ(r.err, FormatMessageText(32795, p.string()) + "\n") << c.name << " " << command[0];
            }
            EXPECT_EQ(r.out, "") << c.name << " " << command[0];
        }
    }
    // Refused renders leave no PDF behind.
    EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
    EXPECT_TRUE(fs::is_directory(dir_ / "kind1.vkr"));  // set wrote nothing over the folder

    // A folder given to import as its CSV is refused as unreadable, exit 4, and the message names
    // the folder.
    ToolRun folderCsv = Tool({"import", dir_.string(), "-o", (dir_ / "out.vkr").string()});
    EXPECT_EQ(folderCsv.status, 4);
    EXPECT_EQ(folderCsv.err, FormatMessageText(32795, dir_.string()) + "\n");
}

TEST_F(ToolTest, SetThroughALinkWritesTheLinkedFile) {
#ifdef _WIN32
    // The permission bits are POSIX's, and the compiler's runtime makes no
    // symbolic links on Windows (create_symlink fails with ENOSYS).
    GTEST_SKIP() << "links and permission bits are POSIX's";
#endif
    fs::create_directories(dir_ / "real");
    std::string target = Write("real/a.vkr", "$$_VSKTARVO100\r\n$$Z\r\nold\r\n");
    // The mode is set to owner read and write plus others read, so the assertion at the end can
    // tell whether the tool kept the target's permission bits or used its own.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    // The link target is relative, so it resolves from the link's own folder to real/a.vkr.
    fs::create_symlink("real/a.vkr", dir_ / "link.vkr");
    ToolRun r = Tool({"set", (dir_ / "link.vkr").string(), "--heading", "1=new"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The link itself must still be a link afterwards. Replacing the link path with a regular file
    // would fail this check.
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.vkr"));
    EXPECT_TRUE(ReadFileBytes(target).value().starts_with("$$_VSKTARVO100\r\n$$Z\r\nnew\r\n"));
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// set must change only the fields named with --heading. Every other stored field is written back
// as it was read.
TEST_F(ToolTest, SetStoresHeadingAndKeepsStoredOnlyFields) {
    std::string bytes = "$$_VSKTARVO100\r\n$$Z\r\n";
    // Fills all 70 heading fields with f1 to f70, so each field can later be found by its own
    // text.
    for (int i = 1; i <= 70; ++i) bytes += "f" + std::to_string(i) + "\r\n";
    bytes += "$$A\r\n1.00,clay\r\n$$C\r\n5,10,10,5,\r\n";
    std::string in = Write("in.vkr", bytes);
    std::string out = (dir_ / "out.vkr").string();
    // Field 21's value holds a comma and double quotes, so it checks that heading text is stored
    // as given rather than split or quoted.
    ToolRun r = Tool({"set", in, "-o", out, "--heading", "1=調査件名", "--heading", "21=礫, \"多い\""});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string written = ReadFileBytes(out).value();
    // Field 1 is stored as CP932, and field 2 follows it unchanged.
    EXPECT_TRUE(written.starts_with("$$_VSKTARVO100\r\n$$Z\r\n" + *Utf8ToCp932("調査件名") + "\r\nf2\r\n"));
    EXPECT_NE(written.find("\r\n" + *Utf8ToCp932("礫, \"多い\"") + "\r\n"), std::string::npos);
    // A spread of untouched field numbers. Each must still appear on a line of its own in the
    // written file.
    for (int f : {3, 4, 6, 11, 14, 15, 20, 24, 27, 40, 50, 52, 70})
        EXPECT_NE(written.find("\r\nf" + std::to_string(f) + "\r\n"), std::string::npos) << f;
    EXPECT_NE(written.find("\r\n1.00\r\n"), std::string::npos);  // field 32: the max depth
    EXPECT_EQ(ReadFileBytes(in), bytes);                        // input untouched with -o
}

// Each refused text leaves the input byte for byte as it was. "$$" starts section lines such as
// $$Z and $$C, the emoji is outside CP932, and a newline would split one field across two lines.
TEST_F(ToolTest, SetRefusesWhatTheFileCannotCarry) {
    std::string in = Write("in.vkr", "$$_VSKTARVO100\r\n$$Z\r\nold\r\n");
    for (const char* text : {"1=price $$5", "1=😀", "1=two\nlines"}) {
        ToolRun r = Tool({"set", in, "--heading", text});
        EXPECT_EQ(r.status, 2) << text;
        EXPECT_NE(r.err, "");
        EXPECT_EQ(ReadFileBytes(in), "$$_VSKTARVO100\r\n$$Z\r\nold\r\n") << text;
    }
    // Field numbers must lie in 1 to 70. A name that is not a number and an argument without "="
    // are also usage errors.
    for (const char* arg : {"0=x", "71=x", "abc=x", "5"}) EXPECT_EQ(Tool({"set", in, "--heading", arg}).status, 2) << arg;
}

TEST_F(ToolTest, SetWithoutChangesRewritesAsSaveDoes) {
    // The input uses LF line ends only. With no --heading, set must still rewrite the file in the
    // saved form.
    std::string in = Write("lf.vkr", "$$_VSKTARVO100\n$$Z\nname\n$$C\n4,10,10,4,\n");
    ToolRun r = Tool({"set", in});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string written = ReadFileBytes(in).value();
    EXPECT_TRUE(written.starts_with("$$_VSKTARVO100\r\n$$Z\r\nname\r\n"));
    // The rewritten file ends with CR LF lines and gains a $$c section. Its one line, 0.10,4,
    // comes from the blow row with depth 10 cm and N 4.
    EXPECT_TRUE(written.ends_with("$$C\r\n4,10,10,4,\r\n$$c\r\n0.10,4,\r\n"));
    // The heading is normalised as the program does on opening.
    ToolRun dump = Tool({"dump", in});
    // After normalising, the dump shows this heading text, which the LF input never held.
    EXPECT_NE(dump.out.find("\"株式会社\""), std::string::npos);
}

TEST_F(ToolTest, SetReportsAnUnwritableTarget) {
    std::string in = Write("in.vkr", "$$_VSKTARVO100\r\n");
    // The target is a folder that holds another folder, so it cannot be replaced. The tool reports
    // that with exit 4 and its save-failure message.
    fs::create_directories(dir_ / "dir.vkr" / "x");
    ToolRun r = Tool({"set", in, "-o", (dir_ / "dir.vkr").string()});
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(r.err, std::string(MessageText(4005)) + "\n");
}

// The blow rows of a written data sheet, "$$C" line to "$$c" line.
std::string BlowSection(const std::string& sheet) {
    // Both markers must be followed by CR LF, so the helper works only on written sheets. It
    // returns "" if either marker is missing, and the $$c line itself is left out.
    size_t from = sheet.find("$$C\r\n"), to = sheet.find("$$c\r\n");
    return from == std::string::npos || to == std::string::npos ? "" : sheet.substr(from, to - from);
}

TEST_F(ToolTest, ImportEntersLinesAsAddDoesAndStoresByDepth) {
    // BOM, header, CR LF and LF, a spreadsheet's empty row, a blank line, a
    // quoted remark holding a comma; depth 5 comes last but is the shallowest.
    std::string csv = Write("in.csv", "\xEF\xBB\xBFN,h (cm),remark\r\n5,10,\r\n5,13\n,,\r\n\r\n2,5,\"礫, 多い\"\r\n3,20,\r\n");
    std::string out = (dir_ / "out.vkr").string();
    ToolRun r = Tool({"import", csv, "-o", out, "--heading", "1=北浜町"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string written = ReadFileBytes(out).value();
    EXPECT_TRUE(written.starts_with("$$_VSKTARVO100\r\n$$Z\r\n" + *Utf8ToCp932("北浜町") + "\r\n"));
    EXPECT_NE(written.find("\r\n" + *Utf8ToCp932("株式会社") + "\r\n"), std::string::npos);  // normalised
    // Δh from the nearest shallower depth of the whole table, Nd = 10N/Δh.
    EXPECT_EQ(BlowSection(written), "$$C\r\n2,5,5,4,\"" + *Utf8ToCp932("礫, 多い") + "\"\r\n5,10,5,10,\r\n"
                                    "5,13,3,16.6667,\r\n3,20,7,4.28571,\r\n");
}

TEST_F(ToolTest, ImportReadsCp932AndRefusesOtherBytes) {
    std::string out = (dir_ / "out.vkr").string();
    // A CSV entirely in CP932 with a Japanese header. The one row at 25 cm gets Δh 25 and Nd
    // 10×3/25 = 1.2, and its remark is written unquoted.
    ToolRun r = Tool({"import", Write("sjis.csv", *Utf8ToCp932("打撃回数,深さ,記事\r\n3,25,自沈\r\n")), "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(BlowSection(ReadFileBytes(out).value()), "$$C\r\n3,25,25,1.2," + *Utf8ToCp932("自沈") + "\r\n");

    // A lone 0xFF is neither UTF-8 nor CP932; a BOM promises UTF-8 that CP932 bytes break.
    for (std::string bytes : {std::string("5,10,\xFF\r\n"), "\xEF\xBB\xBF" + *Utf8ToCp932("3,25,自沈\r\n")}) {
        ToolRun bad = Tool({"import", Write("bad.csv", bytes), "-o", (dir_ / "bad.vkr").string()});
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, "vosk-sheet: " + (dir_ / "bad.csv").string() + ": " + std::string(MessageText(4104)) + "\n");
        EXPECT_FALSE(fs::exists(dir_ / "bad.vkr"));
    }
}

TEST_F(ToolTest, ImportRefusalNamesTheLineAndWritesNothing) {
    std::string hundredAndOne;
    for (int i = 1; i <= 101; ++i) hundredAndOne += "1," + std::to_string(i) + "\n";
    // Each case gives the CSV, the line number the error must name, and the message text when it
    // is checked.
    struct Case {
        const char* what;
        std::string csv;
        int line;
        std::string message;  // empty: the tool's own wording, not checked
    } cases[] = {
        {"same depth", "N,h\n5,10\n6,20\n\n7,10.0\n", 5, "同じ深度 (10.0 cm) のデータが 2 行目にあります。"},
        {"depth out of range", "5,1000000\n5,1000000.5\n", 2, std::string(MessageText(4006))},
        {"no depth", "N,h\n5,,x\n", 2, std::string(MessageText(903))},
        {"101 lines", hundredAndOne, 101, std::string(MessageText(902))},
        {"$$ in the remark", "5,10,a$$b\n", 1, CheckEnteredText("a$$b", FieldKind::Table).refusal},
        {"quote in the remark", "5,10,\"say \"\"hi\"\"\"\n", 1, CheckEnteredText("\"", FieldKind::Table).refusal},
        {"not CP932", "5,10,😀\n", 1, CheckEnteredText("😀", FieldKind::Table).refusal},
        {"unclosed quote", "5,10,ok\n6,20,\"open\n", 2, ""},
        {"unquoted comma in the remark", "5,10,gravel, some\n", 1, ""},
    };
    // The output already exists with the contents "old". Every refusal must leave it as it was, so
    // import checks all rows before it writes anything.
    std::string out = Write("out.vkr", "old");
    for (const Case& c : cases) {
        ToolRun r = Tool({"import", Write("in.csv", c.csv), "-o", out});
        EXPECT_EQ(r.status, 2) << c.what;
        std::string prefix = "vosk-sheet: line " + std::to_string(c.line) + ": ";
        if (c.message.empty())
            EXPECT_TRUE(r.err.starts_with(prefix)) << c.what << ": " << r.err;
        else
            EXPECT_EQ(r.err, prefix + c.message + "\n") << c.what;
        EXPECT_EQ(ReadFileBytes(out), "old") << c.what;
    }

    // A missing CSV is unreadable, exit 4. Leaving out -o is a usage error, exit 2, even for valid
    // rows.
    ToolRun missing = Tool({"import", (dir_ / "missing.csv").string(), "-o", out});
    EXPECT_EQ(missing.status, 4);
    EXPECT_EQ(missing.err, FormatMessageText(32795, (dir_ / "missing.csv").string()) + "\n");
    EXPECT_EQ(Tool({"import", Write("ok.csv", "5,10\n")}).status, 2);  // no -o
}

TEST_F(ToolTest, ImportTakesTabsAsPasteDoes) {
    // A spreadsheet's rows saved as text: tabs, a remark holding a comma.
    std::string out = (dir_ / "out.vkr").string();
    // Tab-separated lines with a header. The comma inside the remark does not split it, and the
    // remark is written back in quotes.
    ToolRun r = Tool({"import", Write("in.txt", "回数\t深さ\t記事\r\n5\t10\t礫, 多い\r\n3\t20\t\r\n"), "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(BlowSection(ReadFileBytes(out).value()), "$$C\r\n5,10,10,5,\"" + *Utf8ToCp932("礫, 多い") + "\"\r\n3,20,10,3,\r\n");

    // Commas whose quoted remark holds a tab stay commas.
    r = Tool({"import", Write("in.csv", "5,10,\"a\tb\"\r\n3,20\r\n"), "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(BlowSection(ReadFileBytes(out).value()), "$$C\r\n5,10,10,5,a\tb\r\n3,20,10,3,\r\n");
}

TEST_F(ToolTest, ImportReadsEitherExportHeaderWithOrWithoutBomAndInCp932) {
    // Δh and Nd of the file (99) are derived again; N, depth and remark are
    // taken from the header's columns.
    const std::string rows = "0.10,5,10,99,99,礫\r\n0.25,3,25,99,99,\r\n";
    // The Japanese and the English export headers. In each, the N, h and remark columns are found
    // by the header, and the metres column is not used for depth.
    const std::string headers[] = {"深度 (m),打撃回数 N,貫入深さ h (cm),貫入量 Δh (cm),Nd,記事\r\n",
                                   "depth (m),N,h (cm),Δh (cm),Nd,remark\r\n"};
    for (const std::string& header : headers) {
        // Each header is tried as plain UTF-8, with a byte-order mark, and converted to CP932: six
        // inputs in all.
        for (const std::string& bytes : {header + rows, "\xEF\xBB\xBF" + header + rows, *Utf8ToCp932(header + rows)}) {
            std::string out = (dir_ / "out.vkr").string();
            ToolRun r = Tool({"import", Write("in.csv", bytes), "-o", out});
            ASSERT_EQ(r.status, 0) << header << r.err;
            EXPECT_EQ(BlowSection(ReadFileBytes(out).value()),
                      "$$C\r\n5,10,10,5," + *Utf8ToCp932("礫") + "\r\n3,25,15,2,\r\n") << header;
        }
    }
}

TEST_F(ToolTest, ExportWritesTheBlowRowsAsCsv) {
    ToolRun sample = Tool({"export", Sample()});
    ASSERT_EQ(sample.status, 0) << sample.err;
    // Standard output without a byte-order mark, a file with one.
    EXPECT_TRUE(sample.out.starts_with("深度 (m),打撃回数 N,貫入深さ h (cm),貫入量 Δh (cm),Nd,記事\r\n0.12,1,12,12,0.833333,\r\n"))
        << sample.out.substr(0, 80);
    // A row with N 0 at 70 cm is exported with Nd 0 and its remark.
    EXPECT_NE(sample.out.find("\r\n0.70,0,70,20,0,自沈\r\n"), std::string::npos);

    // A comma is quoted; the table ends at the first depth that is not a number.
    std::string sheet = Write("t.vkr", "$$_VSKTARVO100\r\n$$C\r\n5,10,10,5,\"a,b\"\r\n3,125,10,3,\r\n"
                                       "4,x,,,\r\n7,30,10,7,\r\n");
    std::string out = (dir_ / "t.csv").string();
    ToolRun r = Tool({"export", sheet, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // With -o, the file starts with a byte-order mark and standard output stays empty. Depth 125
    // cm becomes 1.25 m. Δh is written as stored (10), not derived again (115).
    EXPECT_EQ(ReadFileBytes(out), "\xEF\xBB\xBF深度 (m),打撃回数 N,貫入深さ h (cm),貫入量 Δh (cm),Nd,記事\r\n0.10,5,10,10,5,\"a,b\"\r\n"
                                  "1.25,3,125,10,3,\r\n");

    // A file that is not a sheet is refused with 3. A second positional argument is a usage error,
    // exit 2.
    EXPECT_EQ(Tool({"export", Write("x.vkr", "hello\r\n")}).status, 3);
    EXPECT_EQ(Tool({"export", sheet, "extra"}).status, 2);
}

TEST_F(ToolTest, ImportReadsBackWhatExportWrote) {
    // These tables hold the Δh and Nd the rules derive, so the whole CSV comes
    // back, not only N, depth and remark.
    std::string small = Write("s.vkr", "$$_VSKTARVO100\r\n$$C\r\n5,10,10,5,\"a,b\"\r\n3,20,10,3," +
                                           *Utf8ToCp932("自沈") + "\r\n");
    // Each sheet goes export, then import, then export. The two CSVs must be byte for byte equal,
    // which holds only when the stored Δh and Nd already match what import derives.
    for (const std::string& sheet : {Sample(), small}) {
        std::string csv = (dir_ / "x.csv").string(), back = (dir_ / "back.vkr").string();
        ASSERT_EQ(Tool({"export", sheet, "-o", csv}).status, 0) << sheet;
        ToolRun imported = Tool({"import", csv, "-o", back});
        ASSERT_EQ(imported.status, 0) << imported.err;
        const std::string again = (dir_ / "again.csv").string();
        ASSERT_EQ(Tool({"export", back, "-o", again}).status, 0);
        EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(csv)) << sheet;
    }
}

}  // namespace
}  // namespace vosk

namespace vosk {
namespace {

// A sheet with 70 heading fields, all empty except field 19, which holds depthScale. It has rows
// blow rows, each with N 3 at 10, 20, 30 … cm, Δh 10 and Nd 3.
std::string BlowSheet(int rows, const std::string& depthScale) {
    std::string bytes = "$$_VSKTARVO100\r\n$$Z\r\n";
    for (int i = 1; i <= 70; ++i) bytes += (i == 19 ? depthScale : "") + "\r\n";
    bytes += "$$C\r\n";
    for (int r = 1; r <= rows; ++r) bytes += "3," + std::to_string(r * 10) + ",10,3,\r\n";
    return bytes;
}

TEST_F(ToolTest, PagesCountsTheSheet) {
    // These page counts depend on both the row count and field 19. With "20", 30 rows fit one page
    // and 41 rows need two. With "100", 50 rows need two.
    EXPECT_EQ(Tool({"pages", Write("a.vkr", BlowSheet(50, "100"))}).out, "2\n");  // 41 rows a page
    EXPECT_EQ(Tool({"pages", Write("b.vkr", BlowSheet(30, "20"))}).out, "1\n");
    EXPECT_EQ(Tool({"pages", Write("c.vkr", BlowSheet(41, "20"))}).out, "2\n");   // 410 cm at 4 m a page
    // A file that is not a sheet is refused with 3.
    EXPECT_EQ(Tool({"pages", Write("d.vkr", "nothing\r\n")}).status, 3);
}

TEST_F(ToolTest, TraceWritesOneJsonObjectPerOperation) {
    ToolRun r = Tool({"trace", Write("a.vkr", BlowSheet(3, "20")), "--dpi", "254"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Every line is one object of a known kind, and no line of width 0 is written.
    size_t lines = 0, texts = 0;
    // Splits the output at each newline and checks every line on its own.
    for (size_t start = 0; start < r.out.size();) {
        size_t end = r.out.find('\n', start);
        std::string line = r.out.substr(start, end - start);
        EXPECT_TRUE(line.starts_with("{\"op\":\"")) << line;
        // A line operation with a width of 0 would draw nothing visible, so its presence fails the
        // test.
        EXPECT_EQ(line.find("\"w\":0,\"rgb\"") != std::string::npos && line.starts_with("{\"op\":\"line\""), false)
            << line;
        // The bool converts to 0 or 1, so only text operations are counted.
        texts += line.starts_with("{\"op\":\"text\"");
        ++lines;
        start = end + 1;
    }
    EXPECT_GT(lines, 200u);
    EXPECT_GT(texts, 50u);
    // The first title character, spread from x = 49 mm at 254 dpi (10 px a mm), left margin 20 mm.
    EXPECT_NE(r.out.find("{\"op\":\"text\",\"x\":690,"), std::string::npos);
    EXPECT_NE(r.out.find("\"text\":\"簡\",\"face\":\"ＭＳ 明朝\""), std::string::npos);
    EXPECT_NE(r.out.find("{\"op\":\"clip\",\"l\":"), std::string::npos);
    EXPECT_NE(r.out.find("{\"op\":\"unclip\"}"), std::string::npos);
    // Pages are numbered from 1, so --page 0 is a usage error, exit 2.
    EXPECT_EQ(Tool({"trace", Write("b.vkr", BlowSheet(3, "20")), "--page", "0"}).status, 2);
}

}  // namespace
}  // namespace vosk

namespace vosk {
namespace {

size_t PdfPageCount(const std::string& pdf) {
    // Page objects, not the page tree ("/Type /Pages").
    size_t count = 0;
    // Each "/Type /Page" hit is counted unless its first 12 characters spell "/Type /Pages". That
    // way only page objects are counted and the page tree is not.
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        count += pdf.compare(at, 12, "/Type /Pages") != 0;
    return count;
}

TEST_F(ToolTest, RenderedPdfHasEveryPageOfEveryFile) {
    std::string two = Write("two.vkr", BlowSheet(50, "100"));
    std::string one = Write("one.vkr", BlowSheet(5, "100"));
    std::string out = (dir_ / "out.pdf").string();
    // Two input files in one render. The two-page and the one-page sheet must give a three-page
    // PDF.
    ToolRun r = Tool({"render", two, one, "-o", out, "--dpi", "300"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PdfPageCount(ReadFileBytes(out).value()), 3u);
    EXPECT_EQ(Tool({"pages", two}).out, "2\n");

    std::string png = (dir_ / "page.png").string();
    // --page picks one page, and a .png output must start with the PNG signature.
    ASSERT_EQ(Tool({"render", two, "-o", png, "--page", "2"}).status, 0);
    EXPECT_TRUE(ReadFileBytes(png).value().starts_with("\x89PNG"));
    std::string svg = (dir_ / "page.svg").string();
#ifdef VOSK_SVG_OUTPUT
    ASSERT_EQ(Tool({"render", two, "-o", svg}).status, 0);
    EXPECT_NE(ReadFileBytes(svg).value().find("<svg"), std::string::npos);
#else
    EXPECT_EQ(Tool({"render", two, "-o", svg}).status, 2) << "a build without SVG refuses it";
    EXPECT_FALSE(fs::exists(svg));
#endif

    // An unknown output extension is a usage error, exit 2. A folder that does not exist is a
    // write failure, exit 4.
    EXPECT_EQ(Tool({"render", two, "-o", (dir_ / "x.txt").string()}).status, 2);
    EXPECT_EQ(Tool({"render", two, "-o", (dir_ / "no" / "such" / "x.pdf").string()}).status, 4);
}

// The value after the first `variable` of a DXF header and the group code `code`.
std::string DxfHeaderValue(const std::string& dxf, const std::string& variable, const std::string& code) {
    // The variable is searched with its CR LF on both sides, so a longer name that merely starts
    // with it does not match.
    size_t at = dxf.find("\r\n" + variable + "\r\n");
    if (at == std::string::npos) return "";
    // The group code is searched from the variable onward. Its value is on the line after it.
    at = dxf.find("\r\n" + code + "\r\n", at);
    if (at == std::string::npos) return "";
    // Skips the code and the two CR LF pairs around it. For "\r\n  1\r\nAC1009\r\n", at moves from
    // the first CR to the "A".
    at += code.size() + 4;
    return dxf.substr(at, dxf.find("\r\n", at) - at);
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    // Searching again from at + 1 also counts overlapping matches.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(ToolTest, RenderedDxfHoldsEveryPageSideBySide) {
    std::string two = Write("two.vkr", BlowSheet(50, "100"));
    std::string one = Write("one.vkr", BlowSheet(5, "100"));
    // The Japanese output name goes through PathFromUtf8 and PathToUtf8, so it reaches the tool in
    // UTF-8.
    std::string out = PathToUtf8(dir_ / PathFromUtf8("図面.dxf"));
    ToolRun r = Tool({"render", two, one, "-o", out});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dxf = ReadFileBytes(PathFromUtf8(out)).value_or("");
    EXPECT_EQ(DxfHeaderValue(dxf, "$ACADVER", "  1"), "AC1009");
    EXPECT_EQ(DxfHeaderValue(dxf, "$DWGCODEPAGE", "  3"), "ANSI_932");
    // Three A4 pages, 10 mm apart: 3 × 210 + 2 × 10 mm wide.
    EXPECT_EQ(DxfHeaderValue(dxf, "$EXTMAX", " 10"), "650.0");
    // 297 mm is the height of one A4 page. The pages sit side by side, so the height does not grow
    // with the page count.
    EXPECT_EQ(DxfHeaderValue(dxf, "$EXTMAX", " 20"), "297.0");
    // Each page's special remarks heading, as CP932 bytes.
    EXPECT_EQ(Occurrences(dxf, "\r\n" + Cp932Literal("特記事項") + "\r\n"), 3u);
    EXPECT_TRUE(dxf.ends_with("  0\r\nEOF\r\n"));

    // The folder cannot be written: exit 4, nothing left behind; the file
    // already written stays as it was when a read fails.
    EXPECT_EQ(Tool({"render", two, "-o", (dir_ / "no" / "such" / "x.dxf").string()}).status, 4);
    // The missing second input stops the render with 4. The DXF written by the earlier run must
    // not be touched.
    EXPECT_EQ(Tool({"render", two, (dir_ / "missing.vkr").string(), "-o", out}).status, 4);
    EXPECT_EQ(ReadFileBytes(PathFromUtf8(out)).value_or(""), dxf);
}

}  // namespace
}  // namespace vosk

namespace vosk {
namespace {

// A data sheet with heading field 16 (test depth) and the given blow lines.
std::string CheckedSheet(const std::string& testDepth, const std::string& blowLines) {
    std::string bytes = "$$_VSKTARVO100\r\n$$Z\r\n";
    // Only field 16, the test depth, is filled. The check tests compare it with the last blow
    // depth.
    for (int i = 1; i <= 70; ++i) bytes += (i == 16 ? testDepth : "") + "\r\n";
    return bytes + "$$C\r\n" + blowLines;
}

// Names typed at the command prompt reach the tool whole, in and out, and
// so does a heading given on the command line.
TEST_F(ToolTest, JapaneseFileNamesAndTextsReachTheTool) {
    const std::string sheet = Write("試験地点 1.vkr", BlowSheet(5, "100"));
    const std::string pdf = PathToUtf8(dir_ / PathFromUtf8("報告書.pdf"));
    ToolRun render = Tool({"render", sheet, "-o", pdf});
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(PdfPageCount(ReadFileBytes(PathFromUtf8(pdf)).value_or("")), 1u);

    const std::string copy = PathToUtf8(dir_ / PathFromUtf8("写し.vkr"));
    ToolRun set = Tool({"set", sheet, "-o", copy, "--heading", "1=宅地造成 調査"});
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_NE(Tool({"dump", copy}).out.find("\"heading\": [\"宅地造成 調査\""), std::string::npos);
    // A missing file with a Japanese name is reported as unreadable, exit 4, and is not mistaken
    // for another error.
    EXPECT_EQ(Tool({"pages", PathToUtf8(dir_ / PathFromUtf8("無い.vkr"))}).status, 4);
}

TEST_F(ToolTest, CheckPrintsFindingsByFileAndRowAndExitsByTheirSeverity) {
    // clean: test depth 0.20 m and last depth 20 cm. sinking: N 0 at 20 cm, no test depth. faulty:
    // Nd 8 where 10×7/10 = 7, a depth of 15 cm after 20 cm, and a test depth of 0.50 m.
    const std::string clean = Write("clean.vkr", CheckedSheet("0.20", "5,10,10,5,\r\n7,20,10,7,\r\n"));
    const std::string sinking = Write("sink.vkr", CheckedSheet("", "5,10,10,5,\r\n0,20,10,0,\r\n"));
    const std::string faulty = Write("bad.vkr", CheckedSheet("0.50", "5,10,10,5,\r\n7,20,10,8,\r\n3,15,-5,,\r\n"));

    ToolRun ok = Tool({"check", clean});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "");

    // Information alone is no fault.
    ToolRun info = Tool({"check", clean, sinking});
    EXPECT_EQ(info.status, 0);
    // Findings are printed as file, row, severity, id and message. An info finding alone still
    // exits 0.
    EXPECT_EQ(info.out, sinking + ":2: info sink: 自沈 (貫入量 10 cm)\n");

    ToolRun bad = Tool({"check", faulty, sinking});
    EXPECT_EQ(bad.status, 1) << bad.err;
    // Files come in argument order and findings in row order. The sheet-wide depth warning uses
    // row 0. Any warning or error makes the exit status 1.
    EXPECT_EQ(bad.out, faulty + ":0: warning depth: 最終深さ 0.15 m と試験深さ (見出し) 0.50 m が一致しません\n" +
                           faulty + ":2: error nd: Nd 8 は 10N/Δh = 7 と違います\n" +
                           faulty + ":3: error order: 深さ 15 cm が前の行の 20 cm より浅いか同じです\n" +
                           sinking + ":2: info sink: 自沈 (貫入量 10 cm)\n");

    // A mistyped depth: one Δh far beyond the table's usual step is a warning.
    const std::string stepped = Write("step.vkr", CheckedSheet("", "5,10,10,5,\r\n7,20,10,7,\r\n4,750,730,0.0548,\r\n"));
    ToolRun step = Tool({"check", stepped});
    EXPECT_EQ(step.status, 1);
    EXPECT_EQ(step.out, stepped + ":3: warning step: 貫入量 730 cm が他の行 (中央値 10 cm) と大きく違います\n");

    ToolRun json = Tool({"check", "--json", faulty, clean});
    EXPECT_EQ(json.status, 1);
    // A Windows path's backslashes are escaped in JSON.
    auto jsonText = [](std::string s) {
        // Each backslash gets a second one inserted before it. The search then goes on at i + 2,
        // past both, so "C:\a" becomes "C:\\a" and no backslash is doubled twice.
        for (size_t i = s.find('\\'); i != std::string::npos; i = s.find('\\', i + 2)) s.insert(i, 1, '\\');
        return s;
    };
    // JSON lists every file, including the clean one with an empty findings array, and gives each
    // finding the values it was computed from.
    EXPECT_EQ(json.out,
              "{\"files\": [{\"file\": \"" + jsonText(faulty) + "\", \"findings\": ["
              "{\"id\": \"depth\", \"severity\": \"warning\", \"row\": 0, \"message\": \"最終深さ 0.15 m と試験深さ (見出し) 0.50 m が一致しません\", "
              "\"values\": {\"testDepth\": 0.5, \"lastDepth\": 0.15}}, "
              "{\"id\": \"nd\", \"severity\": \"error\", \"row\": 2, \"message\": \"Nd 8 は 10N/Δh = 7 と違います\", "
              "\"values\": {\"nd\": 8, \"expected\": 7}}, "
              "{\"id\": \"order\", \"severity\": \"error\", \"row\": 3, \"message\": \"深さ 15 cm が前の行の 20 cm より浅いか同じです\", "
              "\"values\": {\"h\": 15, \"previousH\": 20}}]}, "
              "{\"file\": \"" + jsonText(clean) + "\", \"findings\": []}]}\n");
}

TEST_F(ToolTest, CheckRefusesBeforeItReports) {
    const std::string clean = Write("clean.vkr", CheckedSheet("", "5,10,10,5,\r\n"));
    // One bad file stops the whole check with 3 before anything is printed, even for the clean
    // file given with it.
    ToolRun notSheet = Tool({"check", clean, Write("x.vkr", "hello\r\n")});
    EXPECT_EQ(notSheet.status, 3);
    EXPECT_EQ(notSheet.out, "");
    EXPECT_EQ(notSheet.err, std::string(MessageText(32792)) + "\n");
    EXPECT_EQ(Tool({"check", (dir_ / "missing.vkr").string()}).status, 4);
    EXPECT_EQ(Tool({"check"}).status, 2);
    EXPECT_EQ(Tool({"check", clean, "--xml"}).status, 2);
}

TEST_F(ToolTest, LayersPrintsTheSuggestedLayersAsATableOrJson) {
    std::string blows;
    // Rows 1 to 4 have N 3 and rows 5 to 8 have N 20, at 10 to 80 cm. With Δh 10, Nd equals N.
    for (int r = 1; r <= 8; ++r) {
        const int n = r <= 4 ? 3 : 20;
        blows += std::to_string(n) + "," + std::to_string(10 * r) + ",10," + std::to_string(n) + ",\r\n";
    }
    const std::string sheet = Write("two.vkr", CheckedSheet("", blows));

    ToolRun table = Tool({"layers", sheet});
    ASSERT_EQ(table.status, 0) << table.err;
    // The default relation is N = Nd/1.5: 3/1.5 = 2.00 and 20/1.5 ≈ 13.33. Both layers are 0.40 m
    // thick.
    EXPECT_EQ(table.out,
              "layer  top m  bottom m  thickness m  Nd mean  Nd min  Nd max  rows     N (N=nd/1.5)\n"
              "    1   0.00      0.40         0.40     3.00    3.00    3.00  1-4       2.00\n"
              "    2   0.40      0.80         0.40    20.00   20.00   20.00  5-8      13.33\n");

    auto jsonText = [](std::string s) {
        for (size_t i = s.find('\\'); i != std::string::npos; i = s.find('\\', i + 2)) s.insert(i, 1, '\\');
        return s;
    };
    // With --converted-n nd, the converted N is Nd itself, 3 and 20.
    ToolRun json = Tool({"layers", sheet, "--json", "--converted-n", "nd"});
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "{\"file\": \"" + jsonText(sheet) + "\", \"layers\": ["
                        "{\"top_m\": 0, \"bottom_m\": 0.4, \"thickness_m\": 0.4, \"nd_mean\": 3, \"nd_min\": 3, "
                        "\"nd_max\": 3, \"rows\": [1, 4], \"converted_n\": 3}, "
                        "{\"top_m\": 0.4, \"bottom_m\": 0.8, \"thickness_m\": 0.4, \"nd_mean\": 20, \"nd_min\": 20, "
                        "\"nd_max\": 20, \"rows\": [5, 8], \"converted_n\": 20}]}\n");

    // A minimum thicker than either layer leaves the whole table as one.
    ToolRun thick = Tool({"layers", sheet, "--min-thickness", "50", "--json"});
    ASSERT_EQ(thick.status, 0) << thick.err;
    EXPECT_NE(thick.out.find("\"rows\": [1, 8]"), std::string::npos) << thick.out;
}

TEST_F(ToolTest, LayersRefusesASheetWithoutBlowRowsAndBadOptions) {
    const std::string sheet = Write("one.vkr", CheckedSheet("", "3,10,10,3,\r\n3,20,10,3,\r\n"));
    // A sheet with no blow rows is refused with 2. The message mentions the measurement data.
    ToolRun empty = Tool({"layers", Write("empty.vkr", CheckedSheet("1.00", ""))});
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.out, "");
    EXPECT_NE(empty.err.find("測定データ"), std::string::npos) << empty.err;
    // A missing file argument, the thickness values 5, 101 and "20cm", a sensitivity of 0 or with
    // no value, an unreadable relation and an unknown option are all usage errors with nothing on
    // standard output.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"layers"},
                                               {"layers", sheet, "--min-thickness", "5"},
                                               {"layers", sheet, "--min-thickness", "101"},
                                               {"layers", sheet, "--min-thickness", "20cm"},
                                               {"layers", sheet, "--sensitivity", "0"},
                                               {"layers", sheet, "--sensitivity"},
                                               {"layers", sheet, "--converted-n", "n/2"},
                                               {"layers", sheet, "--csv"}}) {
        ToolRun r = Tool(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.out, "") << args.back();
    }
    EXPECT_EQ(Tool({"layers", (dir_ / "missing.vkr").string()}).status, 4);
    // Sensitivity 2.5 with minimum thickness 10 is accepted.
    EXPECT_EQ(Tool({"layers", sheet, "--sensitivity", "2.5", "--min-thickness", "10"}).status, 0);
}

TEST_F(ToolTest, ExportAddsTheConvertedNAndImportReadsItBack) {
    const std::string sheet = Write("n.vkr", CheckedSheet("", "5,10,10,5,\r\n5,13,3,16.6667,\r\n2,20,7,,\r\n"));
    const std::string csv = (dir_ / "n.csv").string();
    ToolRun r = Tool({"export", sheet, "-o", csv, "--converted-n", "nd/1.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Nd/1.5 gives 5/1.5 = 3.33 and 16.6667/1.5 = 11.11. The row with no Nd gets an empty
    // converted cell.
    EXPECT_EQ(ReadFileBytes(csv), "\xEF\xBB\xBF深度 (m),打撃回数 N,貫入深さ h (cm),貫入量 Δh (cm),Nd,記事,換算N (N=nd/1.5)\r\n"
                                  "0.10,5,10,10,5,,3.33\r\n0.13,5,13,3,16.6667,,11.11\r\n0.20,2,20,7,,,\r\n");
    // 1 + 0.5 × 16.6667 = 9.33, so the relation may take a constant plus a factor times nd.
    EXPECT_NE(Tool({"export", sheet, "--converted-n", "1+0.5*nd"}).out.find(",16.6667,,9.33\r\n"), std::string::npos);

    const std::string back = (dir_ / "back.vkr").string();
    ToolRun imported = Tool({"import", csv, "-o", back});
    ASSERT_EQ(imported.status, 0) << imported.err;
    // Import derives what the sheet left empty, as Add does.
    EXPECT_EQ(Tool({"export", back}).out, "深度 (m),打撃回数 N,貫入深さ h (cm),貫入量 Δh (cm),Nd,記事\r\n0.10,5,10,10,5,\r\n"
                                          "0.13,5,13,3,16.6667,\r\n0.20,2,20,7,2.85714,\r\n");

    // This form of relation is refused with 2, and the message says the relation cannot be read.
    ToolRun bad = Tool({"export", sheet, "--converted-n", "nd*1.5"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("換算式を読み取れません"), std::string::npos) << bad.err;
}

// The tool takes no locks, but a file another program wrote while the tool
// worked is left as that program wrote it; a file only touched is no change.
TEST_F(ToolTest, WritesRefuseAFileChangedWhileTheToolWorked) {
    const std::string sheet = "$$_VSKTARVO100\r\n$$Z\r\nname\r\n$$C\r\n4,10,10,4,\r\n";
    const std::string theirs = "$$_VSKTARVO100\r\n$$Z\r\ntheirs\r\n";
    const std::string csv = Write("in.csv", "5,10,\r\n");
    const fs::path out = dir_ / "out.vkr";
    // outExists says whether out.vkr is there before the run. touchOnly makes the other program
    // change only the file's time, not its bytes.
    struct Case {
        const char* what;
        bool outExists;
        std::vector<std::string> args;
        bool touchOnly;
    } cases[] = {
        {"set in place", true, {"set", out.string(), "--heading", "1=新"}, false},
        {"set into another file", true, {"set", Write("src.vkr", sheet), "-o", out.string()}, false},
        {"import over a file", true, {"import", csv, "-o", out.string()}, false},
        {"import, the file made meanwhile", false, {"import", csv, "-o", out.string()}, false},
        {"set in place, the file touched", true, {"set", out.string()}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh out.vkr, or with none when the case needs the file to
        // appear during the run.
        fs::remove(out);
        if (c.outExists) Write("out.vkr", sheet);
        ToolRun r = ToolWhile(c.args, [&] {
            // Moving the modification time forward 3 seconds leaves the bytes as they were. The
            // tool must then still write, so a time change alone does not count as a change.
            if (c.touchOnly)
                fs::last_write_time(out, fs::last_write_time(out) + std::chrono::seconds(3));
            else
                Write("out.vkr", theirs);
        });
        if (c.touchOnly) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_NE(ReadFileBytes(out), sheet);  // rewritten as Save does
        } else {
            // A file written during the run is refused with 5, the message names the path, and the
            // other program's bytes stay.
            EXPECT_EQ(r.status, 5);
            EXPECT_EQ(r.err, "「" + out.string() + "」は処理中にほかで変更されたため、置き換えませんでした。\n");
            EXPECT_EQ(ReadFileBytes(out), theirs);
        }
        // Neither outcome may leave a .tmp file in the folder.
        for (const auto& entry : fs::directory_iterator(dir_))
            EXPECT_FALSE(entry.path().extension() == ".tmp") << entry.path();
    }
}

}  // namespace
}  // namespace vosk
