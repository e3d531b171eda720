/*
 * Runs the import of a field record. The user picks a record file, then an output folder; the
 * file's bytes are read and ImportFieldRecord is run with options naming that folder and the
 * file's base name. If the first run reports TargetExists, its problems are asked as one yes/no
 * question, and a yes runs the import again with replace set. A failed import, or a successful one
 * that has warnings, is shown in the report dialog, and only a successful import returns its site
 * file path.
 */
#include "app/field_import_command.h"

#include <QFileInfo>
#include <filesystem>
#include <optional>

#include "app/file_dialogs.h"
#include "app/fs_path.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "site/field_import.h"
#include "ui/section/field_import_dlg.h"

namespace vosk {
namespace {

// This is a pipe-form filter; the Qt dialogs turn it into their own form through QtFileFilter.
const QString kFieldFilter =
    QStringLiteral("野帳データ (*.csv;*.json;*.txt)|*.csv;*.json;*.txt|すべてのファイル (*.*)|*.*||");

}  // namespace

std::optional<QString> RunFieldImport(FileDialogs& dialogs, const SettingsStore& settings, QWidget* parent) {
    // The last folder is stored as CP932 bytes, so it is converted to UTF-8 before it becomes the
    // dialog's start folder.
    const QString startFolder = QString::fromStdString(Cp932ToUtf8(ReadLastFolderFile(settings).folder));
    const std::optional<QString> file = dialogs.OpenPath(kFieldFilter, QStringLiteral("csv"), startFolder);
    if (!file) return std::nullopt;
    const QFileInfo info(*file);
    const std::optional<QString> folder =
        dialogs.FolderPath(QStringLiteral("データシートと地点ファイルを書くフォルダ"), info.absolutePath());
    if (!folder) return std::nullopt;
    const std::optional<std::string> bytes = ReadFileBytes(FsPath(*file));
    if (!bytes) {
        ShowMessage(message::kFileNotFound, file->toStdString());
        return std::nullopt;
    }

    // `replace` starts false, so files already in the folder are only overwritten after the
    // question below is answered Yes.
    FieldImportOptions options{folder->toStdString(), info.completeBaseName().toStdString(), false};
    FieldImportResult r = ImportFieldRecord(*bytes, options, settings.sheet);
    if (r.kind == FieldImportResult::TargetExists) {
        std::string question;
        for (const std::string& p : r.problems) question += p + "\n";
        // Each problem goes on its own line, followed by the question; any answer other than Yes
        // abandons the import.
        if (ShowMessage(question + "置き換えますか？", MessageButtons::YesNo) != MessageAnswer::Yes) return std::nullopt;
        options.replace = true;
        r = ImportFieldRecord(*bytes, options, settings.sheet);
    }
    if (r.kind != FieldImportResult::Imported || !r.warnings.empty()) {
        // On success only the warnings are listed, and the problems are passed as an empty list.
        CFieldImportDlg report(r.kind == FieldImportResult::Imported ? std::vector<std::string>() : r.problems,
                               r.warnings, parent);
        report.exec();
        if (r.kind != FieldImportResult::Imported) return std::nullopt;
    }

    return QString::fromStdString(r.siteFile);
}

}  // namespace vosk
