#include "app/field_import_command.h"

#include <QFileInfo>
#include <filesystem>
#include <optional>

#include "app/file_dialogs.h"
#include "app/vosk_doc.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "site/field_import.h"
#include "ui/section/field_import_dlg.h"
#include "ui/section/site_section_dlg.h"

namespace vosk {
namespace {

const QString kFieldFilter =
    QStringLiteral("野帳データ (*.csv;*.json;*.txt)|*.csv;*.json;*.txt|すべてのファイル (*.*)|*.*||");

std::filesystem::path FsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

bool RunFieldImport(CVoskDoc& doc, FileDialogs& dialogs, const SettingsStore& settings, QWidget* parent,
                    RecentSites* recent) {
    const QString startFolder = QString::fromStdString(Cp932ToUtf8(ReadLastFolderFile(settings).folder));
    const std::optional<QString> file = dialogs.OpenPath(kFieldFilter, QStringLiteral("csv"), startFolder);
    if (!file) return false;
    const QFileInfo info(*file);
    const std::optional<QString> folder =
        dialogs.FolderPath(QStringLiteral("データシートと地点ファイルを書くフォルダ"), info.absolutePath());
    if (!folder) return false;
    const std::optional<std::string> bytes = ReadFileBytes(FsPath(*file));
    if (!bytes) {
        ShowMessage(message::kFileNotFound, file->toStdString());
        return false;
    }

    FieldImportOptions options{folder->toStdString(), info.completeBaseName().toStdString(), false};
    FieldImportResult r = ImportFieldRecord(*bytes, options, settings.sheet);
    if (r.kind == FieldImportResult::TargetExists) {
        std::string question;
        for (const std::string& p : r.problems) question += p + "\n";
        if (ShowMessage(question + "置き換えますか？", MessageButtons::YesNo) != MessageAnswer::Yes) return false;
        options.replace = true;
        r = ImportFieldRecord(*bytes, options, settings.sheet);
    }
    if (r.kind != FieldImportResult::Imported || !r.warnings.empty()) {
        CFieldImportDlg report(r.kind == FieldImportResult::Imported ? std::vector<std::string>() : r.problems,
                               r.warnings, parent);
        report.exec();
        if (r.kind != FieldImportResult::Imported) return false;
    }

    doc.OpenDocumentFile(QString::fromStdString(r.written.front()));
    CSiteSectionDlg dialog(settings, parent, recent);
    dialog.OpenSite(QString::fromStdString(r.siteFile));
    dialog.exec();
    return true;
}

}  // namespace vosk
