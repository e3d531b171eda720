// Two people, one file: the lock beside an open data sheet or site file, the
// question a second opening asks, and Save refusing to replace a file that
// changed on disk. The second program is a child process of this test.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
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
#include "app/vosk_doc.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/system_info.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"
#include "survey/file_lock.h"
#include "survey/recovery_copy.h"
#include "tests/ui/recovery_folder.h"
#include "tests/ui/window_driving.h"
#include "ui/entry/heading_dlg.h"
#include "app/site_workspace.h"
#include "ui/site/site_panel.h"
#include "ui/widgets/dialog_support.h"

namespace vosk {
namespace {

const char* const kChildEnv = "VOSK_LOCK_TEST_CHILD";
const char* const kChoiceEnv = "VOSK_LOCK_TEST_CHOICE";

std::filesystem::path Fs(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

std::optional<LockOwner> LockOf(const QString& path) {
    std::optional<std::string> bytes = ReadFileBytes(LockFileFor(Fs(path)));
    return bytes ? ParseLockFile(*bytes) : std::nullopt;
}

using test::Bytes;
using test::SurveyNameIn;

}  // namespace

class FileLockTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString WriteSheet(const QString& name, const std::string& surveyName = "first") {
        const QString path = Path(name);
        std::ofstream(Fs(path), std::ios::binary)
            << "$$_VSKTARVO100\r\n$$Z\r\n" << surveyName << "\r\n$$C\r\n3,10,10,3,\r\n";
        return path;
    }
    static bool IsChild() { return qEnvironmentVariableIsSet(kChildEnv); }

    // The second program: opens the file from its command line, answers the
    // question with the choice given, prints what it was asked and its title,
    // then (opened) types a survey name and runs Save.
    struct Child {
        int exitCode = -1;  // the child test's: 0 when it passed
        QString said;
    };
    Child RunChild(const QString& file, int choice) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kChildEnv, file);
        env.insert(kChoiceEnv, QString::number(choice));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {"childOpensAnswersAndSaves"});
        Child result;
        if (!child.waitForStarted() || !child.waitForFinished(60000)) return result;
        result.exitCode = child.exitCode();
        // Windows writes each line of the child's report with CR LF.
        result.said = QString::fromUtf8(child.readAllStandardOutput()).replace("\r\n", "\n");
        return result;
    }

