/*
 * Windows versions of the user, machine and process queries. Wide-character names are turned into
 * UTF-8 through PathToUtf8, with "?" whenever no name can be had. Each process check opens a
 * handle with limited query rights and closes it before returning.
 */
#include "platform/system_info.h"

#ifdef _WIN32

#include <windows.h>

#include "platform/drive_map.h"

namespace vosk {

namespace {

// An empty wide string becomes "?", the same placeholder the callers return when a query fails.
std::string Utf8(const wchar_t* wide) {
    return *wide ? PathToUtf8(std::filesystem::path(std::wstring(wide))) : std::string("?");
}

}  // namespace

std::string CurrentUserName() {
    wchar_t name[257] = {};
    DWORD size = 257;
    if (GetUserNameW(name, &size)) return Utf8(name);
    // The fallback is used only when the variable fits: a result of 257 or more is the size a
    // larger buffer would need, so the text in `name` is not the whole name.
    if (DWORD n = GetEnvironmentVariableW(L"USERNAME", name, 257); n > 0 && n < 257) return Utf8(name);
    return "?";
}

std::string CurrentMachineName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return GetComputerNameW(name, &size) ? Utf8(name) : std::string("?");
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(GetCurrentProcessId()); }

ProcessState ProcessStateOf(unsigned long id) {
    if (id == 0) return ProcessState::Gone;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) {
        // No such process; any other refusal (access denied) is one that runs.
        return GetLastError() == ERROR_INVALID_PARAMETER ? ProcessState::Gone : ProcessState::Running;
    }
    DWORD code = 0;
    // If GetExitCodeProcess itself fails, `ended` stays false and the process counts as running.
    const bool ended = GetExitCodeProcess(process, &code) && code != STILL_ACTIVE;
    CloseHandle(process);
    return ended ? ProcessState::Gone : ProcessState::Running;
}

std::optional<std::int64_t> ProcessStartTime(unsigned long id) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
    if (!process) return std::nullopt;
    FILETIME created{}, exited{}, kernel{}, user{};
    const bool known = GetProcessTimes(process, &created, &exited, &kernel, &user);
    CloseHandle(process);
    if (!known) return std::nullopt;
    // 100-ns steps since 1601.
    const std::uint64_t steps = (std::uint64_t(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    // Whole seconds come from the 100-ns count, and then the seconds from 1601 to 1970 are
    // subtracted, so the result is Unix time.
    return static_cast<std::int64_t>(steps / 10000000ULL) - 11644473600LL;
}

}  // namespace vosk

#endif  // _WIN32
