#pragma once
// Who and where this program runs, and whether another process still runs:
// what a lock file beside an open file records and checks. Given by
// system_info_posix.cpp here and by system_info_win.cpp on Windows.

#include <cstdint>
#include <optional>
#include <string>

namespace vosk {

// The user's login name (UTF-8); "?" when the system gives none.
std::string CurrentUserName();

// This machine's network name (UTF-8); "?" when the system gives none.
std::string CurrentMachineName();

// The running program's process id.
unsigned long CurrentProcessId();

// Whether process `id` runs on this machine. A process that exists but is
// not ours to inspect still runs; only a process known to be gone is Gone.
enum class ProcessState { Running, Gone };
ProcessState ProcessStateOf(unsigned long id);

// When process `id` of this machine started, in seconds since 1970 (UTC);
// nothing when the system does not say. Tells the process that wrote a file
// from a later one that got the same id.
std::optional<std::int64_t> ProcessStartTime(unsigned long id);
// How far a start time may be off, rounded as the system keeps it.
inline constexpr std::int64_t kStartTimeSlackSeconds = 2;

}  // namespace vosk
