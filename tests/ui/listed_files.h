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
#ifdef _WIN32
#include <windows.h>
#endif

namespace vosk::test {

// What the list shows of every file and folder made by MakeListedFiles.
inline const QString kListedDate = QStringLiteral("2024/05/20 9:41");
inline const QString kListedSize = QStringLiteral("584 バイト");

// Sets a folder's last change. The C++ library's last_write_time cannot on
// Windows (it opens the folder as a file), so there the handle is opened as
// a folder is.
inline bool SetFolderTime(const QString& folder, const QDateTime& when) {
#ifdef _WIN32
    HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(folder).utf16()),
                                FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    // 100 ns steps since 1601-01-01.
    const ULONGLONG ticks = (when.toSecsSinceEpoch() + 11644473600LL) * 10000000ULL;
    const FILETIME time{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    const bool set = SetFileTime(handle, nullptr, nullptr, &time);
    CloseHandle(handle);
    return set;
#else
    std::error_code ec;
    std::filesystem::last_write_time(
        std::filesystem::path(folder.toStdU16String()),
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(when.toSecsSinceEpoch())), ec);
    return !ec;
#endif
}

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
    return SetFolderTime(folder + "/known", when);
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