private slots:
    void initTestCase() {
        test::UseTestRecoveryFolder();
        if (!IsChild()) {
            QVERIFY(dir_.isValid());
            qputenv("VOSK_DRIVES", Path("drives").toUtf8());
            qputenv("XDG_DATA_HOME", Path("data").toUtf8());
            qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
        }
    }

    void init() {
        Settings() = SettingsStore{};
        if (!IsChild()) test::EmptyRecoveryFolder();
    }

    void childOpensAnswersAndSaves() {
        if (!IsChild()) QSKIP("run as a child process only");
        MessageRecorder messages;
        messages.choices = {qEnvironmentVariableIntValue(kChoiceEnv)};
        CVoskApp app(&messages);
        int exitCode = 0;
        const bool opened = app.InitInstance({"vosk", qEnvironmentVariable(kChildEnv)}, exitCode);
        for (const std::string& text : messages.texts) std::printf("asked: %s\n", text.c_str());
        std::printf("opened: %d\n", opened ? 1 : 0);
        if (opened) {
            std::printf("title at start: %s\n", app.MainFrame()->windowTitle().toUtf8().constData());
            test::PickedFiles dialogs;
            app.Document()->SetFileDialogs(&dialogs);
            test::TypeHeading(*app.MainFrame(), heading::kSurveyName1, QStringLiteral("二人目"));
            std::printf("title: %s\n", app.MainFrame()->windowTitle().toUtf8().constData());
            app.MainFrame()->Action(command::kSave)->trigger();
            std::printf("save dialogs: %d\n", dialogs.asked);
        }
        std::fflush(stdout);
        QCOMPARE(opened, exitCode == 0);
    }

    // One file open in two programs: the second is told who has it and since
    // when, and each answer does what it says.
    void secondProgramIsToldWhoHasTheFile() {
        if (IsChild()) QSKIP("parent only");
        const QString file = WriteSheet(QStringLiteral("K-3.vkr"));
        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk", file}, exitCode));
        const std::optional<LockOwner> mine = LockOf(file);
        QVERIFY(mine);
        QCOMPARE(mine->process, CurrentProcessId());
        QVERIFY(messages.texts.empty());
        const QString question = QStringLiteral("asked: 「K-3.vkr」は %1 さん (%2) が %3 から開いています。")
                                     .arg(QString::fromStdString(CurrentUserName()),
                                          QString::fromStdString(CurrentMachineName()),
                                          QString::fromStdString(FormatLockTime(mine->since)));

        // 読み取り専用で開く: said in the title; Save asks for another name instead.
        Child readOnly = RunChild(file, 0);
        QCOMPARE(readOnly.exitCode, 0);
        QVERIFY2(readOnly.said.contains(question), qPrintable(readOnly.said));
        QVERIFY2(readOnly.said.contains("title at start: K-3.vkr [読み取り専用] - Vosk\n"), qPrintable(readOnly.said));
        QVERIFY2(readOnly.said.contains("title: K-3.vkr* [読み取り専用] - Vosk\n"), qPrintable(readOnly.said));
        QVERIFY2(readOnly.said.contains("save dialogs: 1\n"), qPrintable(readOnly.said));
        QCOMPARE(SurveyNameIn(file), std::string("first"));

        // キャンセル: nothing opens.
        Child cancelled = RunChild(file, 2);
        QCOMPARE(cancelled.exitCode, 0);
        QVERIFY(cancelled.said.contains("opened: 0\n"));
        QVERIFY(cancelled.said.contains(question));
        QVERIFY(!cancelled.said.contains("title:"));

        // 開く: the second program saves; the lock stays the first one's, and
        // the first program's Save now finds the file changed behind its back.
        Child anyway = RunChild(file, 1);
        QCOMPARE(anyway.exitCode, 0);
        QVERIFY2(anyway.said.contains("title: K-3.vkr* - Vosk\nsave dialogs: 0\n"), qPrintable(anyway.said));
        QCOMPARE(SurveyNameIn(file), std::string("二人目"));
        QCOMPARE(LockOf(file), mine);

        CMainFrame& frame = *app.MainFrame();
        test::TypeHeading(frame, heading::kSurveyName1, QStringLiteral("一人目"));
        messages.choices = {2};  // キャンセル
        frame.Action(command::kSave)->trigger();
        QCOMPARE(messages.texts.size(), size_t(1));
        QCOMPARE(messages.texts[0], std::string("「K-3.vkr」は、開いた後か前回の保存の後に、ほかで変更されています。\n\n"
                                                "置き換えると、その変更は失われます。"));
        QCOMPARE(messages.captions[0], (std::vector<std::string>{"名前を付けて保存", "置き換える", "キャンセル"}));
        QCOMPARE(SurveyNameIn(file), std::string("二人目"));

    }

    void closingTheFileFreesIt() {
        if (IsChild()) QSKIP("parent only");
        const QString file = WriteSheet(QStringLiteral("free.vkr"));
        {
            MessageRecorder messages;
            CVoskApp app(&messages);
            int exitCode = 0;
            QVERIFY(app.InitInstance({"vosk", file}, exitCode));
            QVERIFY(LockOf(file));
        }
        QVERIFY(!std::filesystem::exists(LockFileFor(Fs(file))));
        Child next = RunChild(file, 2);
        QCOMPARE(next.exitCode, 0);
        QVERIFY2(!next.said.contains("asked:"), qPrintable(next.said));
        QVERIFY(next.said.contains("title: free.vkr* - Vosk\nsave dialogs: 0\n"));
        QCOMPARE(SurveyNameIn(file), std::string("二人目"));
        QVERIFY(!std::filesystem::exists(LockFileFor(Fs(file))));
    }

    // The lock follows the file the document is bound to: Open, Save As
    // under another name, New.
    void lockFollowsTheBoundFile() {
        if (IsChild()) QSKIP("parent only");
        const QString a = WriteSheet(QStringLiteral("a.vkr")), b = Path(QStringLiteral("b.vkr"));
        MessageRecorder messages;
        test::PickedFiles dialogs;
        CVoskDoc doc;
        doc.SetFileDialogs(&dialogs);
        CMainFrame frame(&doc);
        dialogs.answers = {a};
        frame.Action(command::kOpen)->trigger();
        QCOMPARE(doc.PathName(), a);
        QVERIFY(LockOf(a));
        dialogs.answers = {b};
        frame.Action(command::kSaveAs)->trigger();
        QCOMPARE(doc.PathName(), b);
        QVERIFY(!LockOf(a));
        QVERIFY(LockOf(b));
        // Opened again by the program holding it: no question, the lock stays.
        QVERIFY(doc.OpenDocumentFile(b));
        QVERIFY(LockOf(b));
        frame.Action(command::kNew)->trigger();
        QVERIFY(!LockOf(b));
        QVERIFY(messages.texts.empty());
    }

    // 名前を付けて保存 after the change was found, the same name chosen
    // again: asked again rather than replaced; and a file opened read-only,
    // saved as itself after a colleague changed it, is asked about too.
    void saveAsOntoTheChangedFileAsksAgain() {
        if (IsChild()) QSKIP("parent only");
        const QString file = WriteSheet(QStringLiteral("again.vkr"));
        MessageRecorder messages;
        messages.choices = {0, 2};  // 名前を付けて保存, then キャンセル
        test::PickedFiles dialogs;
        CVoskDoc doc;
        doc.SetFileDialogs(&dialogs);
        CMainFrame frame(&doc);
        QVERIFY(doc.OpenDocumentFile(file));
        test::TypeHeading(frame, heading::kSurveyName1, QStringLiteral("mine"));
        WriteSheet(QStringLiteral("again.vkr"), "theirs");
        dialogs.answers = {file};
        frame.Action(command::kSave)->trigger();
        QCOMPARE(messages.captions.size(), size_t(2));
        QCOMPARE(SurveyNameIn(file), std::string("theirs"));

        const QString shared = WriteSheet(QStringLiteral("shared.vkr"));
        const LockOwner colleague{"suzuki", "FIELD-PC", 1234, ThisProcessAsOwner().since};
        QVERIFY(WriteFileAtomically(LockFileFor(Fs(shared)), FormatLockFile(colleague)));
        MessageRecorder readOnly;
        readOnly.choices = {0, 2};  // 読み取り専用で開く; then キャンセル at the change
        CVoskDoc second;
        second.SetFileDialogs(&dialogs);
        CMainFrame secondFrame(&second);
        QVERIFY(second.OpenDocumentFile(shared));
        QVERIFY(second.IsReadOnly());
        test::TypeHeading(secondFrame, heading::kSurveyName1, QStringLiteral("mine"));
        WriteSheet(QStringLiteral("shared.vkr"), "theirs");
        QFile::remove(QString::fromStdU16String(LockFileFor(Fs(shared)).u16string()));
        dialogs.answers = {shared};
        secondFrame.Action(command::kSave)->trigger();
        QCOMPARE(readOnly.captions.size(), size_t(2));
        QCOMPARE(SurveyNameIn(shared), std::string("theirs"));
    }

    // A recovery copy restored onto a file a colleague has open by now says
    // who has it, as opening it would; キャンセル keeps the survey, read-only.
    void restoringOntoAFileSomeoneHasOpenAsks() {
        if (IsChild()) QSKIP("parent only");
        const QString file = WriteSheet(QStringLiteral("restored.vkr"));
        RecoveryStore left(Fs(CVoskApp::RecoveryFolder()), "left");
        auto survey = std::make_unique<SurveyData>();
        survey->heading[heading::kSurveyName1] = "kept";
        QVERIFY(left.Write(*survey, "1", file.toStdString()));
        const LockOwner colleague{"suzuki", "FIELD-PC", 1234, ThisProcessAsOwner().since};
        QVERIFY(WriteFileAtomically(LockFileFor(Fs(file)), FormatLockFile(colleague)));
        MessageRecorder messages;
        messages.choices = {2};  // キャンセル
        CVoskApp app(&messages);
        int exitCode = 0;
        QVERIFY(app.InitInstance({"vosk"}, exitCode));
        app.MainFrame()->Recovery()->RestoreButton()->click();
        QCOMPARE(messages.captions.size(), size_t(1));
        QCOMPARE(app.Document()->Survey().heading[heading::kSurveyName1], std::string("kept"));
        QVERIFY(app.Document()->IsReadOnly());
        QCOMPARE(LockOf(file), std::optional<LockOwner>(colleague));
    }

    // Printing from the command line only reads: a colleague's lock is
    // neither asked about nor touched.
    void printingFromTheCommandLineAsksNothing() {
        if (IsChild()) QSKIP("parent only");
        const QString file = WriteSheet(QStringLiteral("print.vkr"));
        const LockOwner colleague{"suzuki", "FIELD-PC", 1234, ThisProcessAsOwner().since};
        QVERIFY(WriteFileAtomically(LockFileFor(Fs(file)), FormatLockFile(colleague)));
        MessageRecorder messages;
        CVoskApp app(&messages);
        int exitCode = 0;
        // No printer here or there: either way the window never opens.
        QVERIFY(!app.InitInstance({"vosk", "/pt", file, "no-such-printer"}, exitCode));
        QVERIFY(messages.captions.empty());
        QCOMPARE(app.Document()->PathName(), file);
        QCOMPARE(LockOf(file), std::optional<LockOwner>(colleague));
    }

    // A lock another machine left two days ago is offered as stale; 開く
    // takes it over. One whose process is gone from this machine goes silently.
    void leftoverLocksAreTakenOver() {
        if (IsChild()) QSKIP("parent only");
        const QString file = WriteSheet(QStringLiteral("stale.vkr"));
        const LockOwner away{"suzuki", "FIELD-PC", 1234, ThisProcessAsOwner().since - 2 * 24 * 60 * 60};
        QVERIFY(WriteFileAtomically(LockFileFor(Fs(file)), FormatLockFile(away)));
        MessageRecorder messages;
        messages.choices = {1};
        test::PickedFiles dialogs;
        CVoskDoc doc;
        doc.SetFileDialogs(&dialogs);
        CMainFrame frame(&doc);
        dialogs.answers = {file};
        frame.Action(command::kOpen)->trigger();
        QCOMPARE(doc.PathName(), file);
        QCOMPARE(messages.texts.size(), size_t(1));
        QVERIFY(messages.texts[0].find("suzuki さん (FIELD-PC) が " + FormatLockTime(away.since)) != std::string::npos);
        QVERIFY(messages.texts[0].find("1 日以上前") != std::string::npos);
        QCOMPARE(LockOf(file)->process, CurrentProcessId());
        QVERIFY(!doc.IsReadOnly());

        frame.Action(command::kNew)->trigger();
        const LockOwner crashed{"me", CurrentMachineName(), 0x3FFFFFFF, ThisProcessAsOwner().since};
        QVERIFY(WriteFileAtomically(LockFileFor(Fs(file)), FormatLockFile(crashed)));
        QVERIFY(doc.OpenDocumentFile(file));
        QCOMPARE(messages.texts.size(), size_t(1));
        QCOMPARE(LockOf(file)->process, CurrentProcessId());
    }

    // The file changed behind the window's back: each answer of Save's one
    // question; a file only touched is no change.
    void saveAsksBeforeReplacingAChangedFile() {
        if (IsChild()) QSKIP("parent only");
        struct Case {
            const char* what;
            size_t choice;
            bool touchOnly;
            std::string fileHolds;
            bool savedElsewhere;
        } cases[] = {
            {"名前を付けて保存", 0, false, "theirs", true},
            {"置き換える", 1, false, "mine", false},
            {"キャンセル", 2, false, "theirs", false},
            {"touched only", 2, true, "mine", false},
        };
        for (const Case& c : cases) {
            const QString file = WriteSheet(QStringLiteral("changed.vkr"));
            const QString elsewhere = Path(QStringLiteral("elsewhere.vkr"));
            QFile::remove(elsewhere);
            MessageRecorder messages;
            messages.choices = {c.choice};
            test::PickedFiles dialogs;
            CVoskDoc doc;
            doc.SetFileDialogs(&dialogs);
            CMainFrame frame(&doc);
            QVERIFY(doc.OpenDocumentFile(file));
            test::TypeHeading(frame, heading::kSurveyName1, QStringLiteral("mine"));
            if (c.touchOnly) {
                const auto fs = Fs(file);
                std::filesystem::last_write_time(fs, std::filesystem::last_write_time(fs) + std::chrono::seconds(3));
            } else {
                WriteSheet(QStringLiteral("changed.vkr"), "theirs");
            }
            dialogs.answers = {elsewhere};
            frame.Action(command::kSave)->trigger();
            QVERIFY2(messages.texts.size() == (c.touchOnly ? 0u : 1u), c.what);
            QVERIFY2(SurveyNameIn(file) == c.fileHolds, c.what);
            QVERIFY2(QFileInfo::exists(elsewhere) == c.savedElsewhere, c.what);
            QVERIFY2(doc.PathName() == (c.savedElsewhere ? elsewhere : file), c.what);
            // Saved: the next Save replaces its own bytes without asking.
            if (c.choice != 2 || c.touchOnly) {
                test::TypeHeading(frame, heading::kSurveyName1, QStringLiteral("again"));
                frame.Action(command::kSave)->trigger();
                QVERIFY2(messages.texts.size() == (c.touchOnly ? 0u : 1u), c.what);
                QVERIFY2(SurveyNameIn(doc.PathName()) == "again", c.what);
            }
        }
    }

    // The site file in the window takes the same lock and the same check
    // before a save as a data sheet.
    void siteFileHasTheSameLockAndCheck() {
        if (IsChild()) QSKIP("parent only");
        const QString site = Path(QStringLiteral("現場.vks"));
        CVoskDoc doc;
        test::PickedFiles dialogs;
        doc.SetFileDialogs(&dialogs);
        CMainFrame frame(&doc);
        dialogs.answers = {site};
        frame.Action(command::kNewSite)->trigger();
        QVERIFY(frame.Workspace());
        frame.CloseSite();
        const LockOwner colleague{"tanaka", "PC-07", 1234, ThisProcessAsOwner().since - 60};
        QVERIFY(WriteFileAtomically(LockFileFor(Fs(site)), FormatLockFile(colleague)));
        MessageRecorder messages;
        messages.choices = {2};
        QVERIFY(!frame.OpenSite(site));
        QVERIFY(!frame.Workspace());
        QCOMPARE(messages.captions.back(), (std::vector<std::string>{"読み取り専用で開く", "開く", "キャンセル"}));
        messages.choices = {0};
        QVERIFY(frame.OpenSite(site));
        QVERIFY(frame.Workspace()->IsSiteReadOnly());
        QCOMPARE(frame.windowTitle(), QString("現場.vks [読み取り専用] \u2013 Vosk"));
        // Read-only, it is not saved over while the colleague has it.
        const std::string before = Bytes(site);
        QLineEdit* client = frame.Panel()->ClientEdit();
        client->setText(QStringLiteral("発注者"));
        emit client->editingFinished();
        frame.Action(command::kSaveAll)->trigger();
        QVERIFY(messages.texts.back().find("保存できません") != std::string::npos);
        QCOMPARE(Bytes(site), before);

        // The colleague gone: opened with its lock, then changed on disk.
        std::filesystem::remove(LockFileFor(Fs(site)));
        QVERIFY(frame.OpenSite(site));
        QCOMPARE(LockOf(site)->process, CurrentProcessId());
        QCOMPARE(frame.windowTitle(), QString("現場.vks \u2013 Vosk"));
        std::ofstream(Fs(site), std::ios::app | std::ios::binary) << "\r\n";
        const size_t asked = messages.texts.size();
        messages.choices = {2};
        frame.Action(command::kSaveAll)->trigger();
        QCOMPARE(messages.texts.size(), asked + 1);
        QCOMPARE(messages.captions.back(), (std::vector<std::string>{"名前を付けて保存", "置き換える", "キャンセル"}));
        QVERIFY(Bytes(site).ends_with("\r\n\r\n"));
        messages.choices = {1};
        frame.Action(command::kSaveAll)->trigger();
        QVERIFY(!Bytes(site).ends_with("\r\n\r\n"));
        frame.Action(command::kSaveAll)->trigger();  // its own bytes: no question
        QCOMPARE(messages.texts.size(), asked + 2);
        frame.CloseSite();
        QVERIFY(!LockOf(site));
    }
};

}  // namespace vosk

QTEST_MAIN(vosk::FileLockTest)
#include "file_lock_test.moc"
