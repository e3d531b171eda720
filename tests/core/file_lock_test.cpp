// The lock beside an open file and the fingerprint Save compares: the rules
// called directly, with other programs' locks written as they would leave them.

#include "survey/file_lock.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/system_info.h"
#include "survey/file_fingerprint.h"
#include "tests/core/other_process.h"
#include "tests/core/test_system.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace vosk {
namespace {

namespace fs = std::filesystem;

// Seconds in one day, the line between a lock from another machine that still counts as held and a
// stale one: kDay - 60 seconds stays Held, 2 * kDay is Stale, and the opening question adds its "1
// 日以上前" warning only once the age passes kDay.
constexpr std::int64_t kDay = 24 * 60 * 60;

// The lock's time is this process's own start time minus ageSeconds, so ages are measured against
// this run. With ageSeconds 3 * kDay the lock is dated three days before this run began, which is
// earlier than the living parent process here started.
LockOwner Colleague(std::string machine, unsigned long process, std::int64_t ageSeconds) {
    return LockOwner{"tanaka", std::move(machine), process, ThisProcessAsOwner().since - ageSeconds};
}

// Gives nullopt both when no lock file exists and when its bytes do not parse, so a comparison
// with an owner fails in either case.
std::optional<LockOwner> LockOnDisk(const fs::path& file) {
    std::optional<std::string> bytes = ReadFileBytes(LockFileFor(file));
    return bytes ? ParseLockFile(*bytes) : std::nullopt;
}

class FileLockTest : public ::testing::Test {
protected:
    // Each test gets an empty folder holding one sheet file with a single header line; a failed
    // write here stops the test before it runs.
    void SetUp() override {
        dir_ = test::FreshTestFolder("vosk-lock");
        file_ = dir_ / "K-3.vkr";
        ASSERT_TRUE(WriteFileAtomically(file_, "$$_VSKTARVO100\r\n"));
    }
    // Owner permissions come back first because FolderWithoutWritingOpensWithoutALock leaves the
    // folder read and exec only, and remove_all could not delete inside it otherwise.
    void TearDown() override {
        fs::permissions(dir_, fs::perms::owner_all);
        fs::remove_all(dir_);
    }
    // Writes the lock file directly as another program would leave it, without going through
    // FileLock::Take.
    void LeaveLock(const LockOwner& owner) {
        ASSERT_TRUE(WriteFileAtomically(LockFileFor(file_), FormatLockFile(owner)));
    }
    fs::path dir_, file_;
};

TEST_F(FileLockTest, TakenLockNamesThisProgramAndGoesWhenReleased) {
    // The lock sits beside the sheet under a dot-prefixed name with a ".vosk-lock" suffix.
    EXPECT_EQ(LockFileFor(file_), dir_ / ".K-3.vkr.vosk-lock");
    LockAttempt attempt = FileLock::Take(file_);
    ASSERT_EQ(attempt.result, LockAttempt::Taken);
    const std::optional<LockOwner> onDisk = LockOnDisk(file_);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->user, CurrentUserName());
    EXPECT_EQ(onDisk->machine, CurrentMachineName());
    EXPECT_EQ(onDisk->process, CurrentProcessId());
    // Allows five seconds between the time written in the lock and this process's start time.
    EXPECT_LE(std::abs(onDisk->since - ThisProcessAsOwner().since), 5);

    // Handed on by a move, released once, by the one holding it.
    FileLock held = std::move(attempt.lock);
    // After the move only `held` owns the lock, so only it removes the file.
    EXPECT_FALSE(attempt.lock.Held());
    EXPECT_EQ(held.File(), file_);
    held.Release();
    EXPECT_FALSE(fs::exists(LockFileFor(file_)));
}

TEST_F(FileLockTest, ReleaseLeavesALockThatIsNoLongerOurs) {
    FileLock mine = FileLock::Take(file_).lock;
    ASSERT_TRUE(mine.Held());
    const LockOwner other = Colleague("PC-OTHER", 77, 0);
    LeaveLock(other);
    // Release finds a lock written by another owner and leaves it on disk.
    mine.Release();
    EXPECT_EQ(LockOnDisk(file_), other);
}

