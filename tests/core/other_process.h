#pragma once
// A process that runs on this machine and is not the test itself, for the
// rules that tell a running program's files from a crashed one's.

#ifdef _WIN32
#include <windows.h>
#include <tlhelp32.h>
#else
#include <unistd.h>
#endif

namespace vosk::test {

// The parent (ctest or the shell) here; on Windows the first other process
// the system lists (Wine has no System process 4, only its own services).
inline unsigned long LivingOtherProcess() {
#ifdef _WIN32
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    unsigned long found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId()) found = entry.th32ProcessID;
    CloseHandle(snapshot);
    return found;
#else
    return static_cast<unsigned long>(getppid());
#endif
}

// An id no process can have (beyond Linux's largest, and no multiple of 4 as
// Windows gives).
inline constexpr unsigned long kGoneProcess = 0x3FFFFFFF;

}  // namespace vosk::test
