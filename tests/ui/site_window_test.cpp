// The site in the main window, driven as the user drives it: the ways a
// site opens, the panel of its points, switching points by key, click and
// Enter, every point's own unsaved changes, undo steps and recovery copy,
// すべて保存, the 地点 menu's edits, the section tab drawn from the points in
// memory with its print and save, and the delivery.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "app/command_table.h"
#include "app/file_dialogs.h"
#include "app/main_frame.h"
#include "app/recovery_bar.h"
#include "tests/core/xlsx_reader.h"
#include "app/site_points_model.h"
#include "app/site_workspace.h"
#include "app/vosk_app.h"
#include "app/vosk_doc.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"
#include "tests/ui/listed_files.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/recovery_folder.h"
#include "tests/ui/window_driving.h"
#include "ui/entry/heading_dlg.h"
#include "ui/section/section_view.h"
#include "ui/site/site_panel.h"
#include "ui/widgets/dialog_support.h"

namespace vosk {
namespace {

using test::Bytes;
using test::PickedFiles;
using test::SurveyNameIn;
using test::Start;
using test::TypeHeading;
using Model = SitePointsModel;

// A data sheet of one point: heading fields by number (UTF-8), then blow
// rows "N,depth,Δh,Nd,".
std::string Sheet(const std::map<int, std::string>& heading, const std::vector<std::string>& rows) {
    // The sheet opens with fixed marker lines, and every line ends in CR LF, so the bytes are the
    // same on any platform.
    std::string s = "$$_VSKTARVO100\r\n$$Z\r\n";
    // The heading is always 70 lines, one for each field number from 1 to 70. A number that is not
    // in the map gives an empty line, so an entry keyed 2 lands on the second line after the
    // marker.
    for (int i = 1; i <= 70; ++i) {
        auto it = heading.find(i);
        // Heading text is turned from UTF-8 into CP932 before it is written. The file then carries
        // the same bytes that Field's results are compared against.
        s += (it == heading.end() ? std::string() : *Utf8ToCp932(it->second)) + "\r\n";
    }
    // The blow rows follow the heading's closing markers unchanged; each row string already
    // carries its trailing comma.
    s += "$$A\r\n$$C\r\n";
    for (const std::string& r : rows) s += r + "\r\n";
    return s + "$$c\r\n";
}

// Reads the display text of a cell. An index outside the model gives an invalid QVariant, which
// comes back as an empty string.
QString Text(const QAbstractItemModel* model, int row, int column) {
    return model->data(model->index(row, column)).toString();
}

FieldText Field(const CVoskDoc* doc, int field) { return doc ? doc->Survey().heading[field] : FieldText("<none>"); }

}  // namespace

// Each test builds its own CVoskApp on files written under dir_. The app reads its drive list,
// data and settings from folders that initTestCase points into the same temporary folder.
class SiteWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Relative names resolve inside the temporary folder, which QTemporaryDir removes when the
    // test object is destroyed.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // This is the folder the app keeps recovery copies in. initTestCase redirects it once, and
    // init empties it before every test.
    QString Folder() const { return CVoskApp::RecoveryFolder(); }
    // Counts the .vkr recovery copies. The tests expect one for each point with unsaved changes,
    // e.g. 2 after edits on two points.
    QStringList Copies() const { return QDir(Folder()).entryList({QStringLiteral("*.vkr")}, QDir::Files); }

