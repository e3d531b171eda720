#include "platform/system_info.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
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

}  // namespace vosk
