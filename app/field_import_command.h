#pragma once
// ファイル → 野帳データの取り込み...: a field record (the field app's CSV or
// JSON, or a plain table of many points) chosen, then the folder for its
// sheets; the import as vosk-sheet import-field makes it, asking before
// files already in the folder are replaced. Problems and warnings are
// listed; the window opens the site that was made.

#include <QString>
#include <optional>

class QWidget;

namespace vosk {

class FileDialogs;
struct SettingsStore;

// The site file made, or nothing.
std::optional<QString> RunFieldImport(FileDialogs& dialogs, const SettingsStore& settings, QWidget* parent);

}  // namespace vosk