    // VOSK_SOURCE_DIR is a string literal joined at compile time, so fixtures are read from the
    // source tree rather than the build folder.
    static QString Fixture(const char* name) {
        return QStringLiteral(VOSK_SOURCE_DIR "/tests/tool/section/") + QLatin1String(name);
    }
    QString Write(const QString& name, const std::string& bytes) const {
        // A relative name goes under dir_, while an absolute path such as one from Path() is kept
        // as given.
        const QString path = QFileInfo(name).isAbsolute() ? name : Path(name);
        QDir().mkpath(QFileInfo(path).path());
        // Binary mode keeps the CR LF bytes exactly. The temporary stream is flushed and closed at
        // the end of this statement, before the path is returned.
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    // A site of three points K-1, K-2, K-3 (elevations 10, 9, 8) in its own
    // folder; K-3's test depth in the heading is not the depth it reached.
    QString ThreePoints(const QString& folder) const {
        // The site text is written with bare LF. The save tests later search for CR LF, so text
        // they find with CR LF was written by the app, not by this helper.
        QString site = "vosk-site 1\nclient=\ndatum=\nthreshold=10\nby-depth=0\n";
        for (int i = 1; i <= 3; ++i) {
            // For i = 1, 2, 3: the elevation is 11 − i, giving 10.0, 9.0 and 8.0. The heading test
            // depth is 0.3, except 0.5 for K-3. The last blow row has N = i·4, so the largest N is
            // 6, 8 and 12.
            const std::string name = "K-" + std::to_string(i);
            Write(folder + "/" + QString::fromStdString(name) + ".vkr",
                  Sheet({{heading::kSurveyName1, "山田台地"}, {heading::kPointNumber, name},
                         {heading::kElevation, std::to_string(11 - i) + ".0"}, {heading::kTester, "佐藤"},
                         {heading::kWeather, "晴"}, {heading::kTestDepth, i == 3 ? "0.5" : "0.3"}},
                        {"3,10,10,3,", "6,20,10,6,", std::to_string(i * 4) + ",30,10," + std::to_string(i * 4) + ","}));
            // Positions are (i − 1)·10, giving 0, 10 and 20, in the same order as the sheets.
            site += QStringLiteral("\n[point]\nsheet=%1.vkr\nat=%2\n").arg(QString::fromStdString(name)).arg((i - 1) * 10);
        }
        // Returns the site file's path; the three sheets sit beside it in the same folder.
        return Write(folder + "/site.vks", site.toStdString());
    }
    // Types `text` into the panel's cell as the user does: F2, the text, Enter.
    static void TypeInCell(QTableView* table, int row, int column, const QString& text) {
        // Key events only reach the focus widget of an active window, so the window is activated
        // and waited for first. A failing QVERIFY here returns from this helper only; the failure
        // is still recorded.
        table->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(table->window()));
        table->setCurrentIndex(table->model()->index(row, column));
        table->setFocus();
        // F2 opens the delegate's editor. If no editor opened, the focus widget would still be the
        // table itself, which the next check rejects.
        QTest::keyClick(table, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(editor && editor != table);
        // Ctrl+A selects any existing text, so the typed text replaces the old value instead of
        // being appended to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Callers read the model right after this returns, so the queued commit has to run here.
        QApplication::processEvents();  // the delegate commits on a queued call
    }
    // Selecting all makes the typed text replace the field. Return is the step that hands the
    // value to the panel, and the tests check its effect immediately after.
    static void TypeInField(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

private slots:
    // These run once, before any CVoskApp exists, so every app built later takes its drives, data
    // and settings from folders under dir_.
    void initTestCase() {
        test::UseTestRecoveryFolder();
        QVERIFY(dir_.isValid());
        // The variables are set before any app is constructed; setting them later would not reach
        // an app that is already running.
        qputenv("VOSK_DRIVES", Path("drives").toUtf8());
        qputenv("XDG_DATA_HOME", Path("data").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    }

    // Resetting the settings clears state such as the recent-site list that an earlier test left
    // behind. Emptying the recovery folder makes Copies() count only this test's copies.
    void init() {
        Settings() = SettingsStore{};
        test::EmptyRecoveryFolder();
    }

    // Every way of opening a site shows it in the window: the panel of its
    // points, the first point's sheet, the section tab and the 地点 menu;
    // closing it gives the one-sheet window back.
    void everyWayOfOpeningShowsTheSite_data() {
        // Each row names one way of opening; the test body branches on this string.
        QTest::addColumn<QString>("way");
        for (const char* way : {"command line", "地点ファイルを開く", "new site file", "drop", "recent site"})
            QTest::newRow(way) << QString(way);
    }
    void everyWayOfOpeningShowsTheSite() {
        QFETCH(QString, way);
        // The counter gives each data row its own folder (open-1 … open-5), because dir_ outlives
        // the rows and the rows must not share files.
        static int run = 0;
        const QString site = ThreePoints(Path(QStringLiteral("open-%1").arg(++run)));
        MessageRecorder shown;
        CVoskApp app(&shown);
        // Only the command-line row passes the site to Start; the other rows start with the
        // one-sheet window.
        QVERIFY(Start(app, way == "command line" ? site : QString()));
        CMainFrame& frame = *app.MainFrame();
        // The answers are listed in the order the file dialogs are expected to ask for them. They
        // are set on the app's document, and the frame's commands take them from there.
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        // Before the site opens: no workspace, a hidden 地点 menu and only the sheet tab.
        if (way != "command line") {
            QVERIFY(!frame.Workspace());
            QVERIFY(!frame.MenuAt(menu::kSite)->menuAction()->isVisible());
            QCOMPARE(frame.Tabs()->count(), 1);
        }
        if (way == "地点ファイルを開く") {
            picked.answers = {site};
            frame.Action(command::kOpenSite)->trigger();
        } else if (way == "new site file") {
            // An empty site made, then its sheets added through the 地点 menu.
            picked.answers = {Path("made/新しい現場"), QFileInfo(site).path() + "/K-1.vkr",
                              QFileInfo(site).path() + "/K-2.vkr", QFileInfo(site).path() + "/K-3.vkr"};
            // The folder is made first, because the answered path names a file inside it.
            QDir().mkpath(Path("made"));
            frame.Action(command::kNewSite)->trigger();
            QVERIFY(frame.Workspace());
            QCOMPARE(frame.windowTitle(), QString("新しい現場.vks \u2013 Vosk"));
            // Three 地点 additions take the three answered sheets in order. The panel then matches
            // the written site: positions 0, 10 and 20.
            for (int i = 0; i < 3; ++i) frame.Action(command::kAddPoints)->trigger();
        } else if (way == "drop") {
            // The drop is sent straight to the frame, with no drag session behind it.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(site)});
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            // QWidget::event is protected, but the public virtual QObject::event reaches the same
            // override when called through a QObject pointer.
            static_cast<QObject*>(&frame)->event(&drop);
            QVERIFY(drop.isAccepted());
        } else if (way == "recent site") {
            // Opening and then closing the site puts it on the recent list, so the row can reopen
            // it from there.
            QVERIFY(frame.OpenSite(site));
            frame.CloseSite();
            // Newest first.
            QAction* newest = frame.RecentSitesMenu()->actions().first();
            // The recent entries are numbered with a mnemonic prefix, starting at "&1 ".
            QCOMPARE(newest->text(), "&1 " + site);
            newest->trigger();
        }
        // The failure message is the first recorded text, read only when one exists, so front() is
        // never called on an empty list.
        QVERIFY2(shown.texts.empty(), shown.texts.empty() ? "" : shown.texts.front().c_str());
        SiteWorkspace* ws = frame.Workspace();
        QVERIFY(ws);
        // A new site has not been written yet, so its title carries the unsaved mark.
        const QString siteName = way == "new site file" ? QString("新しい現場.vks*") : QString("site.vks");
        // The title joins site, sheet and app name with en dashes (U+2013).
        QCOMPARE(frame.windowTitle(), siteName + " \u2013 K-1.vkr \u2013 Vosk");
        QVERIFY(frame.Panel()->isVisibleTo(&frame));
        QCOMPARE(frame.Panel()->windowTitle(), QString("地点一覧"));
        const QAbstractItemModel* model = frame.Panel()->Table()->model();
        QCOMPARE(model->rowCount(), 3);
        // The maximum Nd values follow from the blow rows: max(3, 6, 4) = 6, max(3, 6, 8) = 8,
        // max(3, 6, 12) = 12. Only K-3 has a warning: its heading depth 0.5 differs from the 0.30
        // it reached.
        const QStringList expected[] = {{"K-1", "K-1.vkr", "0", "10.0", "0.30", "6.0", "0", "0"},
                                        {"K-2", "K-2.vkr", "10", "9.0", "0.30", "8.0", "0", "0"},
                                        {"K-3", "K-3.vkr", "20", "8.0", "0.30", "12.0", "0", "1"}};
        // Maps each position in the expected rows to its model column, so one loop checks all 24
        // cells.
        const int columns[] = {Model::kNameColumn,      Model::kFileColumn,  Model::kPositionColumn,
                               Model::kElevationColumn, Model::kLastDepthColumn, Model::kMaxNdColumn,
                               Model::kErrorsColumn,    Model::kWarningsColumn};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 8; ++c) QCOMPARE(Text(model, r, columns[c]), expected[r][c]);
        // The frame shows the workspace's first point, not the app's own document.
        QCOMPARE(frame.Document(), ws->Doc(0));
        QCOMPARE(QFileInfo(frame.Document()->PathName()).fileName(), QString("K-1.vkr"));
        QVERIFY(frame.MenuAt(menu::kSite)->menuAction()->isVisible());
        QCOMPARE(frame.Tabs()->count(), 2);
        QCOMPARE(frame.Tabs()->tabText(1), QString("断面図"));

        // Closing the site restores the single-sheet window. The frame's document becomes the
        // app's own again, and the title uses a plain hyphen.
        frame.Action(command::kCloseSite)->trigger();
        QVERIFY(!frame.Workspace());
        QVERIFY(!frame.Panel()->isVisibleTo(&frame));
        QCOMPARE(frame.Tabs()->count(), 1);
        QVERIFY(!frame.MenuAt(menu::kSite)->menuAction()->isVisible());
        QCOMPARE(frame.Document(), app.Document());
        QCOMPARE(frame.windowTitle(), QString("無題 - Vosk"));
        QVERIFY(shown.texts.empty());
    }

    // With the site and its section shown, each Alt key the window answers
    // belongs to one thing, so the menus open from the keyboard as always.
    void everyAltKeyOfTheWindowIsOnesOwn() {
        // The section tab is shown first, so its buttons and labels are visible and counted among
        // the keys.
        const QString site = ThreePoints(Path("alt"));
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.Action(command::kSiteSection)->trigger();
        QVERIFY(frame.Section()->isVisible());

        // Keys are stored as combined key codes mapped to every text that claims them, so clashes
        // can be listed by text.
        std::map<int, QStringList> owners;
        auto own = [&](const QString& text) {
            // QKeySequence::mnemonic gives Alt plus the letter after "&", or an empty sequence for
            // text with no mnemonic.
            if (const QKeySequence key = QKeySequence::mnemonic(text); !key.isEmpty()) owners[key[0].toCombined()] << text;
        };
        // Menus, buttons and buddied labels are collected; a label's mnemonic only moves focus
        // when it has a buddy.
        for (QAction* menu : frame.menuBar()->actions())
            if (menu->isVisible()) own(menu->text());
        for (QAbstractButton* button : frame.findChildren<QAbstractButton*>())
            if (button->isVisible()) own(button->text());
        for (QLabel* label : frame.findChildren<QLabel*>())
            if (label->isVisible() && label->buddy()) own(label->text());
        // Requiring more than seven keys keeps the check from passing on a collection that found
        // almost nothing.
        QVERIFY(owners.size() > 7);
        // Each key must have exactly one owner; the failure message joins the clashing texts.
        for (const auto& [key, texts] : owners) QVERIFY2(texts.size() == 1, qPrintable(texts.join(" / ")));

        // The 地点 and settings menus are opened with Alt and their own mnemonic letter.
        for (int menu : {menu::kSite, menu::kSettings}) {
            QTest::keyClick(&frame, QKeySequence::mnemonic(frame.MenuAt(menu)->title())[0].key(), Qt::AltModifier);
            // The menu pops up through the event loop, so visibility is polled. The menu is closed
            // before the next key so the two presses do not interfere.
            QTRY_VERIFY2(frame.MenuAt(menu)->isVisible(), qPrintable(frame.MenuAt(menu)->title()));
            frame.MenuAt(menu)->close();
        }
    }

    // Alt+↓ and Alt+↑ step through the points (the ends hold), a click or
    // Enter on a row shows that point; the view, the title and the data menu
    // follow the point shown.
    void switchesPointsByKeyClickAndEnter() {
        const QString site = ThreePoints(Path("switch"));
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QTableView* table = frame.Panel()->Table();
        // Each step has a label for failure messages, the action to perform, and the point index
        // expected to be shown afterwards.
        struct Step {
            const char* what;
            std::function<void()> act;
            int shown;
        };
        // The shown point moves 0→1→2, stays at 2 at the end, goes back to 1, goes to 0 on the
        // click and 2 on Enter, and ends at 1. The last step checks that Alt+Up works with focus
        // inside the table.
        const Step steps[] = {
            {"Alt+Down", [&] { QTest::keyClick(&frame, Qt::Key_Down, Qt::AltModifier); }, 1},
            {"Alt+Down", [&] { QTest::keyClick(&frame, Qt::Key_Down, Qt::AltModifier); }, 2},
            {"Alt+Down at the last", [&] { QTest::keyClick(&frame, Qt::Key_Down, Qt::AltModifier); }, 2},
            {"Alt+Up", [&] { QTest::keyClick(&frame, Qt::Key_Up, Qt::AltModifier); }, 1},
            {"click", [&] {
                 // The click lands in the middle of row 0's file cell.
                 const QRect cell = table->visualRect(table->model()->index(0, Model::kFileColumn));
                 QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
             }, 0},
            {"Enter", [&] {
                 table->setFocus();
                 // The current row is set before Return, so Enter acts on row 2 whatever was shown
                 // before.
                 table->setCurrentIndex(table->model()->index(2, 0));
                 QTest::keyClick(table, Qt::Key_Return);
             }, 2},
            {"Alt+Up from the panel", [&] { QTest::keyClick(table, Qt::Key_Up, Qt::AltModifier); }, 1},
        };
        // After every step, the workspace index, the frame's document, the file name, the title
        // and the table's current row must all agree.
        for (const Step& step : steps) {
            step.act();
            const QString name = QStringLiteral("K-%1.vkr").arg(step.shown + 1);
            QVERIFY2(frame.Workspace()->Current() == step.shown, step.what);
            QCOMPARE(frame.Document(), frame.Workspace()->Doc(step.shown));
            QCOMPARE(QFileInfo(frame.Document()->PathName()).fileName(), name);
            QCOMPARE(frame.windowTitle(), "site.vks \u2013 " + name + " \u2013 Vosk");
            QCOMPARE(table->currentIndex().row(), step.shown);
        }
        // The data menu acts on the point shown, and only on it.
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("二番目の変更"));
        QCOMPARE(Field(frame.Workspace()->Doc(1), heading::kSurveyName1), *Utf8ToCp932("二番目の変更"));
        QCOMPARE(Field(frame.Workspace()->Doc(0), heading::kSurveyName1), *Utf8ToCp932("山田台地"));
        // The unsaved mark attaches to the sheet's name in the title and in the file column, while
        // the site name stays clean.
        QCOMPARE(frame.windowTitle(), QString("site.vks \u2013 K-2.vkr* \u2013 Vosk"));
        QCOMPARE(Text(table->model(), 1, Model::kFileColumn), QString("K-2.vkr*"));
        QCOMPARE(Text(table->model(), 0, Model::kFileColumn), QString("K-1.vkr"));
        QVERIFY(shown.texts.empty());
    }

    // すべて保存 writes every changed point and the site file, leaves an
    // unchanged point's file alone and takes the marks and copies away.
    void saveAllWritesEveryChangedPointAndTheSiteFile() {
        const QString site = ThreePoints(Path("saveall"));
        const QString folder = QFileInfo(site).path();
        // K-3's bytes are kept so the save below can be shown to leave an unchanged sheet
        // untouched, byte for byte.
        const std::string third = Bytes(folder + "/K-3.vkr");
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        // Two heading edits touch K-1 and K-2. The latitude typed for K-3 is a site value, so it
        // marks the site while K-3 itself stays clean.
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("一番目"));
        frame.ShowPoint(1);
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("二番目"));
        TypeInCell(frame.Panel()->Table(), 2, Model::kLatitudeColumn, "35:40:12.3");
        QCOMPARE(frame.windowTitle(), QString("site.vks* \u2013 K-2.vkr* \u2013 Vosk"));
        // Two copies exist, one for each point with a heading change; the latitude made none.
        QCOMPARE(Copies().size(), 2);

