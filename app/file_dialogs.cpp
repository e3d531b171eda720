/*
 * Implements FileDialogs with Qt dialogs. Commands pass filters in the form "name|pattern|...||";
 * QtFileFilter rewrites them into Qt's "name (patterns);;..." form, and every dialog hides the
 * filter details so that only the names show. OpenPath and SavePath build a dialog through the
 * static Make functions, run it modally, and return the first selected file, or nothing on cancel.
 * FolderPath uses the shared folder dialog helper instead.
 */
#include "app/file_dialogs.h"

#include <QFileDialog>

#include "ui/widgets/file_dialog.h"

namespace vosk {
namespace {

// The program's file dialog (Japanese sizes and dates, whole), with each
// filter by its name alone: the names already say the extension, "(*.vkr)"
// after them only repeats it.
std::unique_ptr<QFileDialog> AsDocumentDialog(std::unique_ptr<QFileDialog> dialog) {
    // With HideNameFilterDetails the patterns still restrict the listed files, and only the text
    // before them is displayed.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    return dialog;
}

}  // namespace

// For example, "Sheet|*.vkr|All|*.*||" splits into Sheet, *.vkr, All, *.* and two empty parts. The
// loop takes the pairs at 0 and 2, stops at the empty name at 4, and returns "Sheet (*.vkr);;All
// (*)".
QString QtFileFilter(const QString& pipeFilter) {
    QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // `i + 1 < size` guarantees that each name has a pattern part, so a trailing name without one
    // is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty()) break;
        // Patterns separated by ';' become space-separated, and "*.*" becomes "*" so that files
        // without a dot in their name are also listed.
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

std::unique_ptr<QFileDialog> QtFileDialogs::MakeOpenDialog(const QString& filter, const QString& defaultSuffix,
                                                           const QString& startFolder) {
    auto dialog = AsDocumentDialog(MakeFileDialog(nullptr, QString(), startFolder, QtFileFilter(filter)));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(defaultSuffix);
    return dialog;
}

std::unique_ptr<QFileDialog> QtFileDialogs::MakeSaveDialog(const QString& filter, const QString& initialFile) {
    return AsDocumentDialog(MakeSaveFileDialog(nullptr, QString(), initialFile, QtFileFilter(filter)));
}

std::optional<QString> QtFileDialogs::OpenPath(const QString& filter, const QString& defaultSuffix,
                                               const QString& startFolder) {
    auto dialog = MakeOpenDialog(filter, defaultSuffix, startFolder);
    // A cancelled dialog, or an accepted one with nothing selected, gives nothing.
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().first();
}

std::optional<QString> QtFileDialogs::SavePath(const QString& filter, const QString& initialFile) {
    auto dialog = MakeSaveDialog(filter, initialFile);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().first();
}

std::optional<QString> QtFileDialogs::FolderPath(const QString& caption, const QString& startFolder) {
    // A new folder's name is taken too: the field import makes it.
    auto dialog = MakeFolderDialog(nullptr, caption, startFolder);
    // RunFileDialog returns the chosen paths; an empty list is treated as a cancel.
    const QStringList chosen = RunFileDialog(*dialog);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first();
}

}  // namespace vosk