// What a lock found says, by whose it is and how old.
TEST_F(FileLockTest, FoundLocksAreHeldStaleOrTakenOver) {
    const std::string here = CurrentMachineName();
    std::string hereOtherCase = here;
    // Flips the case of every letter in the machine name, so the Found result shows that machine
    // names match without regard to case.
    for (char& c : hereOtherCase) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
    struct Case {
        const char* what;
        LockOwner found;
        LockAttempt::Result result;
        LockState state;
    } cases[] = {
        {"a running process here", Colleague(here, test::LivingOtherProcess(), 0), LockAttempt::Found, LockState::Held},
        {"a process here started after the lock (a crashed run's id)", Colleague(here, test::LivingOtherProcess(), 3 * kDay),
         LockAttempt::Taken, LockState::Held},
        {"machine name in other case", Colleague(hereOtherCase, test::LivingOtherProcess(), 0), LockAttempt::Found, LockState::Held},
        {"a process gone from here", Colleague(here, test::kGoneProcess, 0), LockAttempt::Taken, LockState::Held},
        {"another machine, an hour old", Colleague("PC-OTHER", test::kGoneProcess, 3600), LockAttempt::Found, LockState::Held},
        {"another machine, just under a day", Colleague("PC-OTHER", 1, kDay - 60), LockAttempt::Found, LockState::Held},
        {"another machine, two days old", Colleague("PC-OTHER", 1, 2 * kDay), LockAttempt::Found, LockState::Stale},
    };
    // Each case leaves one lock and takes it. A Found lock must come back unchanged and not be
    // held by us; a Taken one must now carry this process's id.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LeaveLock(c.found);
        LockAttempt attempt = FileLock::Take(file_);
        ASSERT_EQ(attempt.result, c.result);
        if (c.result == LockAttempt::Found) {
            EXPECT_EQ(attempt.owner, c.found);
            EXPECT_EQ(attempt.state, c.state);
            EXPECT_FALSE(attempt.lock.Held());
            EXPECT_EQ(LockOnDisk(file_), c.found);  // left as it was
        } else {
            EXPECT_EQ(LockOnDisk(file_)->process, CurrentProcessId());
        }
        // Release, then removal of the file, leaves no lock for the next case. Removal is needed
        // after Found cases, where nothing is held and Release cannot delete the colleague's lock.
        attempt.lock.Release();
        fs::remove(LockFileFor(file_));
    }
}

// A program that ended but was not yet waited for (nothing reaps orphans in
// some containers) left its lock as much as one that is gone.
TEST_F(FileLockTest, LockOfAnEndedUnreapedProcessIsTakenOver) {
#ifdef _WIN32
    GTEST_SKIP() << "no zombies on Windows";
#else
    // The child exits at once. The parent does not wait for it yet, so it lingers as an ended but
    // unreaped process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) _exit(0);
    // Polls at most 200 times with 10 ms pauses, about two seconds, until the child no longer
    // reads as Running.
    for (int i = 0; i < 200 && ProcessStateOf(static_cast<unsigned long>(child)) == ProcessState::Running; ++i)
        usleep(10000);
    LeaveLock(Colleague(CurrentMachineName(), static_cast<unsigned long>(child), 0));
    LockAttempt attempt = FileLock::Take(file_);
    // The child is reaped only after Take, so Take saw it still ended and unreaped.
    waitpid(child, nullptr, 0);
    EXPECT_EQ(attempt.result, LockAttempt::Taken);
#endif
}

