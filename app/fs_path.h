#pragma once
// A path the window holds as a QString, as the core's file functions take
// it: from UTF-16, so a Japanese file name is right on every system.

#include <QString>
#include <filesystem>

namespace vosk {

inline std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace vosk
