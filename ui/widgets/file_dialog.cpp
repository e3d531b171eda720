#include "ui/widgets/file_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
#include <algorithm>

namespace vosk {
namespace {

constexpr int kSizeColumn = 1, kTypeColumn = 2, kModifiedColumn = 3;

// The file list's sizes and modification times in Japanese: the file model
// writes them as the desktop's locale does, in English on an English desktop.
class JapaneseSizesAndDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (files && role == Qt::DisplayRole) {
            static const QLocale japanese(QLocale::Japanese, QLocale::Japan);
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn && !files->isDir(source))
                return japanese.formattedDataSize(files->size(source));
            if (index.column() == kModifiedColumn)
                return japanese.toString(files->lastModified(source), QLocale::ShortFormat);
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Directory mode refuses a name that is not there yet ("ディレクトリが見つかりません")
// and greys its button for it; this one takes it when its parent folder is
// there.
class NewFolderDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // After the widgets are made: the button stays usable for a new name,
    // whenever Qt greys it.
    void KeepButtonForNewNames() {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* box = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        button_ = box ? box->button(QDialogButtonBox::Open) : nullptr;
        if (!edit || !button_) return;
        button_->installEventFilter(this);
        // Connected after Qt's own, so it runs after Qt has judged the name.
        connect(edit, &QLineEdit::textChanged, this, [this] { EnableForNewName(); });
    }

    void accept() override {
        const QString folder = TypedNewFolder();
        if (folder.isEmpty()) return QFileDialog::accept();
        // What selectedFiles() then gives: the typed name, not a row the
        // list may still hold selected.
        selectFile(folder);
        QDialog::accept();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::EnabledChange) EnableForNewName();
        return QFileDialog::eventFilter(watched, event);
    }

private:
    // The typed name as a path when it names no file or folder yet and its
    // parent folder is there; empty otherwise.
    QString TypedNewFolder() const {
        auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit ? edit->text().trimmed() : QString();
        if (typed.isEmpty() || typed.contains(QLatin1Char('"'))) return {};
        const QFileInfo folder(directory().absoluteFilePath(typed));
        if (folder.exists() || !QFileInfo(folder.absolutePath()).isDir()) return {};
        return QDir::cleanPath(folder.absoluteFilePath());
    }

    void EnableForNewName() {
        if (button_ && !button_->isEnabled() && !TypedNewFolder().isEmpty()) button_->setEnabled(true);
    }

    QPushButton* button_ = nullptr;
};

// The first suffix a filter entry lists ("DXF (*.dxf)" gives "dxf"); none
// for every file ("*").
QString SuffixOfFilter(const QString& filter) {
    static const QRegularExpression firstSuffix(QStringLiteral("\\*\\.([^ ;)*]+)"));
    return firstSuffix.match(filter).captured(1);
}

// Takes the suffix of the type chosen when the name is accepted, however the
// type was chosen: the dialog then names that file, and asks about it.
class SaveDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        setDefaultSuffix(SuffixOfFilter(ChosenFilter()));
        QFileDialog::accept();
    }

private:
    // The whole entry of the type chosen: with its details hidden, the
    // dialog names it by its name alone ("PDF", no pattern).
    QString ChosenFilter() const {
        auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        const QStringList filters = nameFilters();
        const int chosen = types ? types->currentIndex() : -1;
        return chosen >= 0 && chosen < filters.size() ? filters[chosen] : selectedNameFilter();
    }
};

void Prepare(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setProxyModel(new JapaneseSizesAndDates(&dialog));
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        for (int column : {kSizeColumn, kTypeColumn, kModifiedColumn})
            list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        // Wide enough for name, size, type and date side by side.
        dialog.resize(std::max(dialog.width(), 800), dialog.height());
    }
}


}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& start,
                                            const QString& filter) {
    auto dialog = std::make_unique<QFileDialog>(parent, title, start, filter);
    Prepare(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* parent, const QString& title, const QString& start,
                                                const QString& filter) {
    auto dialog = std::make_unique<SaveDialog>(parent, title, start, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    Prepare(*dialog);
    return dialog;
}

std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title, const QString& start) {
    auto dialog = std::make_unique<NewFolderDialog>(parent, title, start);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    Prepare(*dialog);
    dialog->KeepButtonForNewNames();
    return dialog;
}

QStringList RunFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

}  // namespace vosk
