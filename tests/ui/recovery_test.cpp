// Recovery copies: typed work survives a closed window and a killed
// process, and comes back through the bar above the sheet.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/recovery_bar.h"
#include "app/vosk_app.h"
#include "app/file_dialogs.h"
#include "app/vosk_doc.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"
#include "tests/ui/recovery_folder.h"
#include "tests/ui/window_driving.h"
#include "ui/entry/blow_data_dlg.h"
#include "ui/entry/heading_dlg.h"
#include "ui/widgets/dialog_support.h"

namespace vosk {
namespace {

// Marks a run as a child process, and its value carries the path of the sheet the child opens.
// Tests meant for the parent skip when it is set. The child's own tests skip when it is not.
const char* const kChildEnv = "VOSK_RECOVERY_TEST_CHILD";

// Lists only file names ending in .vkr, and no folders. A recovery folder that EmptyRecoveryFolder
// has removed lists as empty, so counts start at zero in each parent case.
QStringList CopiesIn(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.vkr")}, QDir::Files);
}

using test::Bytes;
using test::PickedFiles;
using test::Start;
using test::TypeHeading;

}  // namespace

// This one class runs twice. As the parent, QTEST_MAIN runs every slot. As a child, the parent
// starts this same executable with one slot's name, and kChildEnv set.
class RecoveryTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Paths inside the temporary folder, which also holds the drives, data and config folders that
    // the parent names in initTestCase.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The folder is asked for afresh on each call, because it depends on the test mode and on
    // XDG_DATA_HOME, which are set in initTestCase.
    QString Folder() const { return CVoskApp::RecoveryFolder(); }

    // Written in binary mode, so the CR LF line ends reach the file unchanged. The heading line
    // "first" is what the undo test looks for after it steps back past Save.
    void WriteSheet(const QString& path) {
        std::ofstream(path.toStdString(), std::ios::binary) << "$$_VSKTARVO100\r\n$$Z\r\nfirst\r\n$$C\r\n3,10,10,3,\r\n";
    }

private slots:
    // The test folder must be chosen before anything asks for CVoskApp::RecoveryFolder. It is
    // chosen in the child too, so both processes on Windows resolve the same folder.
    void initTestCase() {
        test::UseTestRecoveryFolder();
        // A child run shares the parent's folders, given in its environment.
        if (!qEnvironmentVariableIsSet(kChildEnv)) {
            // In the child, dir_ is a different, unused temporary folder. Every path the child
            // needs comes from the variables it inherits from the parent.
            QVERIFY(dir_.isValid());
            qputenv("VOSK_DRIVES", Path("drives").toUtf8());
            qputenv("XDG_DATA_HOME", Path("data").toUtf8());
            qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        }
    }

    // Settings() is shared by every case, so it goes back to defaults first. Only the parent
    // empties the recovery folder. The child leaves the folder as the parent prepared it.
    void init() {
        Settings() = SettingsStore{};
        if (!qEnvironmentVariableIsSet(kChildEnv)) test::EmptyRecoveryFolder();
    }

