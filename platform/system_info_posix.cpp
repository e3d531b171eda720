#include "platform/system_info.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <pwd.h>
#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace vosk {

std::string CurrentUserName() {
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_name && *entry->pw_name)
        return entry->pw_name;
    for (const char* name : {"USER", "LOGNAME"})
        if (const char* value = std::getenv(name); value && *value) return value;
    return "?";
}

std::string CurrentMachineName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !*name) return "?";
    return name;
}

unsigned long CurrentProcessId() { return static_cast<unsigned long>(::getpid()); }

ProcessState ProcessStateOf(unsigned long id) {
    const auto pid = static_cast<pid_t>(id);
    // Ids that do not fit, and 0 (which kill takes as the process group), name no process of their own.
    if (pid <= 0 || static_cast<unsigned long>(pid) != id) return ProcessState::Gone;
    // Signal 0 only asks: EPERM is a process of another user, still running.
    if (::kill(pid, 0) != 0 && errno != EPERM) return ProcessState::Gone;
    // A process that has ended but was never waited for (a zombie, where
    // nothing reaps orphans) still answers; Linux's /proc tells it apart.
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    if (std::getline(stat, line)) {
        const size_t name = line.rfind(')');
        if (name != std::string::npos && name + 2 < line.size() && line[name + 2] == 'Z') return ProcessState::Gone;
    }
    return ProcessState::Running;
}

std::optional<std::int64_t> ProcessStartTime(unsigned long id) {
    // Linux's /proc: the boot time, and the process's start in clock ticks
    // after it (the 20th field after the name).
    std::ifstream system("/proc/stat");
    std::string key;
    std::int64_t boot = -1;
    while (system >> key) {
        if (key == "btime") {
            system >> boot;
            break;
        }
    }
    std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
    std::string line;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (boot < 0 || ticks <= 0 || !std::getline(stat, line)) return std::nullopt;
    const size_t name = line.rfind(')');
    if (name == std::string::npos) return std::nullopt;
    std::istringstream fields(line.substr(name + 1));
    std::string skipped;
    for (int i = 0; i < 19; ++i) fields >> skipped;
    unsigned long long started = 0;
    if (!(fields >> started)) return std::nullopt;
    return boot + static_cast<std::int64_t>(started / static_cast<unsigned long long>(ticks));
}

}  // namespace vosk
