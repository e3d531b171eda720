#include "survey/recovery_copy.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <system_error>

#include "platform/file_io.h"
#include "platform/system_info.h"
#include "survey/data_sheet.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSheetSuffix = ".vkr";
constexpr std::string_view kPathSuffix = ".path";

// A copy another window still keeps: the process its session is named after
// runs, and started before the copy was last written (a later process that
// got the id of a crashed run wrote nothing of it).
bool KeptByARunningWindow(const std::string& session, fs::file_time_type written) {
    unsigned long process = 0;
    const auto [end, error] = std::from_chars(session.data(), session.data() + session.size(), process);
    if (error != std::errc() || end == session.data() || *end != '-' || process == CurrentProcessId()) return false;
    if (ProcessStateOf(process) != ProcessState::Running) return false;
    const std::optional<std::int64_t> started = ProcessStartTime(process);
    const auto writtenAt = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::file_clock::to_sys(written).time_since_epoch());
    return started && *started <= writtenAt.count() + kStartTimeSlackSeconds;
}

}  // namespace

RecoveryStore::RecoveryStore(fs::path folder, std::string session)
    : folder_(std::move(folder)), session_(std::move(session)) {}

fs::path RecoveryStore::SheetPath() const { return folder_ / (session_ + std::string(kSheetSuffix)); }
fs::path RecoveryStore::PathFile() const { return folder_ / (session_ + std::string(kPathSuffix)); }

bool RecoveryStore::Write(const SurveyData& survey, std::string_view digitsNd, std::string_view originalPath) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    // The path changes seldom: it is written again only when it does, or
    // when it is gone (a copy taken over or discarded by another window).
    std::error_code missing;
    if (pathWritten_ != originalPath || !fs::exists(PathFile(), missing)) {
        if (!WriteFileAtomically(PathFile(), originalPath)) return false;
        pathWritten_ = std::string(originalPath);
    }
    return WriteFileAtomically(SheetPath(), FormatDataSheet(survey, digitsNd));
}

void RecoveryStore::Discard() {
    std::error_code ec;
    fs::remove(SheetPath(), ec);
    fs::remove(PathFile(), ec);
    pathWritten_.reset();
}

void RecoveryStore::StartSession(std::string session) {
    session_ = std::move(session);
    pathWritten_.reset();
}

std::vector<RecoveryCopy> RecoveryStore::Others() const {
    std::vector<RecoveryCopy> copies;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& sheet = it->path();
        if (sheet.extension() != kSheetSuffix || sheet.stem() == session_) continue;
        std::error_code typeError;
        if (!fs::is_regular_file(sheet, typeError)) continue;
        RecoveryCopy copy{sheet, {}, fs::last_write_time(sheet, typeError)};
        // Another window's unsaved work is its own to keep, not this one's to offer.
        if (KeptByARunningWindow(sheet.stem().string(), copy.time)) continue;
        fs::path pathFile = sheet;
        pathFile.replace_extension(kPathSuffix);
        if (auto bytes = ReadFileBytes(pathFile)) copy.originalPath = *bytes;
        copies.push_back(std::move(copy));
    }
    std::sort(copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.time > b.time; });
    return copies;
}

void RecoveryStore::Remove(const RecoveryCopy& copy) {
    std::error_code ec;
    fs::remove(copy.sheet, ec);
    fs::path pathFile = copy.sheet;
    pathFile.replace_extension(kPathSuffix);
    fs::remove(pathFile, ec);
}

}  // namespace vosk