// A lock file that is none of ours (half-written, damaged) is someone's,
// and grows stale by its file's time.
TEST_F(FileLockTest, UnreadableLockIsAnUnknownOwnersThatGrowsStale) {
    // Bytes that are not a lock file, written where the lock belongs.
    ASSERT_TRUE(WriteFileAtomically(LockFileFor(file_), "\x81\x40garbage"));
    EXPECT_FALSE(ParseLockFile("\x81\x40garbage"));
    LockAttempt fresh = FileLock::Take(file_);
    ASSERT_EQ(fresh.result, LockAttempt::Found);
    EXPECT_EQ(fresh.state, LockState::Held);

    // Thirty hours back is more than kDay, so the unreadable lock now counts as stale by its file
    // time.
    fs::last_write_time(LockFileFor(file_), fs::file_time_type::clock::now() - std::chrono::hours(30));
    MessageRecorder messages;
    // Answers the single question with index 1, the middle caption 開く, which takes a stale lock
    // over.
    messages.choices = {1};
    std::optional<OpenClaim> claim = ClaimForOpening(file_, "K-3.vkr");
    ASSERT_TRUE(claim);
    ASSERT_EQ(messages.texts.size(), 1u);
    // The unknown owner is shown with 不明 as both the user and the machine.
    EXPECT_NE(messages.texts[0].find("不明 さん (不明)"), std::string::npos) << messages.texts[0];
    EXPECT_TRUE(claim->lock.Held());
    EXPECT_EQ(LockOnDisk(file_)->process, CurrentProcessId());
}

TEST_F(FileLockTest, LockFileRoundTripsAndRefusesWhatIsMissing) {
    const LockOwner owner{"山田", "測量-PC", 4242, 1735787045};
    EXPECT_EQ(ParseLockFile(FormatLockFile(owner)), owner);
    std::string crlf = FormatLockFile(owner);
    // Inserts "\r" before every "\n"; at += 2 steps past the inserted pair so the same newline is
    // not found again.
    for (size_t at = 0; (at = crlf.find('\n', at)) != std::string::npos; at += 2) crlf.insert(at, "\r");
    EXPECT_EQ(ParseLockFile(crlf), owner);
    EXPECT_FALSE(ParseLockFile(""));
    // A lock without its time line is refused.
    EXPECT_FALSE(ParseLockFile("Vosk lock\nuser=a\nmachine=b\nprocess=1\n"));
    // A process field that is not a number is refused.
    EXPECT_FALSE(ParseLockFile("Vosk lock\nuser=a\nmachine=b\nprocess=x\ntime=1\n"));
}

TEST_F(FileLockTest, FolderWithoutWritingOpensWithoutALock) {
    // Skipped when permission bits do not stop this user from writing, so the folder would stay
    // writable.
    if (!test::PermissionBitsApply()) GTEST_SKIP() << "permission bits do not stop this user";
    // Read and exec only: no lock file can be created here. Opening still succeeds, writable and
    // unlocked, with no message shown.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    MessageRecorder messages;
    std::optional<OpenClaim> claim = ClaimForOpening(file_, "K-3.vkr");
    ASSERT_TRUE(claim);
    EXPECT_FALSE(claim->lock.Held());
    EXPECT_FALSE(claim->readOnly);
    EXPECT_TRUE(messages.texts.empty());
}

// The question's three answers on a lock held by a colleague, and on a stale one.
TEST_F(FileLockTest, OpeningAsksWhoHasTheFileAndSinceWhen) {
    struct Case {
        std::int64_t age;
        // Index into the three captions checked below: 0 読み取り専用で開く, 1 開く, 2 キャンセル.
        size_t choice;
        bool opened, readOnly, ours;
    } cases[] = {
        {3600, 0, true, true, false},     // 読み取り専用で開く
        {3600, 1, true, false, false},    // 開く: the colleague's lock stays
        {3600, 2, false, false, false},   // キャンセル
        {2 * kDay, 1, true, false, true}, // 開く on a stale lock takes it over
        {2 * kDay, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "age " << c.age << " choice " << c.choice);
        const LockOwner colleague = Colleague("PC-07", 1234, c.age);
        LeaveLock(colleague);
        MessageRecorder messages;
        messages.choices = {c.choice};
        std::optional<OpenClaim> claim = ClaimForOpening(file_, "K-3.vkr");
        ASSERT_EQ(messages.texts.size(), 1u);
        const std::string& text = messages.texts[0];
        EXPECT_NE(text.find("「K-3.vkr」は tanaka さん (PC-07) が " + FormatLockTime(colleague.since) + " から開いて"),
                  std::string::npos)
            << text;
        // The one-day warning appears only when the lock is older than kDay.
        EXPECT_EQ(text.find("1 日以上前") != std::string::npos, c.age > kDay) << text;
        EXPECT_EQ(messages.captions[0], (std::vector<std::string>{"読み取り専用で開く", "開く", "キャンセル"}));
        ASSERT_EQ(claim.has_value(), c.opened);
        if (claim) {
            EXPECT_EQ(claim->readOnly, c.readOnly);
            EXPECT_EQ(claim->lock.Held(), c.ours);
        }
        // The lock on disk is ours only in the stale case where 開く took it over; in every other
        // case the colleague's lock stays.
        EXPECT_EQ(LockOnDisk(file_)->process, c.ours ? CurrentProcessId() : colleague.process);
        if (claim) claim->lock.Release();
    }
}

