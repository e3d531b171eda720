// Recovery copies on disk: which ones a starting window offers, and the
// copy's path file surviving another window's hands.

#include "survey/recovery_copy.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "platform/system_info.h"
#include "tests/core/other_process.h"
#include "tests/core/test_system.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

std::string Session(unsigned long process) { return std::to_string(process) + "-1797000000000-1"; }

std::vector<std::string> Offered(const RecoveryStore& store) {
    std::vector<std::string> names;
    for (const RecoveryCopy& copy : store.Others()) names.push_back(copy.sheet.stem().string());
    return names;
}

// A window still open elsewhere keeps its copy to itself; a copy whose
// process is gone, or was started only after the copy was written (its id
// reused after a crash), or that this run left itself, is offered.
TEST(RecoveryCopyTest, CopiesOfRunningWindowsAreNotOffered) {
    const fs::path folder = test::FreshTestFolder("vosk-recovery");
    auto survey = std::make_unique<SurveyData>();
    const unsigned long running = test::LivingOtherProcess();
    ASSERT_NE(running, 0u);
    const std::string live = Session(running), gone = Session(test::kGoneProcess),
                      mine = Session(CurrentProcessId()), reused = std::to_string(running) + "-1-1";
    for (const std::string& session : {live, gone, mine, reused})
        ASSERT_TRUE(RecoveryStore(folder, session).Write(*survey, "1", "/a/b.vkr"));
    // Written long before the running process started: not its copy.
    fs::last_write_time(folder / (reused + ".vkr"), fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20));

    const RecoveryStore starting(folder, "starting");
    std::vector<std::string> offered = Offered(starting);
    std::sort(offered.begin(), offered.end());
    std::vector<std::string> expected = {gone, mine, reused};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(offered, expected);
}

// Another window took the copy over (復元) or threw it away (破棄) while
// this one still had the survey: its next change writes the whole copy
// again, the file it belongs to included.
TEST(RecoveryCopyTest, NextChangeWritesTheWholeCopyAgain) {
    const fs::path folder = test::FreshTestFolder("vosk-recovery");
    auto survey = std::make_unique<SurveyData>();
    RecoveryStore store(folder, "window");
    ASSERT_TRUE(store.Write(*survey, "1", "/site/K-3.vkr"));
    const std::vector<RecoveryCopy> taken = RecoveryStore(folder, "other").Others();
    ASSERT_EQ(taken.size(), 1u);
    RecoveryStore::Remove(taken.front());

    ASSERT_TRUE(store.Write(*survey, "1", "/site/K-3.vkr"));
    const std::vector<RecoveryCopy> again = RecoveryStore(folder, "other").Others();
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again.front().originalPath, "/site/K-3.vkr");
}

}  // namespace
}  // namespace vosk