    // One sheet goes through its life. Typing adds an asterisk to the title and makes one copy. A
    // cancelled dialog leaves the copy list as it was. Save writes bytes equal to the copy and
    // removes it. New after a change keeps that copy, and typing into the untitled survey adds a
    // second one.
    void everyChangeKeepsACopyThatSaveWritesAndRemoves() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        const QString file = Path("point.vkr");
        WriteSheet(file);
        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk", file}, exitCode));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(!frame.Recovery()->isVisible());
        QVERIFY(CopiesIn(Folder()).isEmpty());

        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("山田台地"));
        QCOMPARE(frame.windowTitle(), QString("point.vkr* - Vosk"));
        const QStringList copies = CopiesIn(Folder());
        QCOMPARE(copies.size(), 1);
        // The copy's bytes are taken before Save, so they can later be compared with what Save
        // writes.
        const std::string copy = Bytes(QDir(Folder()).filePath(copies[0]));
        // A cancelled dialog changes nothing and writes nothing new.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        frame.Action(command::kHeading)->trigger();
        QCOMPARE(CopiesIn(Folder()), copies);

        frame.Action(command::kSave)->trigger();
        // The copy held exactly what Save writes.
        QCOMPARE(Bytes(file), copy);
        QVERIFY(CopiesIn(Folder()).isEmpty());
        QCOMPARE(frame.windowTitle(), QString("point.vkr - Vosk"));

        // New after a change keeps the unsaved survey's copy.
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("二度目"));
        frame.Action(command::kNew)->trigger();
        QCOMPARE(CopiesIn(Folder()).size(), 1);
        QCOMPARE(frame.windowTitle(), QString("無題 - Vosk"));
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("新しい地点"));
        QCOMPARE(CopiesIn(Folder()).size(), 2);
    }

    // Every way of leaving a changed survey that asks nothing keeps its
    // copy: the next start offers it and 復元 brings the change back.
    void everyWayOutKeepsTheCopyForTheNextStart_data() {
        // Each way is a number that picks a case in the switch below. Ways 3 and 4 both end with
        // other.vkr open.
        QTest::addColumn<int>("way");
        QTest::newRow("ｱﾌﾟﾘｹｰｼｮﾝの終了") << 0;
        QTest::newRow("the window's close button") << 1;
        QTest::newRow("新規作成") << 2;
        QTest::newRow("開く another file") << 3;
        QTest::newRow("a recent file") << 4;
    }
    // Each way out leaves the file unchanged, with exactly one copy. A fresh start with no file
    // then offers that copy. Restoring it brings back both the heading and the path. Opening
    // another file afterwards keeps the restored work as the single copy.
    void everyWayOutKeepsTheCopyForTheNextStart() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        QFETCH(int, way);
        const QString file = Path("left.vkr"), other = Path("other.vkr");
        WriteSheet(file);
        WriteSheet(other);
        const std::string original = Bytes(file);
        {
            MessageRecorder messages;
            CVoskApp app(&messages);
            QVERIFY(Start(app, file));
            CMainFrame& frame = *app.MainFrame();
            // The picked-files object is set up so that 開く lands on other.vkr, as the path check
            // after the switch confirms.
            PickedFiles picked;
            picked.answers = {other};
            app.Document()->SetFileDialogs(&picked);
            // Puts other.vkr in the recent list, so the first action of that menu opens it in way
            // 4.
            frame.AddRecentFile(other);
            TypeHeading(frame, heading::kSurveyName1, QStringLiteral("閉じる前の入力"));
            switch (way) {
                case 0: frame.Action(command::kExit)->trigger(); break;
                case 1: {
                    // Sending a close event directly stands in for the window's close button. An
                    // accepted event means the window let itself close.
                    QCloseEvent close;
                    QApplication::sendEvent(&frame, &close);
                    QVERIFY(close.isAccepted());
                    break;
                }
                case 2: frame.Action(command::kNew)->trigger(); break;
                case 3: frame.Action(command::kOpen)->trigger(); break;
                case 4: frame.RecentFilesMenu()->actions().first()->trigger(); break;
            }
            if (way >= 3) QCOMPARE(app.Document()->PathName(), other);
            // No message of any kind was shown, so no way out asked the user to save.
            QVERIFY(messages.texts.empty());
        }
        // Nothing asked, nothing written to the file.
        QCOMPARE(Bytes(file), original);
        QCOMPARE(CopiesIn(Folder()).size(), 1);

        MessageRecorder messages;
        // This app is started after the first one has been destroyed when its scope closed, so
        // everything that first app did on teardown has already happened.
        CVoskApp next(&messages);
        QVERIFY(Start(next));
        RecoveryBar* bar = next.MainFrame()->Recovery();
        QVERIFY(bar->isVisible());
        // Only the part up to the opening bracket is checked. What follows it is not compared.
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: left.vkr (")));
        bar->RestoreButton()->click();
        // Headings are kept as CP932 bytes, so the expected text goes through the same conversion
        // and is dereferenced.
        QCOMPARE(next.Document()->Survey().heading[heading::kSurveyName1], *Utf8ToCp932("閉じる前の入力"));
        QCOMPARE(next.Document()->PathName(), file);

        // The restored copy is unsaved work; the sheet opened after it is not.
        QVERIFY(next.Document()->HasUnsavedChanges());
        QVERIFY(next.MainFrame()->windowTitle().startsWith(QStringLiteral("left.vkr*")));
        PickedFiles picked;
        picked.answers = {other};
        next.Document()->SetFileDialogs(&picked);
        next.MainFrame()->Action(command::kOpen)->trigger();
        QCOMPARE(next.Document()->PathName(), other);
        QVERIFY(!next.Document()->HasUnsavedChanges());
        QCOMPARE(next.MainFrame()->windowTitle(), QStringLiteral("other.vkr - Vosk"));
        QCOMPARE(CopiesIn(Folder()).size(), 1);  // the restored work kept as its copy
    }

    // Run as a child process by the next test: opens the file, types into
    // the heading and leaves through ｱﾌﾟﾘｹｰｼｮﾝの終了 from the event loop, as
    // the program's main does.
    void childTypesAndExits() {
        // The app is held in a unique_ptr so it can be destroyed on purpose before "exited" is
        // printed. The parent then knows teardown finished.
        if (!qEnvironmentVariableIsSet(kChildEnv)) QSKIP("run as a child process only");
        MessageRecorder quiet;
        auto app = std::make_unique<CVoskApp>(&quiet);
        QVERIFY(Start(*app, QString::fromLocal8Bit(qgetenv(kChildEnv))));
        TypeHeading(*app->MainFrame(), heading::kSurveyName1, QStringLiteral("終了前に打った地点名"));
        // Exit is queued, so it runs inside QApplication::exec. It then leaves the event loop the
        // same way the program's main does.
        QTimer::singleShot(0, [&] { app->MainFrame()->Action(command::kExit)->trigger(); });
        QCOMPARE(QApplication::exec(), 0);
        app.reset();
        // Flushed at once, so the line reaches the parent through the pipe before the process
        // ends.
        std::printf("exited\n");
        std::fflush(stdout);
    }

    // The same executable is started with the name of the child's slot, so QTest runs only that
    // slot. The environment marks the run as a child and carries the sheet's path.
    void aProcessEndedThroughExitLeavesACopy() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        const QString file = Path("exited.vkr");
        WriteSheet(file);
        QProcess child;
        // The environment is read after initTestCase's qputenv calls. The child therefore inherits
        // VOSK_DRIVES and both XDG folders, and shares the parent's recovery folder.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, file);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"childTypesAndExits"});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // A QTest run exits with 0 only when no check failed. A zero here also covers the child's
        // own QVERIFY and QCOMPARE calls.
        QCOMPARE(child.exitCode(), 0);
        QVERIFY(child.readAllStandardOutput().contains("exited"));

        MessageRecorder messages;
        CVoskApp app(&messages);
        QVERIFY(Start(app));
        app.MainFrame()->Recovery()->RestoreButton()->click();
        QCOMPARE(app.Document()->Survey().heading[heading::kSurveyName1], *Utf8ToCp932("終了前に打った地点名"));
        QCOMPARE(app.Document()->PathName(), file);
    }

    // Several copies: each is offered in turn, and a file that has one
    // offers it as soon as it is opened.
    void severalCopiesAreOfferedAndAnOpenedFileOffersItsOwn() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        const QString a = Path("a.vkr"), b = Path("b.vkr");
        WriteSheet(a);
        WriteSheet(b);
        {
            MessageRecorder messages;
            CVoskApp app(&messages);
            QVERIFY(Start(app, a));
            PickedFiles picked;
            picked.answers = {b};
            app.Document()->SetFileDialogs(&picked);
            TypeHeading(*app.MainFrame(), heading::kSurveyName1, QStringLiteral("A の変更"));
            app.MainFrame()->Action(command::kOpen)->trigger();
            TypeHeading(*app.MainFrame(), heading::kSurveyName1, QStringLiteral("B の変更"));
        }
        QCOMPARE(CopiesIn(Folder()).size(), 2);

        MessageRecorder messages;
        CVoskApp app(&messages);
        // Started on a.vkr: its own copy comes first.
        QVERIFY(Start(app, a));
        RecoveryBar* bar = app.MainFrame()->Recovery();
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: a.vkr (")));
        // The ending counts the copies that are not on show. With two copies in all, that number
        // is 1.
        QVERIFY(bar->Text()->text().endsWith(QStringLiteral(" ほか 1 件")));
        bar->RestoreButton()->click();
        QCOMPARE(app.Document()->Survey().heading[heading::kSurveyName1], *Utf8ToCp932("A の変更"));
        // The other one is still on offer; restoring it keeps A's as a copy.
        QVERIFY(bar->isVisible());
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: b.vkr (")));
        // Restoring B over the restored A keeps A's unsaved work as a copy again. That is why
        // there are still two copies afterwards.
        bar->RestoreButton()->click();
        QCOMPARE(app.Document()->PathName(), b);
        QCOMPARE(CopiesIn(Folder()).size(), 2);

        // Opening a.vkr again offers the copy of its unsaved change at once.
        QVERIFY(!bar->isVisible());
        // Opening the file directly, without going through a start, brings up the bar for that
        // file's own copy.
        QVERIFY(app.Document()->OpenDocumentFile(a));
        QVERIFY(bar->isVisible());
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: a.vkr (")));
        bar->RestoreButton()->click();
        QCOMPARE(app.Document()->Survey().heading[heading::kSurveyName1], *Utf8ToCp932("A の変更"));
    }

    // The first undo goes back to the saved state and removes the copy. Redo brings it back. After
    // Save, an undo becomes new unsaved work with a copy of its own.
    void undoAndRedoTakeTheCopyAlong() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        const QString file = Path("steps.vkr");
        WriteSheet(file);
        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk", file}, exitCode));
        CMainFrame& frame = *app.MainFrame();
        // The lambda yields bytes only when there is exactly one copy. With no copy, or with
        // several, it returns an empty string, and every find on it fails.
        auto copy = [&] {
            const QStringList copies = CopiesIn(Folder());
            return copies.size() == 1 ? Bytes(QDir(Folder()).filePath(copies[0])) : std::string();
        };
        const std::string changed = *Utf8ToCp932("山田台地");
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("山田台地"));
        QVERIFY(copy().find(changed) != std::string::npos);
        // Back at the file as it is: no copy, no mark.
        frame.Action(command::kUndo)->trigger();
        QVERIFY(CopiesIn(Folder()).isEmpty());
        QCOMPARE(frame.windowTitle(), QString("steps.vkr - Vosk"));
        frame.Action(command::kRedo)->trigger();
        QVERIFY(copy().find(changed) != std::string::npos);
        QCOMPARE(frame.windowTitle(), QString("steps.vkr* - Vosk"));
        // After Save the step back is a change of its own, kept as a copy.
        frame.Action(command::kSave)->trigger();
        QVERIFY(CopiesIn(Folder()).isEmpty());
        frame.Action(command::kUndo)->trigger();
        // Stepping back past Save restores the heading the file was written with, so the copy
        // again holds WriteSheet's "first" line.
        QVERIFY(copy().find("\r\nfirst\r\n") != std::string::npos);
        QCOMPARE(frame.windowTitle(), QString("steps.vkr* - Vosk"));
    }

    // Run as a child process by the next test: opens the file, types into
    // the heading, says so and waits to be killed.
    void childTypesAndWaitsToBeKilled() {
        // The child prints "typed" only after the change is made, and flushes so the parent sees
        // it at once. qWait keeps the event loop running until the parent kills the process, well
        // within the 60 s.
        if (!qEnvironmentVariableIsSet(kChildEnv)) QSKIP("run as a child process only");
        MessageRecorder quiet;
        CVoskApp app(&quiet);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk", QString::fromLocal8Bit(qgetenv(kChildEnv))}, exitCode));
        TypeHeading(*app.MainFrame(), heading::kSurveyName1, QStringLiteral("打ったばかりの地点名"));
        std::printf("typed\n");
        std::fflush(stdout);
        QTest::qWait(60000);
    }

    // A killed process runs no teardown. Whatever copy survives was therefore written while
    // typing. A start with no file must offer it, restore it to killed.vkr with an asterisk, and
    // let Save write it out and remove the copy.
    void killedWindowLeavesACopyThatRestoresToTheOriginalFile() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        const QString file = Path("killed.vkr");
        WriteSheet(file);
        const std::string original = Bytes(file);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, file);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"childTypesAndWaitsToBeKilled"});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // Output can arrive in pieces, so it is gathered in said until "typed" shows up, for up to
        // 20 s.
        QTRY_VERIFY_WITH_TIMEOUT((said += child.readAllStandardOutput()).contains("typed"), 20000);
        child.kill();  // SIGKILL: nothing runs on the way out
        QVERIFY(child.waitForFinished());
        QCOMPARE(Bytes(file), original);

        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk"}, exitCode));
        CMainFrame& frame = *app.MainFrame();
        RecoveryBar* bar = frame.Recovery();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: killed.vkr (")));
        QCOMPARE(bar->RestoreButton()->text(), QString("復元"));
        QCOMPARE(bar->DiscardButton()->text(), QString("破棄"));
        bar->RestoreButton()->click();
        QVERIFY(!bar->isVisible());
        QCOMPARE(app.Document()->Survey().heading[heading::kSurveyName1], Utf8ToCp932("打ったばかりの地点名").value());
        QCOMPARE(app.Document()->PathName(), file);
        QCOMPARE(frame.windowTitle(), QString("killed.vkr* - Vosk"));

        frame.Action(command::kSave)->trigger();
        std::unique_ptr<SurveyData> saved = std::make_unique<SurveyData>();
        // The saved file is read back through the sheet reader, rather than compared as bytes, and
        // only the heading is checked.
        ReadDataSheet(*saved, Bytes(file), ReadPath::Framework);
        QCOMPARE(saved->heading[heading::kSurveyName1], app.Document()->Survey().heading[heading::kSurveyName1]);
        QVERIFY(CopiesIn(Folder()).isEmpty());
    }

    // The blow-data dialog is driven from a zero-delay timer while it is open. A QVERIFY failure
    // inside the lambda returns only from the lambda, so the driven flag shows the lambda reached
    // its end.
    void aTableTypedInAnOpenDialogIsKeptBeforeOk() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk"}, exitCode));
        bool driven = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CBlowDataDlg*>(QApplication::activeModalWidget());
            QVERIFY(d);
            d->Field(1)->setText("7");
            d->Field(2)->setText("35");
            d->AddButton()->click();
            // Still in the dialog: the copy holds the row OK would store.
            const QStringList copies = CopiesIn(Folder());
            QCOMPARE(copies.size(), 1);
            auto kept = std::make_unique<SurveyData>();
            ReadDataSheet(*kept, Bytes(QDir(Folder()).filePath(copies[0])), ReadPath::Framework);
            QCOMPARE(kept->blow[1][2], std::string("35"));
            // Yes is queued before Cancel is clicked. The checks after the dialog show that the
            // added row was dropped, leaving nothing unsaved and no copy.
            messages.answers = {MessageAnswer::Yes};
            d->CancelButton()->click();
            driven = true;
        });
        app.MainFrame()->Action(command::kBlowData)->trigger();
        QVERIFY(driven);
        // Cancelled: nothing unsaved, no copy left.
        QVERIFY(CopiesIn(Folder()).isEmpty());
        QVERIFY(!app.Document()->HasUnsavedChanges());
    }

    void discardRemovesTheCopyAndOffersTheNext() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        auto survey = std::make_unique<SurveyData>();
        // Two copies are written straight through RecoveryStore. The older one has no file path,
        // and the bar shows it as 無題.
        RecoveryStore older(std::filesystem::path(Folder().toStdU16String()), "older");
        RecoveryStore newer(std::filesystem::path(Folder().toStdU16String()), "newer");
        QVERIFY(older.Write(*survey, "1", ""));
        // The pause gives the two copies different times. The newer one, naming b.vkr, is offered
        // first.
        QTest::qWait(20);
        QVERIFY(newer.Write(*survey, "1", Path("b.vkr").toStdString()));

        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk"}, exitCode));
        RecoveryBar* bar = app.MainFrame()->Recovery();
        QVERIFY(bar->Text()->text().contains("b.vkr"));
        bar->DiscardButton()->click();
        QVERIFY(bar->isVisible());
        QVERIFY(bar->Text()->text().contains(QStringLiteral("無題")));
        bar->DiscardButton()->click();
        QVERIFY(!bar->isVisible());
        QVERIFY(CopiesIn(Folder()).isEmpty());
    }

    // A start with /p and a file prints and never opens the window. It neither shows the bar nor
    // touches the copy that was already there, which keeps its name left.vkr.
    void printingFromTheCommandLineNeverTouchesTheCopies() {
        if (qEnvironmentVariableIsSet(kChildEnv)) QSKIP("parent only");
        auto survey = std::make_unique<SurveyData>();
        RecoveryStore left(std::filesystem::path(Folder().toStdU16String()), "left");
        QVERIFY(left.Write(*survey, "1", ""));
        const QString file = Path("print.vkr");
        WriteSheet(file);
        MessageRecorder quiet;
        CVoskApp app(&quiet);
        int exitCode = 0;
        // No printer here or there: either way the window never opens.
        QVERIFY(!app.InitInstance({"vosk", "/p", file}, exitCode));
        QVERIFY(!app.MainFrame()->Recovery()->isVisible());
        QCOMPARE(CopiesIn(Folder()), QStringList{"left.vkr"});
    }
};

}  // namespace vosk

// The generated main also accepts a test function name as an argument. The child runs depend on
// that.
QTEST_MAIN(vosk::RecoveryTest)
#include "recovery_test.moc"