TEST_F(FileLockTest, SavingUnderANameAnotherHoldsIsRefused) {
    // Sixty seconds old on another machine, so it is held and saving under this name is refused
    // with a message.
    LeaveLock(Colleague("PC-07", 1234, 60));
    {
        MessageRecorder messages;
        EXPECT_FALSE(ClaimForSaving(file_, "K-3.vkr"));
        ASSERT_EQ(messages.texts.size(), 1u);
        EXPECT_NE(messages.texts[0].find("tanaka さん (PC-07)"), std::string::npos);
        EXPECT_NE(messages.texts[0].find("保存できません"), std::string::npos);
    }
    // A stale one is taken over without a word.
    LeaveLock(Colleague("PC-07", 1234, 2 * kDay));
    MessageRecorder messages;
    // At two days the lock is stale, so ClaimForSaving takes it without showing any message.
    std::optional<FileLock> lock = ClaimForSaving(file_, "K-3.vkr");
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->Held());
    EXPECT_TRUE(messages.texts.empty());
}

TEST(FormatLockTimeTest, ShowsLocalMinutes) {
    std::tm local{};
    local.tm_year = 2025 - 1900;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 59;
    // tm_isdst of -1 lets mktime decide daylight saving for the local zone.
    local.tm_isdst = -1;
    // The 59 seconds are dropped rather than rounded up, giving 03:04 and not 03:05.
    EXPECT_EQ(FormatLockTime(static_cast<std::int64_t>(std::mktime(&local))), "2025/01/02 03:04");
}

// Uses FileLockTest's fixture only for its fresh folder and sheet file.
class FingerprintTest : public FileLockTest {};

TEST_F(FingerprintTest, OnlyOtherBytesAreAChange) {
    const FileFingerprint read = FingerprintOf(file_);
    ASSERT_TRUE(read.exists);
    EXPECT_FALSE(ChangedSince(read, file_));

    // Touched, the bytes the same: no change.
    fs::last_write_time(file_, read.time + std::chrono::seconds(5));
    EXPECT_FALSE(ChangedSince(read, file_));

    // The same size with other bytes, and another size.
    ASSERT_TRUE(WriteFileAtomically(file_, "$$_VSKTARVO101\r\n"));
    // Same size, different bytes, and a later time: a change.
    fs::last_write_time(file_, read.time + std::chrono::seconds(10));
    EXPECT_TRUE(ChangedSince(read, file_));
    ASSERT_TRUE(WriteFileAtomically(file_, "$$_VSKTARVO100\r\n$$Z\r\n"));
    EXPECT_TRUE(ChangedSince(read, file_));

    // What a save wrote is the new base.
    const std::string saved = "$$_VSKTARVO100\r\nsaved\r\n";
    ASSERT_TRUE(WriteFileAtomically(file_, saved));
    // Builds the fingerprint from the bytes the save wrote, so those bytes become the base that
    // later checks compare against.
    const FileFingerprint written = FingerprintOfWritten(file_, saved);
    EXPECT_FALSE(ChangedSince(written, file_));

    // Gone: nothing left to lose. Missing when read and made since: a change.
    fs::remove(file_);
    // A file removed since the fingerprint is not reported as changed.
    EXPECT_FALSE(ChangedSince(written, file_));
    const FileFingerprint missing = FingerprintOf(file_);
    EXPECT_FALSE(missing.exists);
    ASSERT_TRUE(WriteFileAtomically(file_, saved));
    // A file missing when fingerprinted and created since is reported as changed.
    EXPECT_TRUE(ChangedSince(missing, file_));
}

}  // namespace
}  // namespace vosk
