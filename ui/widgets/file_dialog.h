#pragma once
// Every file dialog of the program is made here, the document's and the
// section tab's alike: Qt's own dialog (the desktop's, GTK's on GNOME, would
// speak the desktop's language), the list in details, sizes and modification
// times written in Japanese whatever the desktop's language ("584 バイト",
// "2024/05/20 9:41"), and the size, type and date columns as wide as what
// they show, so that no size is cut short.

#include <QString>
#include <QStringList>
#include <memory>

class QFileDialog;
class QWidget;

namespace vosk {

// A dialog listing the files of `filter` (Qt's form: "名前 (*.vks);;すべての
// ファイル (*)") from `start`, a folder or a file to name in its folder.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title, const QString& start,
                                            const QString& filter);

// A save dialog over MakeFileDialog: a name typed without a suffix takes
// the one of the type chosen ("DXF (*.dxf)" makes name.dxf), as a Windows
// save dialog adds it, and the question whether to replace a file asks
// about that name. A name ending in a dot keeps none.
std::unique_ptr<QFileDialog> MakeSaveFileDialog(QWidget* parent, const QString& title, const QString& start,
                                                const QString& filter);

// A folder chooser that also takes the name of a folder not made yet, inside
// one that exists: whoever asked makes it. A name whose parent is not there
// is still refused.
std::unique_ptr<QFileDialog> MakeFolderDialog(QWidget* parent, const QString& title, const QString& start);

// Runs `dialog`: the paths chosen, none when it was cancelled.
QStringList RunFileDialog(QFileDialog& dialog);

}  // namespace vosk
