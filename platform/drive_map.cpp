/*
 * Maps Windows-style drive paths onto folders under a drives folder, and converts paths to and
 * from UTF-8. It also finds the program's data folder and guide from environment variables, from
 * the executable's location, or from build-time source folders. On Windows the conversions use the
 * wide-character Win32 calls. Elsewhere path bytes pass through unchanged, and the Windows and
 * current directories are fixed texts. MapWindowsPath resolves each component with FindEntry,
 * which tries the exact name, then a match ignoring case, then the name as written, so a path to a
 * file not yet made still maps.
 */
#include "platform/drive_map.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include "platform/cp932.h"
#endif

namespace vosk {
namespace fs = std::filesystem;

namespace {

// An environment variable as a path; empty when it is not set.
fs::path EnvPath(const char* name) {
#ifdef _WIN32
    // Each byte is widened to one wchar_t, which gives the right name for ASCII variable names.
    const std::wstring wideName(name, name + std::char_traits<char>::length(name));
    const wchar_t* v = _wgetenv(wideName.c_str());
#else
    const char* v = std::getenv(name);
#endif
    return v ? fs::path(v) : fs::path();
}

// The entry of `folder` named `name`: the exact name when it exists, else
// the first entry that matches without regard to case, else `name` as written.
fs::path FindEntry(const fs::path& folder, std::string_view name) {
    const fs::path exact = folder / PathFromUtf8(name);
    std::error_code ec;
    if (fs::exists(exact, ec)) return exact;
    // An unreadable or missing folder sets ec and ends the loop, giving the exact path.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualIgnoringCase(PathToUtf8(it->path().filename()), name)) return it->path();
    }
    return exact;
}

// The path of the running program; empty when the system does not say.
fs::path ExecutablePath() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        // n equal to the buffer size means the path may have been cut, so the buffer doubles and
        // the call repeats; 0 is failure.
        DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return fs::path(buffer.substr(0, n));
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code ec;
    // On failure read_symlink with an error code yields an empty path.
    return fs::read_symlink("/proc/self/exe", ec);
#endif
}

#ifdef _WIN32
// A folder the system names, as CP932 text; `fallback` when CP932 cannot hold it.
std::string SystemFolderText(std::wstring_view folder, const char* fallback) {
    if (folder.empty()) return fallback;
    return Utf8ToCp932(PathToUtf8(fs::path(folder))).value_or(fallback);
}
#endif

}  // namespace

#ifdef _WIN32

fs::path PathFromUtf8(std::string_view utf8) {
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    // The first call measures the wide length and the second converts into a buffer of that size.
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
    return fs::path(std::move(wide));
}

std::string PathToUtf8(const fs::path& path) {
    const std::wstring& wide = path.native();
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

std::string WindowsDirectory() {
    wchar_t buffer[MAX_PATH + 1];
    // A result above MAX_PATH is the size the system needs; it gives an empty view and so the
    // fallback.
    UINT n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    return SystemFolderText(n <= MAX_PATH ? std::wstring_view(buffer, n) : std::wstring_view(), "C:\\WINDOWS");
}

std::string CurrentDirectory() {
    // The first call returns the size including the terminator, and the second returns the
    // characters written without it. The resize drops the terminator, and a 0 or too-large count
    // empties the buffer and so gives the fallback.
    std::wstring buffer(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD n = buffer.empty() ? 0 : GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
    buffer.resize(n < buffer.size() ? n : 0);
    return SystemFolderText(buffer, "C:\\");
}

#else

fs::path PathFromUtf8(std::string_view utf8) { return fs::path(std::string(utf8)); }

std::string PathToUtf8(const fs::path& path) { return path.string(); }

std::string WindowsDirectory() { return "C:\\WINDOWS"; }

std::string CurrentDirectory() { return "C:\\"; }

#endif

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes must match first; each byte is then compared after std::tolower.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

fs::path DrivesFolder() {
    // VOSK_DRIVES wins, then XDG_DATA_HOME; HOME is used even when unset, which gives a relative
    // path.
    if (fs::path d = EnvPath("VOSK_DRIVES"); !d.empty()) return d;
    if (fs::path x = EnvPath("XDG_DATA_HOME"); !x.empty()) return x / "vosk" / "drives";
    return EnvPath("HOME") / ".local" / "share" / "vosk" / "drives";
}

fs::path MapWindowsPath(std::string_view windowsPath) {
    // A drive letter and a colon are required; "\\server\share" and "C" give an empty path.
    if (windowsPath.size() < 2 || windowsPath[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(windowsPath[0])))
        return {};
#ifdef _WIN32
    // On Windows, unless the tests redirect drives, the text is the real path.
    if (EnvPath("VOSK_DRIVES").empty()) return PathFromUtf8(windowsPath);
#endif
    // The drive folder is named by the upper-case letter, and FindEntry also accepts its
    // lower-case form.
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(windowsPath[0])));
    fs::path result = FindEntry(DrivesFolder(), std::string(1, drive));
    std::string_view rest = windowsPath.substr(2);
    int depth = 0;  // ".." never leaves the drive, as on Windows
    while (!rest.empty()) {
        size_t sep = rest.find_first_of("\\/");
        std::string_view part = rest.substr(0, sep);
        // For example, "C:\..\a" gives drives/C/a and "C:\a\..\b" gives drives/C/b.
        if (part == "..") {
            if (depth > 0) {
                result = result.parent_path();
                --depth;
            }
        } else if (!part.empty() && part != ".") {
            result = FindEntry(result, part);
            ++depth;
        }
        if (sep == std::string_view::npos) break;
        rest.remove_prefix(sep + 1);
    }
    return result;
}

namespace {

// share/vosk of the install the program runs from; empty when it runs from
// a build folder.
fs::path InstalledDataFolder() {
    std::error_code ec;
    if (fs::path exe = ExecutablePath(); !exe.empty()) {
        // An executable in bin/ finds its data in ../share/vosk, taken only when Sys.ndx is there.
        fs::path installed = exe.parent_path().parent_path() / "share" / "vosk";
        if (fs::exists(installed / "Sys.ndx", ec)) return installed;
    }
    return {};
}

}  // namespace

fs::path BundledDataFolder() {
    if (fs::path d = EnvPath("VOSK_DATA_DIR"); !d.empty()) return d;
    if (fs::path installed = InstalledDataFolder(); !installed.empty()) return installed;
    // VOSK_SOURCE_DATA_DIR is a macro that must be defined when this file is compiled.
    return PathFromUtf8(VOSK_SOURCE_DATA_DIR);
}

fs::path UserGuideFile() {
    // Of the three guide folders, only VOSK_GUIDE_DIR is taken without checking that anything
    // exists there.
    if (fs::path d = EnvPath("VOSK_GUIDE_DIR"); !d.empty()) return d / "index.html";
    if (fs::path installed = InstalledDataFolder(); !installed.empty()) return installed / "guide" / "index.html";
    return PathFromUtf8(VOSK_SOURCE_GUIDE_DIR) / "index.html";
}

}  // namespace vosk
