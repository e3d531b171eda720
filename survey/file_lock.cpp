/*
 * Keeps an advisory lock beside each opened file: a small text file naming the user, the machine,
 * the process and the time the lock was taken. FileLock::Take creates that file only if it does
 * not exist yet. When it finds one, it reads it, removes it if ClassifyLock calls it a leftover,
 * and otherwise reports its owner. A FileLock holds a taken lock, and Release removes the file
 * only while it still names that owner. ClaimForOpening and ClaimForSaving turn a found lock into
 * the user's choice or a refusal, and AskAboutChangedFile asks before a changed file is replaced.
 */
#include "survey/file_lock.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/drive_map.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/system_info.h"

namespace vosk {
namespace {

// The first line of every lock file; ParseLockFile refuses a file without it.
constexpr std::string_view kFirstLine = "Vosk lock";

// Seconds since the system clock's epoch: the unit of the lock's time, compared with process start
// times and the stale limit.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The lock at `lockFile`: nullopt when there is none (or it cannot be read).
// A file that is no lock of ours (half-written, damaged) is an unknown owner
// on an unknown machine since the file's time, so it grows stale as any other.
std::optional<LockOwner> ReadLock(const std::filesystem::path& lockFile) {
    std::optional<std::string> bytes = ReadFileBytes(lockFile);
    if (!bytes) return std::nullopt;
    if (std::optional<LockOwner> owner = ParseLockFile(*bytes)) return owner;
    LockOwner unknown;
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(lockFile, ec);
    if (ec) return std::nullopt;
    // The lock's age is taken from the file's write time, converted to system-clock seconds so it
    // compares with Now().
    unknown.since = std::chrono::duration_cast<std::chrono::seconds>(
                        std::chrono::file_clock::to_sys(time).time_since_epoch())
                        .count();
    return unknown;
}

// Removes the lock file when it still holds `owner`.
void RemoveIfStill(const std::filesystem::path& lockFile, const LockOwner& owner) {
    // The lock is read again just before the remove, so a lock that now names another owner is
    // left in place.
    if (ReadLock(lockFile) != owner) return;
    std::error_code ec;
    std::filesystem::remove(lockFile, ec);
}

std::string Who(const LockOwner& owner) {
    // An empty name or "?" is shown as unknown.
    const auto known = [](const std::string& s) { return s.empty() || s == "?" ? std::string("不明") : s; };
    return known(owner.user) + " さん (" + known(owner.machine) + ")";
}

}  // namespace

std::filesystem::path LockFileFor(const std::filesystem::path& file) {
    // The lock file sits in the same folder: for survey.dat it is .survey.dat.vosk-lock.
    std::filesystem::path name(".");
    name += file.filename();
    name += ".vosk-lock";
    return file.parent_path() / name;
}

// Writes each value on its own key=value line after the first line, in the form ParseLockFile
// reads back.
std::string FormatLockFile(const LockOwner& owner) {
    return std::string(kFirstLine) + "\nuser=" + owner.user + "\nmachine=" + owner.machine +
           "\nprocess=" + std::to_string(owner.process) + "\ntime=" + std::to_string(owner.since) + "\n";
}

std::optional<LockOwner> ParseLockFile(std::string_view bytes) {
    std::vector<std::string_view> lines;
    // Lines are split at LF and a CR before it is dropped, so CRLF files parse too; a final LF
    // adds no empty line.
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    if (lines.empty() || lines.front() != kFirstLine) return std::nullopt;
    LockOwner owner;
    bool user = false, machine = false, process = false, time = false;
    // Keys may come in any order, a repeated key keeps its last value, unknown keys are ignored,
    // and the first line has no '=' and is skipped.
    for (std::string_view line : lines) {
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "user") {
            owner.user = value;
            user = true;
        } else if (key == "machine") {
            owner.machine = value;
            machine = true;
        } else if (key == "process") {
            process = ParseNumber(value, owner.process);
        } else if (key == "time") {
            time = ParseNumber(value, owner.since);
        }
    }
    // All four keys must be present and both numbers must parse, else the file is not taken as a
    // lock.
    if (!user || !machine || !process || !time) return std::nullopt;
    return owner;
}

LockOwner ThisProcessAsOwner() {
    return LockOwner{CurrentUserName(), CurrentMachineName(), CurrentProcessId(), Now()};
}

// On this machine the process decides; for another machine, or a lock without a machine name, only
// the age can.
LockState ClassifyLock(const LockOwner& found, const LockOwner& me, std::int64_t now) {
    // Machine names are compared as Windows does, without regard to case.
    if (!found.machine.empty() && found.machine != "?" && EqualIgnoringCase(found.machine, me.machine)) {
        if (found.process == me.process) return LockState::Leftover;
        if (ProcessStateOf(found.process) == ProcessState::Gone) return LockState::Leftover;
        // A process started after the lock was taken got the id of a run that
        // ended without removing it (a couple of seconds allow for the start
        // time's rounding).
        const std::optional<std::int64_t> started = ProcessStartTime(found.process);
        // Example: a lock taken at time 1000 and a process with its id started after 1000 +
        // kStartTimeSlackSeconds make a leftover; an unknown start time keeps the lock held.
        return started && *started > found.since + kStartTimeSlackSeconds ? LockState::Leftover : LockState::Held;
    }
    // The lock counts as stale only once more than kStaleLockSeconds have passed since it was
    // taken.
    return now - found.since > kStaleLockSeconds ? LockState::Stale : LockState::Held;
}

