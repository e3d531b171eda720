#pragma once
// Who and where this program runs, and whether another process still runs:
// what a lock file beside an open file records and checks. Given by
// system_info_posix.cpp here and by system_info_win.cpp on Windows.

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

}  // namespace vosk