        QAction* saveAll = frame.Action(command::kSaveAll);
        // The shortcut and the mnemonic letter L are part of the expected command.
        QCOMPARE(saveAll->shortcut(), QKeySequence("Ctrl+Shift+S"));
        QCOMPARE(saveAll->text(), QString("すべて保存(&L)"));
        saveAll->trigger();
        // Each saved sheet is read back and its heading compared in CP932.
        for (auto [file, name] : {std::pair{"K-1.vkr", "一番目"}, {"K-2.vkr", "二番目"}}) {
            auto saved = std::make_unique<SurveyData>();
            QVERIFY(ReadDataSheet(*saved, Bytes(folder + "/" + file), ReadPath::Framework));
            QCOMPARE(saved->heading[heading::kSurveyName1], *Utf8ToCp932(name));
        }
        QCOMPARE(Bytes(folder + "/K-3.vkr"), third);
        // The typed "35:40:12.3" is stored as "35 40 12.3" in K-3's block, with CR LF line ends.
        QVERIFY(Bytes(site).find("sheet=K-3.vkr\r\nat=20\r\nlatitude=35 40 12.3\r\n") != std::string::npos);
        QCOMPARE(frame.windowTitle(), QString("site.vks \u2013 K-2.vkr \u2013 Vosk"));
        QCOMPARE(Text(frame.Panel()->Table()->model(), 0, Model::kFileColumn), QString("K-1.vkr"));
        // After すべて保存 no recovery copy remains.
        QVERIFY(Copies().isEmpty());
        QVERIFY(shown.texts.empty());

