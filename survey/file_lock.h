#pragma once
// The lock file beside an open data sheet or site file, so that a second
// opening (in this or another program, on this or another machine) learns
// who has it open. For "K-3.vkr" it is ".K-3.vkr.vosk-lock" in the same
// folder: UTF-8 lines naming the user, the machine, the process and the
// time it was opened. It is made when the file opens and removed when the
// file is closed, and only by the one who made it.
//
// A lock whose process no longer runs on this machine is a leftover of a
// crash and is taken over silently. A lock from another machine cannot be
// checked that way: older than a day it is offered as stale, since it is
// most likely a leftover too.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vosk {

// Who holds a lock: user, machine, process id and the time it was taken
// (seconds since 1970, UTC).
struct LockOwner {
    std::string user;
    std::string machine;
    unsigned long process = 0;
    std::int64_t since = 0;
    bool operator==(const LockOwner&) const = default;
};

// After this many seconds a lock from another machine is offered as stale.
inline constexpr std::int64_t kStaleLockSeconds = 24 * 60 * 60;

std::filesystem::path LockFileFor(const std::filesystem::path& file);

std::string FormatLockFile(const LockOwner& owner);
// nullopt for bytes that are no lock file of ours (or one still being written).
std::optional<LockOwner> ParseLockFile(std::string_view bytes);

// This program as an owner, from now.
LockOwner ThisProcessAsOwner();

// What a lock found says. Leftover: ours, or its process is gone from this
// machine (taken over silently). Held: someone is at the file. Stale:
// another machine's, older than kStaleLockSeconds.
enum class LockState { Leftover, Held, Stale };
LockState ClassifyLock(const LockOwner& found, const LockOwner& me, std::int64_t now);

struct LockAttempt;

// The held lock of one file. Moving hands it on; it is released when
// destroyed.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { Release(); }
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool Held() const { return !file_.empty(); }
    // The file locked (not the lock file); empty when none is held.
    const std::filesystem::path& File() const { return file_; }
    // Removes the lock file, when it still names this process's lock.
    void Release();

    // Tries to lock `file`.
    static LockAttempt Take(const std::filesystem::path& file);
    // Puts this process's lock in place of `found` (a stale lock the user let
    // go): an empty lock when the lock file changed meanwhile.
    static FileLock TakeOver(const std::filesystem::path& file, const LockOwner& found);

private:
    std::filesystem::path file_;
    LockOwner owner_;
};

struct LockAttempt {
    enum Result {
        Taken,      // `lock` holds it (a leftover lock was taken over)
        Found,      // another lock is there: `owner`, `state` Held or Stale
        Unlockable  // no lock file can be made there (a folder only read): open without
    } result = Unlockable;
    FileLock lock;
    LockOwner owner;
    LockState state = LockState::Held;
};

// The time of a lock as the questions show it: "yyyy/MM/dd HH:mm", local time.
std::string FormatLockTime(std::int64_t since);

// Opening `file`, which the user named `name`: takes its lock, asking
// (読み取り専用で開く / 開く / キャンセル) when another holds it. nullopt
// for キャンセル; otherwise the lock to keep while the file is open (none
// when opened read-only, or "開く" past a lock still held) and whether the
// file is open read-only.
struct OpenClaim {
    FileLock lock;
    bool readOnly = false;
};
std::optional<OpenClaim> ClaimForOpening(const std::filesystem::path& file, const std::string& name);

// Saving under a new name `file`: its lock, taken over from a leftover or a
// stale one. When another holds it, says so (naming who and since when) and
// gives nullopt: the save does not happen. A lock that cannot be made gives
// an empty lock.
std::optional<FileLock> ClaimForSaving(const std::filesystem::path& file, const std::string& name);

// Save found `name` changed on disk since it was read or saved: the one
// question Save asks.
enum class ChangedFileChoice { SaveAs, Replace, Cancel };
ChangedFileChoice AskAboutChangedFile(const std::string& name);

}  // namespace vosk