// The moved-from lock is left with an empty file_, so its Release does nothing.
FileLock::FileLock(FileLock&& other) noexcept
    : file_(std::exchange(other.file_, {})), owner_(std::move(other.owner_)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // The lock this object held is released before it takes over the other's.
        Release();
        file_ = std::exchange(other.file_, {});
        owner_ = std::move(other.owner_);
    }
    return *this;
}

void FileLock::Release() {
    // An empty file_ marks an object that holds no lock.
    if (file_.empty()) return;
    RemoveIfStill(LockFileFor(file_), owner_);
    file_.clear();
}

LockAttempt FileLock::Take(const std::filesystem::path& file) {
    LockAttempt attempt;
    const std::filesystem::path lockFile = LockFileFor(file);
    const LockOwner me = ThisProcessAsOwner();
    // A leftover is removed and the lock made again; another program doing
    // the same at once wins or loses that second making.
    for (int round = 0; round < 3; ++round) {
        // Exists sends the round on to read the lock found; Failed ends the attempt at once as
        // Unlockable.
        switch (WriteNewFile(lockFile, FormatLockFile(me))) {
            case NewFileResult::Written:
                attempt.result = LockAttempt::Taken;
                attempt.lock.file_ = file;
                attempt.lock.owner_ = me;
                return attempt;
            case NewFileResult::Failed: attempt.result = LockAttempt::Unlockable; return attempt;
            case NewFileResult::Exists: break;
        }
        std::optional<LockOwner> found = ReadLock(lockFile);
        if (!found) continue;  // gone meanwhile: make it again
        // me.since, the time just read for this process, serves as now for the age check.
        const LockState state = ClassifyLock(*found, me, me.since);
        if (state == LockState::Leftover) {
            RemoveIfStill(lockFile, *found);
            continue;
        }
        attempt.result = LockAttempt::Found;
        attempt.owner = *found;
        attempt.state = state;
        return attempt;
    }
    // Three rounds that each met a lock that was gone or a leftover end as Unlockable, with no
    // lock taken.
    attempt.result = LockAttempt::Unlockable;
    return attempt;
}

FileLock FileLock::TakeOver(const std::filesystem::path& file, const LockOwner& found) {
    // The found lock is removed only if it still names that owner; if another lock has replaced
    // it, Take finds it and the result is an empty FileLock.
    RemoveIfStill(LockFileFor(file), found);
    LockAttempt attempt = Take(file);
    return attempt.result == LockAttempt::Taken ? std::move(attempt.lock) : FileLock();
}

// Seconds since the epoch, shown in local time as year/month/day hour:minute.
std::string FormatLockTime(std::int64_t since) {
    const std::time_t t = static_cast<std::time_t>(since);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

std::optional<OpenClaim> ClaimForOpening(const std::filesystem::path& file, const std::string& name) {
    LockAttempt attempt = FileLock::Take(file);
    OpenClaim claim;
    // Both Taken and Unlockable open the file; after Unlockable the lock is empty, so the file is
    // open without one.
    if (attempt.result != LockAttempt::Found) {
        claim.lock = std::move(attempt.lock);
        return claim;
    }
    const std::string who = Who(attempt.owner), since = FormatLockTime(attempt.owner.since);
    const bool stale = attempt.state == LockState::Stale;
    const std::string text =
        stale ? "「" + name + "」は " + who + " が " + since +
                    " から開いていることになっていますが、1 日以上前の記録です。閉じ忘れか、異常終了の跡と思われます。\n\n"
                    "開くと、この記録を引き継ぎます。"
              : "「" + name + "」は " + who + " が " + since +
                    " から開いています。\n\n"
                    "このまま開くと、同じファイルを二人で変更することになります。読み取り専用で開けば、見るだけで変更は残りません。";
    switch (ShowChoice(text, {"読み取り専用で開く", "開く", "キャンセル"})) {
        // Choice 0 opens read-only with no lock, choice 1 opens for writing, and any other result
        // cancels.
        case 0: claim.readOnly = true; return claim;
        case 1:
            // A stale lock becomes ours; a lock still held stays its owner's.
            if (stale) claim.lock = FileLock::TakeOver(file, attempt.owner);
            return claim;
        default: return std::nullopt;
    }
}

std::optional<FileLock> ClaimForSaving(const std::filesystem::path& file, const std::string& name) {
    LockAttempt attempt = FileLock::Take(file);
    // Taken or Unlockable returns the attempt's lock, which is empty after Unlockable, and the
    // save goes on.
    if (attempt.result != LockAttempt::Found) return std::move(attempt.lock);
    // A stale lock is taken over without asking; a lock still held refuses the save.
    if (attempt.state == LockState::Stale) return FileLock::TakeOver(file, attempt.owner);
    ShowMessage("「" + name + "」は " + Who(attempt.owner) + " が " + FormatLockTime(attempt.owner.since) +
                " から開いているため、保存できません。別の名前で保存してください。");
    return std::nullopt;
}

ChangedFileChoice AskAboutChangedFile(const std::string& name) {
    const std::string text = "「" + name +
                             "」は、開いた後か前回の保存の後に、ほかで変更されています。\n\n"
                             "置き換えると、その変更は失われます。";
    // The choices map in order to SaveAs, Replace and Cancel; any other result counts as Cancel.
    switch (ShowChoice(text, {"名前を付けて保存", "置き換える", "キャンセル"})) {
        case 0: return ChangedFileChoice::SaveAs;
        case 1: return ChangedFileChoice::Replace;
        default: return ChangedFileChoice::Cancel;
    }
}

}  // namespace vosk
