#pragma once
// What a file held when it was read or last saved: its size, its time and a
// hash of its bytes. Save compares it with the file on disk and never
// replaces a file that changed since without asking; a file only touched
// (a new time, the same bytes) has not changed.

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace vosk {

struct FileFingerprint {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time{};
    std::uint64_t hash = 0;
};

// The file as it is on disk now; a missing or unreadable file does not exist.
FileFingerprint FingerprintOf(const std::filesystem::path& file);

// The file just written with `bytes`: their size and hash, its time on disk.
FileFingerprint FingerprintOfWritten(const std::filesystem::path& file, std::string_view bytes);

// Whether `file` now holds other bytes than it did when `then` was taken. A
// file of the same size and time is taken as unchanged unread; otherwise its
// bytes decide. A file that is gone (or is no regular file) has nothing left
// to lose: no change. A file made since (none when `then` was taken) is one.
bool ChangedSince(const FileFingerprint& then, const std::filesystem::path& file);

}  // namespace vosk
