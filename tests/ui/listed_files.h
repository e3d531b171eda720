#pragma once
// Files of a known size and time in a folder of their own, and how a file
// dialog shows them: sizes and dates in Japanese, and whole.

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTest>
#include <QTreeView>
#include <chrono>
#include <filesystem>

namespace vosk::test {

// What the list shows of every file and folder made by MakeListedFiles.
inline const QString kListedDate = QStringLiteral("2024/05/20 9:41");
inline const QString kListedSize = QStringLiteral("584 バイト");

// known.vkr, known.vks and known.pdf of 584 bytes and the folder "known"
// in `folder`, all last changed at 2024/05/20 9:41.
inline bool MakeListedFiles(const QString& folder) {
    const QDateTime when(QDate(2024, 5, 20), QTime(9, 41));
    if (!QDir().mkpath(folder + "/known")) return false;
    for (const char* suffix : {"vkr", "vks", "pdf"}) {
        QFile file(folder + "/known." + suffix);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(584, 'x')) != 584 || !file.flush() ||
            !file.setFileTime(when, QFileDevice::FileModificationTime))
            return false;
    }
    std::error_code ec;
    std::filesystem::last_write_time(
        std::filesystem::path((folder + "/known").toStdU16String()),
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when.toSecsSinceEpoch())), ec);
    return !ec;
}

// The dialog shows `name` of `folder` in its list of details with the
// Japanese date, and a file's size in Japanese in a column wide enough for
// it; `folder` is opened first, as the user would.
inline void ExpectListedInJapanese(QFileDialog* dialog, const QString& folder, const QString& name) {
    QVERIFY(dialog);
    dialog->setDirectory(folder);
    auto* files = dialog->findChild<QFileSystemModel*>();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    QVERIFY(files && view);
    QVERIFY2(view->isVisible(), "the list shows no sizes or dates");
    const QString path = QDir(folder).filePath(name);
    auto shown = [&](int column) {
        QModelIndex at = files->index(path, column);
        return dialog->proxyModel() ? dialog->proxyModel()->mapFromSource(at) : at;
    };
    QTRY_VERIFY(shown(0).isValid());
    QTRY_COMPARE(shown(3).data().toString(), kListedDate);
    if (files->isDir(files->index(path))) return;
    QCOMPARE(shown(1).data().toString(), kListedSize);
    QTRY_VERIFY2(view->columnWidth(1) >= view->sizeHintForIndex(shown(1)).width(),
                 qPrintable(QString("size column %1 px for %2 px").arg(view->columnWidth(1)).arg(
                     view->sizeHintForIndex(shown(1)).width())));
}

}  // namespace vosk::test
