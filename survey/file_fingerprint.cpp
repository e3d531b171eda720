#include "survey/file_fingerprint.h"

#include <optional>
#include <string>
#include <system_error>

#include "platform/file_io.h"

namespace vosk {
namespace {

// FNV-1a: enough to tell a changed sheet from the one read, not a guard against forgery.
std::uint64_t HashOf(std::string_view bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

FileFingerprint FingerprintOf(const std::filesystem::path& file) {
    FileFingerprint print;
    std::error_code ec;
    // The time first: a write after it makes the next look read the bytes again.
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return print;
    std::optional<std::string> bytes = ReadFileBytes(file);
    if (!bytes) return print;
    print.exists = true;
    print.time = time;
    print.size = bytes->size();
    print.hash = HashOf(*bytes);
    return print;
}

FileFingerprint FingerprintOfWritten(const std::filesystem::path& file, std::string_view bytes) {
    FileFingerprint print;
    std::error_code ec;
    print.time = std::filesystem::last_write_time(file, ec);
    print.exists = !ec;
    print.size = bytes.size();
    print.hash = HashOf(bytes);
    return print;
}

bool ChangedSince(const FileFingerprint& then, const std::filesystem::path& file) {
    std::error_code ec;
    // Only a file has bytes to lose (a folder in its place fails the write itself).
    const bool exists = std::filesystem::is_regular_file(file, ec);
    if (!exists) return false;
    if (!then.exists) return true;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return true;
    if (size != then.size) return true;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (!ec && time == then.time) return false;
    std::optional<std::string> bytes = ReadFileBytes(file);
    return !bytes || bytes->size() != then.size || HashOf(*bytes) != then.hash;
}

}  // namespace vosk
