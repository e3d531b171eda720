#pragma once
// ファイル → 野帳データの取り込み...: a field record (the field app's CSV or
// JSON, or a plain table of many points) chosen, then the folder for its
// sheets; the import as vosk-sheet import-field makes it, asking before
// files already in the folder are replaced. Problems and warnings are
// listed; a site that was made opens in the site dialog, with its first
// point's sheet in the window.

class QWidget;

namespace vosk {

class CVoskDoc;
class FileDialogs;
class RecentSites;
struct SettingsStore;

// Returns true when the site was made.
bool RunFieldImport(CVoskDoc& doc, FileDialogs& dialogs, const SettingsStore& settings, QWidget* parent,
                    RecentSites* recent);

}  // namespace vosk
