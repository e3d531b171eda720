#pragma once
// Driving the window as a user does, for the window tests: the program
// started on a file, the file dialogs answered from a list, a heading field
// typed through the heading dialog, and what a file holds afterwards.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/command_table.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/vosk_app.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "survey/data_sheet.h"
#include "survey/survey_data.h"
#include "tests/ui/modal_closer.h"
#include "ui/entry/heading_dlg.h"
#include "ui/widgets/dialog_support.h"

namespace vosk::test {

// The bytes of a file, "<missing>" when it cannot be read.
inline std::string Bytes(const QString& path) {
    return ReadFileBytes(std::filesystem::path(path.toStdU16String())).value_or("<missing>");
}

// The survey name (UTF-8) of the data sheet `file` as it is on disk.
inline std::string SurveyNameIn(const QString& file) {
    auto survey = std::make_unique<SurveyData>();
    ReadDataSheet(*survey, Bytes(file), ReadPath::Framework);
    return Cp932ToUtf8(survey->heading[heading::kSurveyName1]);
}

// Starts the window as the program does, on `file` or on nothing.
inline bool Start(CVoskApp& app, const QString& file = QString()) {
    int exitCode = 0;
    return app.InitInstance(file.isEmpty() ? QStringList{"vosk"} : QStringList{"vosk", file}, exitCode);
}

// The document's file dialogs answered from a list, as the user would pick:
// nothing (cancelled) once it runs out. `asked` counts the dialogs shown.
class PickedFiles : public FileDialogs {
public:
    std::optional<QString> OpenPath(const QString&, const QString&, const QString&) override { return Next(); }
    std::optional<QString> SavePath(const QString&, const QString&) override { return Next(); }
    std::optional<QString> FolderPath(const QString&, const QString&) override { return Next(); }
    QStringList answers;
    int asked = 0;

private:
    std::optional<QString> Next() {
        ++asked;
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }
};

// Types `text` into heading field `field` through the heading dialog.
inline void TypeHeading(CMainFrame& frame, int field, const QString& text) {
    bool driven = false;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<CHeadingDlg*>(QApplication::activeModalWidget());
        ModalCloser closer{d};
        QVERIFY(d);
        auto* edit = d->findChild<QLineEdit*>(HeadingFieldName(field));
        QVERIFY(edit);
        edit->setText(text);
        d->accept();
        driven = true;
    });
    frame.Action(command::kHeading)->trigger();
    QVERIFY(driven);
}

}  // namespace vosk::test