        // 上書き保存 saves the point shown only.
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("二番目だけ"));
        frame.ShowPoint(0);
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("残る変更"));
        frame.ShowPoint(1);
        frame.Action(command::kSave)->trigger();
        QVERIFY(!frame.Workspace()->Doc(1)->HasUnsavedChanges());
        QVERIFY(frame.Workspace()->Doc(0)->HasUnsavedChanges());
        QCOMPARE(Copies().size(), 1);

        // 名前を付けて保存 makes the point that file: the list and the site file follow.
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        // The new name is given with its suffix, and the sheet is written there.
        picked.answers = {folder + "/K-2b.vkr"};
        frame.Action(command::kSaveAs)->trigger();
        QCOMPARE(Text(frame.Panel()->Table()->model(), 1, Model::kFileColumn), QString("K-2b.vkr"));
        // The point was just written, so its name is clean. The site now lists a new file name, so
        // the site is marked unsaved.
        QCOMPARE(frame.windowTitle(), QString("site.vks* \u2013 K-2b.vkr \u2013 Vosk"));
        frame.Action(command::kSaveAll)->trigger();
        // Saving the site writes the new file name in the point's block, keeping its position 10.
        QVERIFY(Bytes(site).find("sheet=K-2b.vkr\r\nat=10\r\n") != std::string::npos);
        QCOMPARE(SurveyNameIn(folder + "/K-2b.vkr"), std::string("二番目だけ"));
    }

    // 編集 → 元に戻す follows the point shown: undoing on one point leaves
    // the other's change and steps alone.
    void undoFollowsThePointShown() {
        const QString site = ThreePoints(Path("undo"));
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        SiteWorkspace& ws = *frame.Workspace();
        // The same menu action serves every point; its state follows whichever point is shown.
        QAction* undo = frame.Action(command::kUndo);
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("A の変更"));
        frame.ShowPoint(1);
        // K-2 has no undo steps yet, so the action is disabled and carries no step name.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QString("元に戻す"));
        TypeHeading(frame, heading::kSurveyName1, QStringLiteral("B の変更"));
        // After the edit, the undo group's active stack is K-2's own.
        QCOMPARE(ws.UndoGroup().activeStack(), &ws.Doc(1)->UndoStack());

        // Undoing returns K-2 to its written value and to no unsaved changes, while K-1's change
        // stays. Redo becomes available, and undo has nothing left.
        undo->trigger();
        QCOMPARE(Field(ws.Doc(1), heading::kSurveyName1), *Utf8ToCp932("山田台地"));
        QCOMPARE(Field(ws.Doc(0), heading::kSurveyName1), *Utf8ToCp932("A の変更"));
        QVERIFY(ws.Doc(0)->HasUnsavedChanges());
        QVERIFY(!ws.Doc(1)->HasUnsavedChanges());
        QVERIFY(!undo->isEnabled());
        QVERIFY(frame.Action(command::kRedo)->isEnabled());

        // Showing K-1 switches the action to K-1's stack: its step is named "見出し", and it has
        // nothing to redo.
        frame.ShowPoint(0);
        QVERIFY(undo->isEnabled());
        QCOMPARE(undo->text(), QString("元に戻す: 見出し"));
        QVERIFY(!frame.Action(command::kRedo)->isEnabled());
        undo->trigger();
        QCOMPARE(Field(ws.Doc(0), heading::kSurveyName1), *Utf8ToCp932("山田台地"));
        // Point 2's redo step is still its own.
        frame.ShowPoint(1);
        frame.Action(command::kRedo)->trigger();
        QCOMPARE(Field(ws.Doc(1), heading::kSurveyName1), *Utf8ToCp932("B の変更"));
        QCOMPARE(Field(ws.Doc(0), heading::kSurveyName1), *Utf8ToCp932("山田台地"));
    }

    // Leaving with two unsaved points, however it is left, asks nothing and
    // keeps two copies; the next start offers both, and each goes back into
    // its own point.
    void leavingWithTwoUnsavedPointsKeepsBothCopies_data() {
        // Each number selects one way of leaving in the switch below.
        QTest::addColumn<int>("way");
        QTest::newRow("ｱﾌﾟﾘｹｰｼｮﾝの終了") << 0;
        QTest::newRow("the window's close button") << 1;
        QTest::newRow("地点ファイルを閉じる") << 2;
        QTest::newRow("another site opened") << 3;
    }
    void leavingWithTwoUnsavedPointsKeepsBothCopies() {
        QFETCH(int, way);
        const QString site = ThreePoints(Path(QStringLiteral("leave%1").arg(way)));
        // The other site sits in a subfolder with its own site.vks, so opening it replaces the
        // first site.
        const QString other = ThreePoints(Path(QStringLiteral("leave%1/other").arg(way)));
        // K-1's bytes are kept to show that leaving wrote nothing to the sheet.
        const std::string first = Bytes(QFileInfo(site).path() + "/K-1.vkr");
        {
            MessageRecorder shown;
            CVoskApp app(&shown);
            QVERIFY(Start(app, site));
            CMainFrame& frame = *app.MainFrame();
            TypeHeading(frame, heading::kSurveyName1, QStringLiteral("一番目の入力"));
            frame.ShowPoint(2);
            // Changes now exist in K-1 and K-3, the two points whose copies should survive.
            TypeHeading(frame, heading::kSurveyName1, QStringLiteral("三番目の入力"));
            switch (way) {
                case 0: frame.Action(command::kExit)->trigger(); break;
                case 1: {
                    QCloseEvent close;
                    QApplication::sendEvent(&frame, &close);
                    // The close event must be accepted without any question being asked.
                    QVERIFY(close.isAccepted());
                    break;
                }
                case 2: frame.Action(command::kCloseSite)->trigger(); break;
                case 3: QVERIFY(frame.OpenSite(other)); break;
            }
            // No message was shown, whichever way the site was left.
            QVERIFY(shown.texts.empty());
        }
        QCOMPARE(Bytes(QFileInfo(site).path() + "/K-1.vkr"), first);
        // Both copies remain after the first app has gone.
        QCOMPARE(Copies().size(), 2);

        MessageRecorder shown;
        CVoskApp next(&shown);
        QVERIFY(Start(next, site));
        CMainFrame& frame = *next.MainFrame();
        RecoveryBar* bar = frame.Recovery();
        QVERIFY(bar->isVisible());
        // The bar names the first copy, K-1, and "ほか 1 件" counts the one other waiting.
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: K-1.vkr (")));
        QVERIFY(bar->Text()->text().endsWith(QStringLiteral(" ほか 1 件")));
        // Restoring K-1 puts its typed name back, and the bar moves on to K-3.
        bar->RestoreButton()->click();
        QCOMPARE(Field(frame.Workspace()->Doc(0), heading::kSurveyName1), *Utf8ToCp932("一番目の入力"));
        QVERIFY(bar->Text()->text().startsWith(QStringLiteral("未保存のデータがあります: K-3.vkr (")));
        bar->RestoreButton()->click();
        QVERIFY(!bar->isVisible());
        // Restoring K-3 shows that point, index 2.
        QCOMPARE(frame.Workspace()->Current(), 2);
        QCOMPARE(Field(frame.Workspace()->Doc(2), heading::kSurveyName1), *Utf8ToCp932("三番目の入力"));
        QCOMPARE(Field(frame.Workspace()->Doc(0), heading::kSurveyName1), *Utf8ToCp932("一番目の入力"));
        // Restored work stays unsaved, so K-3 carries the mark in the title.
        QCOMPARE(frame.windowTitle(), QString("site.vks \u2013 K-3.vkr* \u2013 Vosk"));
        // Both are this run's unsaved work now, each point's own copy.
        QCOMPARE(Copies().size(), 2);
        QVERIFY(shown.texts.empty());
    }

    // The section tab draws the points as they are in memory: a change not
    // yet saved shows at once.
    void theSectionShowsAnUnsavedChange() {
        const QString site = ThreePoints(Path("section"));
        const QString sheet = QFileInfo(site).path() + "/K-1.vkr";
        // The sheet's bytes are kept to show the section draws from memory, not from the file.
        const std::string before = Bytes(sheet);
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        frame.Action(command::kSiteSection)->trigger();
        // The section command also makes the section tab current.
        QCOMPARE(frame.Tabs()->currentWidget(), frame.Section());
        const SectionPreview* preview = frame.Section()->Preview();
        QVERIFY(preview->Shown());
        // Points[0] is K-1, written with elevation 10.0.
        QCOMPARE(preview->Section().points[0].elevation, 10.0);
        TypeHeading(frame, heading::kElevation, QStringLiteral("12.5"));
        // The typed 12.5 shows in the section at once, while the file on disk is unchanged.
        QCOMPARE(preview->Section().points[0].elevation, 12.5);
        QCOMPARE(Bytes(sheet), before);
        // Undone, the section follows back; another point's change shows too.
        frame.Action(command::kUndo)->trigger();
        QCOMPARE(preview->Section().points[0].elevation, 10.0);
        frame.ShowPoint(2);
        TypeHeading(frame, heading::kElevation, QStringLiteral("7.25"));
        QCOMPARE(preview->Section().points[2].elevation, 7.25);
        QVERIFY(shown.texts.empty());
    }

    // ファイル → Excel ブックに書き出し with a site open: every point as it is
    // in memory (an unsaved elevation included), named after the site file.
    void theWorkbookHoldsEveryPointAsInMemory() {
        const QString site = ThreePoints(Path("workbook"));
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        TypeHeading(frame, heading::kElevation, QStringLiteral("12.5"));
        // The answered path sets where the workbook is written.
        picked.answers = {Path("workbook/book.xlsx")};
        frame.Action(command::kExportWorkbook)->trigger();
        QVERIFY(shown.texts.empty());
        const std::optional<test::XlsxBook> book = test::ReadXlsx(Bytes(Path("workbook/book.xlsx")));
        QVERIFY(book);
        // Four sheets: the list plus one per point for the three points.
        QCOMPARE(book->sheets.size(), size_t(4));  // 一覧 and one per point
        QCOMPARE(book->sheets[0].name, std::string("一覧"));
        const test::XlsxCell* elevation = book->sheets[0].At("F2");
        QVERIFY(elevation && elevation->IsNumber());
        // Cell F2 of the list holds the unsaved 12.5 as a number, not as text.
        QCOMPARE(elevation->Number(), 12.5);
        // The unsaved mark in the title shows the export saved nothing.
        QVERIFY(frame.windowTitle().contains('*'));  // nothing saved on the way
    }

    // 新しい地点 writes a new sheet whose heading takes the survey-wide
    // fields of the point shown and leaves the point's own empty.
    void aNewPointTakesTheSurveyWideHeading() {
        const QString site = ThreePoints(Path("newpoint"));
        const QString folder = QFileInfo(site).path();
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        // The new point is made from K-2, the point shown.
        frame.ShowPoint(1);
        // The name is given without a suffix; the file check below expects ".vkr" added.
        picked.answers = {folder + "/K-4"};
        frame.Action(command::kNewPoint)->trigger();
        SiteWorkspace& ws = *frame.Workspace();
        // The new point is appended as the fourth and shown. The site is marked unsaved, while the
        // new sheet is clean.
        QCOMPARE(ws.Count(), 4);
        QCOMPARE(ws.Current(), 3);
        QCOMPARE(frame.windowTitle(), QString("site.vks* \u2013 K-4.vkr \u2013 Vosk"));
        QVERIFY(QFile::exists(folder + "/K-4.vkr"));
        const CVoskDoc* made = ws.Doc(3);
        const CVoskDoc* from = ws.Doc(1);
        struct Case {
            int field;
            bool taken;
        };
        // The name, tester and weather fields are copied from K-2. Point number, elevation and
        // test depth are left empty; each is non-empty in K-2, so the check can tell the
        // difference.
        for (const Case& c : {Case{heading::kSurveyName1, true}, {heading::kTester, true}, {heading::kWeather, true},
                              {heading::kPointNumber, false}, {heading::kElevation, false}, {heading::kTestDepth, false}}) {
            QVERIFY(!from->Survey().heading[c.field].empty());
            QVERIFY2((made->Survey().heading[c.field] == from->Survey().heading[c.field]) == c.taken,
                     qPrintable(QString::number(c.field)));
            if (!c.taken) QVERIFY(made->Survey().heading[c.field].empty());
        }
        // No blow values are copied: the cell in row 1, column 1 is empty.
        QCOMPARE(made->Survey().blow[1][1], FieldText());
        // Its position follows the last one; the site file lists it after すべて保存.
        QCOMPARE(Text(frame.Panel()->Table()->model(), 3, Model::kPositionColumn), QString("30"));
        frame.Action(command::kSaveAll)->trigger();
        QVERIFY(Bytes(site).find("sheet=K-4.vkr\r\nat=30\r\n") != std::string::npos);
        QVERIFY(shown.texts.empty());
    }

    // Adding sheets: a file that is no sheet is refused with its name, one
    // already listed too; a sheet without ground elevation only by depth,
    // which cannot be turned off again while it is there.
    void addsSheetsAndRefusesWithTheFileNamed() {
        MessageRecorder shown;
        CVoskApp app(&shown);
        QVERIFY(Start(app));
        CMainFrame& frame = *app.MainFrame();
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        QDir().mkpath(Path("add"));
        // A new empty site is made, so the section has no points to draw.
        picked.answers = {Path("add/site.vks")};
        frame.Action(command::kNewSite)->trigger();
        frame.Action(command::kSiteSection)->trigger();
        QCOMPARE(frame.Section()->Note()->text(), QString("データシートを追加してください"));
        // A file of plain text, which the add must refuse as not a sheet.
        const QString notSheet = Write("add/x.vkr", "hello\r\n");
        QFile::copy(Fixture("a.vkr"), Path("add/a.vkr"));
        QFile::copy(Fixture("c.vkr"), Path("add/c.vkr"));
        // Four adds: a is accepted, x is refused as not a sheet, c is accepted, and a again is
        // refused as already listed.
        picked.answers = {Path("add/a.vkr"), notSheet, Path("add/c.vkr"), Path("add/a.vkr")};
        for (int i = 0; i < 4; ++i) frame.Action(command::kAddPoints)->trigger();
        QCOMPARE(shown.texts.size(), size_t(2));
        // A refusal names the file's path, then the reason.
        QCOMPARE(QString::fromStdString(shown.texts[0]),
                 notSheet + ": " + QString::fromUtf8(MessageText(message::kNotADataSheet).data()));
        QCOMPARE(QString::fromStdString(shown.texts[1]), Path("add/a.vkr") + ": 地点一覧にもうあります");
        const QAbstractItemModel* model = frame.Panel()->Table()->model();
        QCOMPARE(model->rowCount(), 2);
        // Only accepted sheets take positions, so c gets 10 although it was the third file
        // offered. The names and the two-decimal elevation come from the fixtures.
        QCOMPARE(Text(model, 0, Model::kPositionColumn), QString("0"));
        QCOMPARE(Text(model, 0, Model::kNameColumn), QString("S-1"));
        QCOMPARE(Text(model, 0, Model::kElevationColumn), QString("10.00"));
        QCOMPARE(Text(model, 1, Model::kPositionColumn), QString("10"));
        QCOMPARE(Text(model, 1, Model::kNameColumn), QString("S-3"));
        // Once points exist, the note asking for sheets is cleared.
        QCOMPARE(frame.Section()->Note()->text(), QString());

        // A sheet with an all-empty heading, so it has no ground elevation.
        std::string flat = Sheet({}, {"5,10,10,5,"});
        const QString flatPath = Write("add/flat.vkr", flat);
        picked.answers = {flatPath};
        frame.Action(command::kAddPoints)->trigger();
        // While by-depth is off, the sheet is refused and not listed.
        QCOMPARE(QString::fromStdString(shown.texts.back()), flatPath + ": 地盤高 (見出し 13) がありません");
        QCOMPARE(model->rowCount(), 2);
        QCheckBox* byDepth = frame.Panel()->ByDepthBox();
        // With by-depth on, the same file is accepted. Its name comes from the file name, since
        // its heading's point number is empty.
        QTest::mouseClick(byDepth, Qt::LeftButton);
        QVERIFY(byDepth->isChecked());
        picked.answers = {flatPath};
        frame.Action(command::kAddPoints)->trigger();
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(Text(model, 2, Model::kNameColumn), QString("flat"));
        const size_t before = shown.texts.size();
        // Unchecking is refused while a sheet without elevation is listed: the box stays checked,
        // and one message names that sheet.
        QTest::mouseClick(byDepth, Qt::LeftButton);
        QVERIFY(byDepth->isChecked());
        QCOMPARE(shown.texts.size(), before + 1);
        QCOMPARE(QString::fromStdString(shown.texts.back()), flatPath + ": 地盤高 (見出し 13) がありません");
    }

    // Positions typed in the panel, their order refused in the section (and
    // for its save), moving and removing points: positions stay in their rows.
    void positionsOrderMovingAndRemoving() {
        MessageRecorder shown;
        QDir().mkpath(Path("order"));
        for (const char* name : {"a.vkr", "b.vkr", "c.vkr"}) QFile::copy(Fixture(name), Path("order/") + name);
        // Three fixture sheets at 0, 10 and 20.
        Write("order/site.vks", "vosk-site 1\nthreshold=10\nby-depth=0\n\n[point]\nsheet=a.vkr\nat=0\n\n"
                                "[point]\nsheet=b.vkr\nat=10\n\n[point]\nsheet=c.vkr\nat=20\n");
        CVoskApp app(&shown);
        QVERIFY(Start(app, Path("order/site.vks")));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.Action(command::kSiteSection)->trigger();
        SectionView* section = frame.Section();
        // b is on AP: a warning over the section, which is still drawn.
        QVERIFY(section->Note()->text().startsWith("地盤高の基準 (見出し 12) が地点によって異なります"));
        QTableView* t = frame.Panel()->Table();
        // Row 1's position 4 reaches the section at once. It marks the site unsaved, while the
        // point shown stays clean.
        TypeInCell(t, 1, Model::kPositionColumn, "4");
        QCOMPARE(section->Preview()->Section().points[1].x, 4.0);
        QCOMPARE(frame.windowTitle(), QString("site.vks* \u2013 a.vkr \u2013 Vosk"));
        // Row 2's position 3 would come after 4, so the section shows a note naming both positions
        // instead of the drawing.
        TypeInCell(t, 2, Model::kPositionColumn, "3");
        QCOMPARE(section->Note()->text(), QString("位置は左から順に大きくしてください (4, 3)"));
        const QString pdf = Path("order/refused.pdf");
        // Saving is refused with the same text as a message, and no file is written.
        QVERIFY(!section->SaveTo(pdf));
        QCOMPARE(QString::fromStdString(shown.texts.back()), QString("位置は左から順に大きくしてください (4, 3)"));
        QVERIFY(!QFile::exists(pdf));
        // Position 30 restores the order 0, 4, 30.
        TypeInCell(t, 2, Model::kPositionColumn, "30");

        // 上へ moves the point shown and keeps the positions in their rows.
        frame.ShowPoint(2);
        // Down is disabled on the last point.
        QVERIFY(!frame.Action(command::kPointDown)->isEnabled());
        // Up moves c from row 2 to row 1 and keeps c shown. Positions stay in their rows: c takes
        // 4, and b moves to 30.
        frame.Action(command::kPointUp)->trigger();
        QCOMPARE(frame.Workspace()->Current(), 1);
        QCOMPARE(QFileInfo(frame.Document()->PathName()).fileName(), QString("c.vkr"));
        QCOMPARE(Text(t->model(), 1, Model::kNameColumn), QString("S-3"));
        QCOMPARE(Text(t->model(), 1, Model::kPositionColumn), QString("4"));
        QCOMPARE(Text(t->model(), 2, Model::kNameColumn), QString("b"));
        QCOMPARE(Text(t->model(), 2, Model::kPositionColumn), QString("30"));
        // 地点の削除 takes the row with its position; the sheet stays; the next point is shown.
        frame.ShowPoint(0);
        // Up is disabled on the first point.
        QVERIFY(!frame.Action(command::kPointUp)->isEnabled());
        // Removing a takes its row and position 0. c moves up with 4 and is shown at index 0, and
        // a's sheet stays on disk.
        frame.Action(command::kRemovePoint)->trigger();
        QCOMPARE(t->model()->rowCount(), 2);
        QVERIFY(QFile::exists(Path("order/a.vkr")));
        QCOMPARE(Text(t->model(), 0, Model::kNameColumn), QString("S-3"));
        QCOMPARE(Text(t->model(), 0, Model::kPositionColumn), QString("4"));
        QCOMPARE(frame.Workspace()->Current(), 0);
        QCOMPARE(QFileInfo(frame.Document()->PathName()).fileName(), QString("c.vkr"));
        // The section redraws from the two remaining points.
        QCOMPARE(section->Preview()->Section().points.size(), size_t(2));
        // Only the refused save produced a message.
        QCOMPARE(shown.texts.size(), size_t(1));  // only the refused save spoke
        // Closed while a position is being typed: the editor's last commit
        // must not reach a site that is gone.
        t->setCurrentIndex(t->model()->index(1, Model::kPositionColumn));
        t->setFocus();
        QTest::keyClick(t, Qt::Key_F2);
        // The editor is open with "77" typed when the site closes.
        QTest::keyClicks(QApplication::focusWidget(), "77");
        frame.Action(command::kCloseSite)->trigger();
        // The site file read after closing lists c at 4; the typed 77 did not reach it.
        QVERIFY(Bytes(Path("order/site.vks")).find("sheet=c.vkr\r\nat=4\r\n") != std::string::npos);
    }

    // The threshold typed in the panel, the section saved as PDF and PNG,
    // the page drawn in the tab.
    void savesTheSection() {
        MessageRecorder shown;
        QDir().mkpath(Path("save"));
        for (const char* name : {"a.vkr", "c.vkr"}) QFile::copy(Fixture(name), Path("save/") + name);
        // Two fixture sheets at 0 and 10.
        Write("save/site.vks", "vosk-site 1\nthreshold=10\nby-depth=0\n\n[point]\nsheet=a.vkr\nat=0\n\n"
                               "[point]\nsheet=c.vkr\nat=10\n");
        CVoskApp app(&shown);
        QVERIFY(Start(app, Path("save/site.vks")));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.Action(command::kSiteSection)->trigger();
        SectionView* section = frame.Section();
        // A non-numeric threshold is refused, and the section shows a note instead.
        TypeInField(frame.Panel()->ThresholdEdit(), "abc");
        QCOMPARE(section->Note()->text(), QString("しきい値 Nd は正の数にしてください"));
        TypeInField(frame.Panel()->ThresholdEdit(), "3");
        // Threshold 3 is taken, and c's drawn point gets a depth where Nd reaches it.
        QCOMPARE(section->Preview()->Section().threshold, 3.0);
        QVERIFY(section->Preview()->Section().points[1].thresholdDepth.has_value());

        const QString pdf = Path("save/section.pdf");
        QVERIFY(section->SaveTo(pdf));
        const std::string bytes = Bytes(pdf);
        QVERIFY(bytes.starts_with("%PDF"));
        // 842 × 595 points is A4 in landscape.
        QVERIFY(bytes.find("/MediaBox [0 0 842.000000 595.000000]") != std::string::npos);
        const QString png = Path("save/section.png");
        QVERIFY(section->SaveTo(png));
        // A4 landscape at 96 dpi: 297 / 25.4 × 96 ≈ 1123 and 210 / 25.4 × 96 ≈ 794 pixels.
        QCOMPARE(QImage(png).size(), QSize(1123, 794));
        QVERIFY(shown.texts.empty());

        // 保存 with the DXF entry chosen and a name typed without a suffix:
        // the section as the tool's DXF, ".dxf" added.
        QStringList offered;
        QString startedIn;
        bool seen = false;
        // A zero timer fires once the dialog's modal loop is running, so the lambda finds the
        // dialog as the active modal widget.
        QTimer::singleShot(0, [&] {
            // The closer is given the dialog before the null check.
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            test::ModalCloser closer{f};
            if (!f) return;
            seen = true;
            offered = f->nameFilters();
            startedIn = f->directory().absolutePath();
            // The DXF filter is chosen before the name is typed, so the name without a suffix gets
            // ".dxf".
            f->selectNameFilter("DXF (*.dxf)");
            // "fileNameEdit" and "buttonBox" are object names inside Qt's widget-based
            // QFileDialog.
            auto* name = f->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setFocus();
            name->setText(QStringLiteral("断面"));  // typed keys are ASCII only
            QTest::keyClick(name, Qt::Key_Return);
        });
        // The button opens the modal dialog, and the click returns only after the timer lambda has
        // finished with it.
        QTest::mouseClick(section->findChild<QPushButton*>("saveSection"), Qt::LeftButton);
        QVERIFY(seen);
        // The dialog opens in the site file's folder.
        QCOMPARE(startedIn, QDir(Path("save")).absolutePath());  // beside the site file
        QCOMPARE(offered.first(), QString("PDF (*.pdf)"));
        QVERIFY(offered.contains("DXF (*.dxf)"));
        const std::string dxf = Bytes(Path("save/断面.dxf"));
        // DXF header groups: code 3 carries the code page name, and codes 10 and 20 carry x and y.
        // 297 × 210 is A4 landscape in millimetres.
        QVERIFY(dxf.find("$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n") != std::string::npos);
        QVERIFY(dxf.find("$EXTMAX\r\n 10\r\n297.0\r\n 20\r\n210.0\r\n") != std::string::npos);
        QVERIFY(shown.texts.empty());

        // The tab draws the page: ink on white paper.
        QImage shot = section->Preview()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) dark += qGray(shot.pixel(x, y)) < 100;
        QVERIFY(dark > 100);
    }

    // Locations and the site's values edited in the panel (a refused one
    // keeps the old value), saved, and delivered; a second delivery into the
    // same folder only when the user says so.
    void editsLocationsSavesAndDelivers() {
        MessageRecorder shown;
        QDir().mkpath(Path("survey"));
        for (const char* name : {"a.vkr", "c.vkr"}) QFile::copy(Fixture(name), Path("survey/") + name);
        // The site carries a client and a datum, which the panel shows and the delivery writes
        // out.
        const QString site = Write("survey/site.vks",
                                   "vosk-site 1\nclient=関東地方整備局\ndatum=01\nthreshold=10\nby-depth=0\n\n"
                                   "[point]\nsheet=a.vkr\nat=0\n\n[point]\nsheet=c.vkr\nat=10\n");
        CVoskApp app(&shown);
        QVERIFY(Start(app, site));
        CMainFrame& frame = *app.MainFrame();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        SitePanel* panel = frame.Panel();
        QCOMPARE(panel->ClientEdit()->text(), QString("関東地方整備局"));
        QCOMPARE(panel->DatumEdit()->text(), QString("01"));
        QTableView* t = panel->Table();
        // 61 minutes is out of range. The cell stays empty, and the site is not marked unsaved.
        TypeInCell(t, 1, Model::kLatitudeColumn, "35 61 0");
        QCOMPARE(QString::fromStdString(shown.texts.back()), QString("緯度は 0 度から 90 度まで、分と秒は 60 未満です: 35 61 0"));
        QCOMPARE(Text(t->model(), 1, Model::kLatitudeColumn), QString());
        QVERIFY(!frame.Workspace()->HasUnsavedSite());
        // The colon form is taken and shown with spaces.
        TypeInCell(t, 1, Model::kLatitudeColumn, "35:40:12.3");
        QCOMPARE(Text(t->model(), 1, Model::kLatitudeColumn), QString("35 40 12.3"));
        // Datum "x1" is refused: a second message appears and the old "01" comes back. The site is
        // still unsaved from the latitude.
        TypeInField(panel->DatumEdit(), "x1");
        QCOMPARE(shown.texts.size(), size_t(2));
        QCOMPARE(panel->DatumEdit()->text(), QString("01"));
        QVERIFY(frame.Workspace()->HasUnsavedSite());

        frame.Action(command::kSaveAll)->trigger();
        // After すべて保存, c's block holds the latitude and the site is clean.
        QVERIFY(!frame.Workspace()->HasUnsavedSite());
        QVERIFY(Bytes(site).find("sheet=c.vkr\r\nat=10\r\nlatitude=35 40 12.3\r\n") != std::string::npos);

        const QString out = Path("out");
        picked.answers = {out};
        frame.Action(command::kDeliver)->trigger();
        // The fixtures have no test date: the report says so after the folder.
        const QString report = QString::fromStdString(shown.texts.back());
        // The report gives the folder and the point count, then a line for each sheet with a
        // problem.
        QVERIFY2(report.startsWith("電子納品を書きました: " + QDir::toNativeSeparators(out) + " (2 地点)\n" +
                                   QDir::toNativeSeparators(Path("survey/a.vkr")) +
                                   ": 試験年月日 (見出し 6〜9) が日付になりません"),
                 qPrintable(report));
        // Points are delivered to SIT0001 and SIT0002 in list order, so c's XML is under SIT0002.
        // Cp932Literal matches the XML's CP932 bytes.
        const std::string xml = Bytes(out + "/BORING/TEST/SIT0002/TS000001.XML");
        QVERIFY(xml.find(Cp932Literal("<緯度_秒>12.3</緯度_秒>")) != std::string::npos);
        QVERIFY(xml.find(Cp932Literal("<発注機関名称>関東地方整備局</発注機関名称>")) != std::string::npos);
        QVERIFY(Bytes(out + "/BORING/TEST/SIT0001/TS000001.PDF").starts_with("%PDF"));
        // Site numbering now starts at 3, but the folder exists, so the app asks. No leaves it
        // unwritten.
        panel->FirstSiteBox()->setValue(3);
        shown.answers.push_back(MessageAnswer::No);
        picked.answers = {out};
        frame.Action(command::kDeliver)->trigger();
        QCOMPARE(QString::fromStdString(shown.texts.back()), QDir::toNativeSeparators(out) + ": フォルダがもうあります\n置き換えますか？");
        QVERIFY(!QFile::exists(out + "/BORING/TEST/SIT0003"));
        // With Yes, the folder is replaced: c becomes SIT0004, and the old SIT0001 is gone.
        shown.answers.push_back(MessageAnswer::Yes);
        picked.answers = {out};
        frame.Action(command::kDeliver)->trigger();
        QVERIFY(QFile::exists(out + "/BORING/TEST/SIT0004/TS000001.XML"));
        QVERIFY(!QFile::exists(out + "/BORING/TEST/SIT0001"));
    }

    // The delivery's folder chooser takes a new folder's name inside an
    // existing folder, and refuses one whose parent is not there.
    void deliversIntoAFolderNamedNew() {
        MessageRecorder shown;
        QDir().mkpath(Path("tonew"));
        QFile::copy(Fixture("a.vkr"), Path("tonew/a.vkr"));
        Write("tonew/site.vks", "vosk-site 1\nthreshold=10\nby-depth=0\n\n[point]\nsheet=a.vkr\nat=0\n");
        CVoskApp app(&shown);
        QVERIFY(Start(app, Path("tonew/site.vks")));
        CMainFrame& frame = *app.MainFrame();
        const QString parent = Path("deliveries");
        QVERIFY(QDir().mkpath(parent));
        bool seen = false;
        // The outer timer catches the folder chooser. A nested timer catches the refusal box
        // raised while Return is handled.
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            test::ModalCloser closer{f};
            QVERIFY(f);
            seen = true;
            f->setDirectory(parent);
            auto* name = f->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setFocus();
            // The parent "new" does not exist, so this name must be refused.
            QTest::keyClicks(name, "new/too");  // no folder "new" to make it in
            bool refused = false;
            QTimer::singleShot(0, [&refused] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                refused = box != nullptr;
                if (box) box->reject();
            });
            QTest::keyClick(name, Qt::Key_Return);
            // After the refusal, the chooser stays open for another try.
            QVERIFY(refused);
            QVERIFY(f->isVisible());
            name->clear();
            // setText is used because key clicks cannot type Japanese.
            name->setText("新しい納品");  // as the input method gives it
            auto* box = f->findChild<QDialogButtonBox*>("buttonBox");
            QVERIFY(box);
            QPushButton* choose = box->button(QDialogButtonBox::Open);
            // Choosing a new folder's name enables the Open button.
            QVERIFY(choose && choose->isEnabled());
            QTest::mouseClick(choose, Qt::LeftButton);
            // The dialog closes asynchronously, so its visibility is polled.
            QTRY_VERIFY(!f->isVisible());
        });
        frame.Action(command::kDeliver)->trigger();
        QVERIFY(seen);
        // The report follows the dialog's close, so it is polled for.
        QTRY_VERIFY(!shown.texts.empty());
        const QString out = parent + "/新しい納品";
        QVERIFY2(QString::fromStdString(shown.texts.back()).startsWith("電子納品を書きました: " + QDir::toNativeSeparators(out)),
                 shown.texts.back().c_str());
        QVERIFY(QFile::exists(out + "/BORING/TEST/SIT0001/TS000001.XML"));
        // The refused attempt made no "new" folder.
        QVERIFY(!QFile::exists(parent + "/new"));
    }

    // The section's save dialog lists a file's size and date in Japanese.
    void theSectionsSaveDialogShowsJapaneseSizesAndDates() {
        MessageRecorder shown;
        const QString listed = Path("listed");
        // Files whose listing the check below compares against.
        QVERIFY(test::MakeListedFiles(listed));
        QDir().mkpath(Path("dialogs"));
        QFile::copy(Fixture("a.vkr"), Path("dialogs/a.vkr"));
        Write("dialogs/site.vks", "vosk-site 1\nthreshold=10\nby-depth=0\n\n[point]\nsheet=a.vkr\nat=0\n");
        CVoskApp app(&shown);
        QVERIFY(Start(app, Path("dialogs/site.vks")));
        CMainFrame& frame = *app.MainFrame();
        frame.Action(command::kSiteSection)->trigger();
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* f = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            test::ModalCloser closer{f};
            // If no dialog is active, seen stays false and the check after the click fails.
            if (!f) return;
            seen = true;
            test::ExpectListedInJapanese(f, listed, "known.pdf");
        });
        QTest::mouseClick(frame.Section()->findChild<QPushButton*>("saveSection"), Qt::LeftButton);
        QVERIFY(seen);
    }

    // Two sheets of one point name are marked in the panel and named in the
    // delivery's report; they are still delivered.
    void pointsSharingANameAreMarked() {
        MessageRecorder shown;
        QDir().mkpath(Path("shared"));
        QFile::copy(Fixture("a.vkr"), Path("shared/a.vkr"));
        QFile::copy(Fixture("b.vkr"), Path("shared/b.vkr"));
        // a2 is a copy of a, so two sheets share the point name S-1.
        QFile::copy(Fixture("a.vkr"), Path("shared/a2.vkr"));
        Write("shared/site.vks", "vosk-site 1\nthreshold=10\nby-depth=0\n\n[point]\nsheet=a.vkr\nat=0\n\n"
                                 "[point]\nsheet=b.vkr\nat=10\n\n[point]\nsheet=a2.vkr\nat=20\n");
        CVoskApp app(&shown);
        QVERIFY(Start(app, Path("shared/site.vks")));
        CMainFrame& frame = *app.MainFrame();
        PickedFiles picked;
        app.Document()->SetFileDialogs(&picked);
        const QAbstractItemModel* model = frame.Panel()->Table()->model();
        auto note = [&](int row) { return model->data(model->index(row, Model::kNameColumn), Qt::ToolTipRole).toString(); };
        auto colour = [&](int row) { return model->data(model->index(row, Model::kNameColumn), Qt::BackgroundRole); };
        // The tooltip counts the sheets and gives their rows from 1. Both rows carry the same note
        // and the same background, and b has neither.
        QCOMPARE(note(0), QString("地点名 S-1 が 2 地点にあります (1, 3 行目)"));
        QCOMPARE(note(2), note(0));
        QVERIFY(note(1).isEmpty());
        QVERIFY(colour(0).isValid() && colour(0) == colour(2));
        QVERIFY(!colour(1).isValid());
        // A name changed in a point's heading takes the mark off at once.
        frame.ShowPoint(2);
        // Renaming a2's point removes row 0's mark at once, and undo brings it back.
        TypeHeading(frame, heading::kPointNumber, QStringLiteral("S-9"));
        QVERIFY(note(0).isEmpty());
        frame.Action(command::kUndo)->trigger();
        QVERIFY(!note(0).isEmpty());

        const QString out = Path("shared-out");
        picked.answers = {out};
        frame.Action(command::kDeliver)->trigger();
        const QString report = QString::fromStdString(shown.texts.back());
        // The report names both files with their delivery folders, SIT0001 and SIT0003, and both
        // are written.
        QVERIFY2(report.contains("\n地点名 S-1 が 2 地点にあります: " + QDir::toNativeSeparators(Path("shared/a.vkr")) +
                                 " (SIT0001), " + QDir::toNativeSeparators(Path("shared/a2.vkr")) + " (SIT0003)"),
                 qPrintable(report));
        QVERIFY(QFile::exists(out + "/BORING/TEST/SIT0003/TS000001.XML"));
    }

    // More points than a section holds: which of them it draws, and from where.
    void saysWhichPointsTheSectionDraws() {
        MessageRecorder shown;
        QDir().mkpath(Path("many"));
        // by-depth=1 is set, so the points are drawn by depth.
        std::string site = "vosk-site 1\nthreshold=10\nby-depth=1\n";
        for (int i = 0; i < 35; ++i) {
            const QString name = QStringLiteral("p%1.vkr").arg(i);
            QFile::copy(Fixture("a.vkr"), Path("many/") + name);
            site += "\n[point]\nsheet=" + name.toStdString() + "\nat=" + std::to_string(i * 10) + "\n";
        }
        Write("many/site.vks", site);
        CVoskApp app(&shown);
        QVERIFY(Start(app, Path("many/site.vks")));
        CMainFrame& frame = *app.MainFrame();
        frame.Action(command::kSiteSection)->trigger();
        SectionView* section = frame.Section();
        QCOMPARE(frame.Panel()->Table()->model()->rowCount(), 35);
        // At most 30 of the 35 points are drawn, starting with the first.
        QCOMPARE(section->DrawnNote()->text(), QString("断面図には 1〜30 地点目を描きます (全 35 地点、一度に 30 地点まで)"));
        QCOMPARE(section->Note()->text(), QString());
        // The last start is 35 − 30 + 1 = 6.
        QCOMPARE(section->FirstDrawnBox()->maximum(), 6);
        section->FirstDrawnBox()->setFocus();
        // PageUp steps ten from 1 to 11, which the box holds at its maximum 6, so points 6 to 35
        // are drawn.
        QTest::keyClick(section->FirstDrawnBox(), Qt::Key_PageUp);  // ten up, held at the last start
        QCOMPARE(section->DrawnNote()->text(), QString("断面図には 6〜35 地点目を描きます (全 35 地点、一度に 30 地点まで)"));
        // Point 6 is p5, since the file names count from 0.
        QCOMPARE(QString::fromStdString(section->Preview()->Section().points.front().file),
                 QDir::toNativeSeparators(Path("many/p5.vkr")));
        QVERIFY(shown.texts.empty());
    }
};

}  // namespace vosk

// QTEST_MAIN makes the QApplication and runs each private slot, with init before every test; the
// .moc include is needed because the QObject class is declared in this .cpp.
QTEST_MAIN(vosk::SiteWindowTest)
#include "site_window_test.moc"
