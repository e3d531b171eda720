// The main window, the view and the file commands, driven through the real
// widgets under the offscreen platform.

#include <QAbstractFileIconProvider>
#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTableWidget>
#include <QTranslator>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "entry/blow_table_text.h"
#include "platform/cp932.h"
#include "ui/entry/blow_data_dlg.h"
#include "ui/entry/heading_dlg.h"
#include "ui/widgets/dialog_support.h"
#include "app/qt_japanese.h"
#include "tests/ui/modal_closer.h"
#include "ui/section/field_import_dlg.h"
#include "app/site_points_model.h"
#include "app/site_workspace.h"
#include "ui/section/section_view.h"
#include "ui/site/site_panel.h"
#include "app/vosk_app.h"
#include "app/vosk_doc.h"
#include "app/vosk_view.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/sheet_output.h"
#include "platform/string_table.h"
#include "render/report_page.h"
#include "settings/settings_store.h"
#include "tests/core/path_kinds.h"
#include "tests/core/xlsx_reader.h"
#include "ui/widgets/enter_key_filter.h"

namespace vosk {

// Answers the file dialogs from a script and remembers what they were asked.
class ScriptedDialogs : public FileDialogs {
public:
    // Records the filter and start folder, counts the ask, then hands back the next scripted
    // answer. The unnamed middle parameter is ignored, so no test can check it.
    std::optional<QString> OpenPath(const QString& filter, const QString&, const QString& startFolder) override {
        lastFilter = filter;
        lastStartFolder = startFolder;
        ++asked;
        return Next();
    }
    // Same pattern as OpenPath, but records the initial name the save dialog would show. Tests
    // read lastInitial to check the name a command offers, such as fifty.pdf or wb.xlsx beside the
    // open sheet.
    std::optional<QString> SavePath(const QString& filter, const QString& initial) override {
        lastFilter = filter;
        lastInitial = initial;
        ++asked;
        return Next();
    }
    // Records only the start folder and leaves lastFilter as the previous open or save ask set it.
    // A test that reads lastFilter after a folder ask therefore sees the earlier filter.
    std::optional<QString> FolderPath(const QString&, const QString& startFolder) override {
        lastStartFolder = startFolder;
        ++asked;
        return Next();
    }
    // Answers are taken front first, one per ask of any kind. Once the list is empty, every ask
    // returns nullopt. Tests script a cancel either by leaving the list empty or by running out of
    // answers.
    std::optional<QString> Next() {
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }
    // Answers must be listed in the order the command asks. For example, the field import asks for
    // the record and then the folder, so its list is {csv, folder}.
    QStringList answers;
    QString lastFilter, lastStartFolder, lastInitial;
    // Counts asks of every kind. Tests compare it before and after a command to prove the command
    // asked nothing, for instance a second Save on a named file.
    int asked = 0;
};

// Each private slot is one QtTest case. init builds a fresh document and window before each case,
// and cleanup destroys them after. The temporary folder, the environment and the Settings() store
// outlive single cases.
class AppTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // frame_ is built from doc_.get(), so cleanup resets frame_ first and the window never
    // outlives the document it points at.
    std::unique_ptr<CVoskDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    // The document keeps a pointer to this object. init resets it by assignment, which keeps the
    // same address, so the pointer set by SetFileDialogs stays valid.
    ScriptedDialogs dialogs_;

    // Files land in one temporary folder shared by every case in the run. A name such as fifty.vkr
    // is rewritten by each case that uses it.
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // An unreadable or absent file becomes the text "<missing>". A byte comparison then fails and
    // shows a readable value instead of needing an optional.
    static std::string Bytes(const QString& path) {
        return ReadFileBytes(std::filesystem::path(path.toStdString())).value_or("<missing>");
    }
    // Opens in binary and truncates, so CRLF line ends and CP932 bytes reach the disk unchanged.
    // Errors are not checked here; the assertions that read the file back catch them.
    void Write(const QString& path, const std::string& bytes) {
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
    }
    // The rules a vertical scan at paper position `xMm` crosses from `topMm`
    // to `bottomMm` on a picture of the page whose paper is `paper` (pixels).
    static int RulesCrossed(const QImage& image, QRect paper, double xMm, double topMm, double bottomMm) {
        // Assumes the paper rectangle is an A4 portrait page, 210 × 297 mm. For example, paper 794
        // px wide gives about 3.78 px per millimetre.
        const double perMmX = paper.width() / 210.0, perMmY = paper.height() / 297.0;
        // Truncation puts the scan column on the left edge of the pixel holding xMm.
        const int x = paper.left() + static_cast<int>(xMm * perMmX);
        int rules = 0;
        bool inRule = false;
        // Both ends are inclusive: the loop continues while y is at most the bottom position,
        // compared as a double.
        for (int y = paper.top() + static_cast<int>(topMm * perMmY); y <= paper.top() + bottomMm * perMmY; ++y) {
            // Any pixel with grey below 224 counts as ink. Anti-aliased, lighter edges of a thin
            // rule are therefore still part of it.
            bool dark = qGray(image.pixel(x, y)) < 224;
            // Counts only the transition from light to dark. A rule several pixels thick counts
            // once, while two rules with no light pixel between them count as one.
            rules += dark && !inRule;
            inRule = dark;
        }
        return rules;
    }
    // The paper on a picture of the preview: the white pixels' bounding box.
    static QRect Paper(const QImage& image) {
        // Unites every exactly white pixel into one box. Callers fill the background dark grey
        // first so that only the drawn paper is pure white.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == qRgb(255, 255, 255)) box |= QRect(x, y, 1, 1);
        return box;
    }

    // The stroked lines of page 1 of a PDF as poppler reads them: each
    // width and the box around all of them, in points.
    struct Strokes {
        std::vector<double> widths;
        QRectF bounds;
    };
    static std::optional<Strokes> PageStrokes(const QString& pdf) {
        // The SVG is written next to the PDF under the same name plus .svg.
        const QString svg = pdf + ".svg";
        // Converts page 1 only. A nonzero exit of pdftocairo, including its absence, gives
        // nullopt; the stroke test skips earlier when the program is not found.
        if (QProcess::execute("pdftocairo", {"-svg", "-f", "1", "-l", "1", pdf, svg}) != 0) return std::nullopt;
        QFile file(svg);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        // Static, so both patterns are compiled once per run. width captures the number after
        // stroke-width. number matches a signed decimal with an optional exponent and ignores
        // letters, which lets it pull numbers out of both transforms and path data.
        static const QRegularExpression width("stroke-width:([0-9.eE+-]+)"), number("-?[0-9.]+(?:[eE][+-]?[0-9]+)?");
        Strokes strokes;
        QXmlStreamReader xml(&file);
        while (!xml.atEnd()) {
            // Only start tags of path elements are examined. Groups, text and every other element
            // are passed over.
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("path")) continue;
            const QString style = xml.attributes().value("style").toString();
            auto w = width.match(style);
            // A path with a stroke width but stroke:none draws no line, so its width is not
            // counted.
            if (!w.hasMatch() || style.contains("stroke:none")) continue;
            QList<double> m;  // matrix(a,b,c,d,e,f)
            for (auto it = number.globalMatch(xml.attributes().value("transform").toString()); it.hasNext();)
                m << it.next().captured().toDouble();
            // If the transform is absent or does not yield six numbers, the identity matrix is
            // used.
            if (m.size() != 6) m = {1, 0, 0, 1, 0, 0};
            // The drawn width is the style width times the square root of the matrix's absolute
            // determinant. For example, stroke-width 0.5 under matrix(2,0,0,2,e,f) gives 0.5 × √4
            // = 1.0 pt.
            strokes.widths.push_back(w.captured(1).toDouble() * std::sqrt(std::abs(m[0] * m[3] - m[1] * m[2])));
            // Every number in the path data is taken, in pairs, as an x,y point; command letters
            // do not match the pattern.
            QList<double> d;
            for (auto it = number.globalMatch(xml.attributes().value("d").toString()); it.hasNext();)
                d << it.next().captured().toDouble();
            // Stops one short of the end, so an odd trailing number is ignored.
            for (qsizetype i = 0; i + 1 < d.size(); i += 2) {
                QPointF p(m[0] * d[i] + m[2] * d[i + 1] + m[4], m[1] * d[i] + m[3] * d[i + 1] + m[5]);
                // The point gets a tiny size because QRectF's union skips null (zero-size)
                // rectangles, and a bare point would never enter the bounds.
                strokes.bounds |= QRectF(p, QSizeF(1e-6, 1e-6));
            }
        }
        // Sorting makes two PDFs comparable width by width even when their lines are drawn in
        // another order.
        std::sort(strokes.widths.begin(), strokes.widths.end());
        return strokes;
    }

    // Builds a small data sheet in memory. firstHeading follows $$Z and is read back as survey
    // name 1. Row r reads "3,r×10,10,3," so the second field grows by 10 per row. For example,
    // Sheet(2) yields the rows 3,10,10,3 and 3,20,10,3.
    static std::string Sheet(int rows, const std::string& firstHeading = "name") {
        std::string s = "$$_VSKTARVO100\r\n$$Z\r\n" + firstHeading + "\r\n$$C\r\n";
        for (int r = 1; r <= rows; ++r) s += "3," + std::to_string(r * 10) + ",10,3,\r\n";
        return s;
    }

    // Runs command `id` from its menu item and `act` on the dialog it opens.
    template <typename Dialog>
    void RunDialog(int id, const std::function<void(Dialog&)>& act) {
        // QVERIFY inside the lambda only returns from the lambda. This flag lets the outer check
        // fail when no dialog of the expected type was driven.
        bool driven = false;
        // trigger() opens a modal dialog and blocks in its event loop. A zero timer runs inside
        // that loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            test::ModalCloser closer{d};
            QVERIFY(QTest::qWaitForWindowActive(d));
            act(*d);
            driven = true;
        });
        // Returns only after the dialog has closed, so the flag can be checked right after.
        frame_->Action(id)->trigger();
        QVERIFY(driven);
    }
    // The heading dialog from the menu: survey name 1 set to `name`, OK.
    void TypeSurveyName(const QString& name) {
        // Finds the survey name field by the object name HeadingFieldName gives it. If that name
        // does not match, findChild returns null.
        RunDialog<CHeadingDlg>(command::kHeading, [&](CHeadingDlg& d) {
            d.findChild<QLineEdit*>(HeadingFieldName(heading::kSurveyName1))->setText(name);
            d.accept();
        });
    }
    // Headings are stored as CP932 bytes. They are converted to UTF-8 here so tests can compare
    // them with UTF-8 literals.
    std::string SurveyName() const { return Cp932ToUtf8(doc_->Survey().heading[heading::kSurveyName1]); }

    // A drag event as the window gets it; QApplication routes drops only
    // for a drag its own drag manager runs.
    void Deliver(QEvent* event) { static_cast<QObject*>(frame_.get())->event(event); }

private slots:
    // Runs once before all cases. It points VOSK_DRIVES and XDG_CONFIG_HOME into the temporary
    // folder, so settings read and written during the run stay inside it.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("VOSK_DRIVES", Path("drives").toUtf8());
        qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    }

    void init() {
        // Each case starts from default settings. The view's initial update runs before the new
        // document, so the window is in its first-shown state when the case begins.
        Settings() = SettingsStore{};
        doc_ = std::make_unique<CVoskDoc>();
        doc_->SetFileDialogs(&dialogs_);
        dialogs_ = ScriptedDialogs{};
        frame_ = std::make_unique<CMainFrame>(doc_.get());
        frame_->View()->OnInitialUpdate();
        doc_->OnNewDocument();
    }

    void cleanup() {
        frame_.reset();
        doc_.reset();
    }

    // Menu captions keep half-width katakana and the &-mnemonics exactly as listed, in this order,
    // separators included.
    void menusCarryEveryCaptionInOrder() {
        QStringList titles;
        for (QAction* a : frame_->menuBar()->actions()) titles << a->text();
        QCOMPARE(titles, (QStringList{"ﾌｧｲﾙ(&F)", "編集(&E)", "データ(&A)", "地点(&P)", "表示(&V)", "設定(&S)", "ﾍﾙﾌﾟ(&H)"}));
        // The site's menu shows only while a site is open.
        QVERIFY(!frame_->MenuAt(menu::kSite)->menuAction()->isVisible());
        // The file menu list also checks where the separators go and the position of both
        // recent-file submenus.
        QMenu* file = frame_->MenuAt(menu::kFile);
        QStringList items;
        for (QAction* a : file->actions()) items << (a->isSeparator() ? QString("-") : a->text());
        QCOMPARE(items, (QStringList{"新規作成(&N)", "開く(&O)...", "上書き保存(&S)", "名前を付けて保存(&A)...", "-",
                                     "CSV の取り込み(&I)...", "CSV の書き出し(&E)...", "野帳データの取り込み(&F)...",
                                     "図面の書き出し(&G)...", "Excel ブックに書き出し...", "-", "印刷(&P)...", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)", "ﾌﾟﾘﾝﾀの設定(&R)...", "-",
                                     "地点ファイルを開く(&T)...", "新しい地点ファイル(&W)...", "すべて保存(&L)",
                                     "最近使った地点ﾌｧｲﾙ", "-", "最近使ったﾌｧｲﾙ", "-",
                                     "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)"}));
        // Shortcuts, status tips and tool tips are read from the actions themselves, so one table
        // change shows up here.
        QCOMPARE(frame_->Action(command::kOpen)->shortcut(), QKeySequence("Ctrl+O"));
        QCOMPARE(frame_->Action(command::kPrint)->shortcut(), QKeySequence("Ctrl+P"));
        QCOMPARE(frame_->Action(command::kSave)->statusTip(), QString("作業中のﾌｧｲﾙを上書きして保存"));
        QCOMPARE(frame_->Action(command::kNextPage)->toolTip(), QString("次頁"));
        QCOMPARE(frame_->Action(command::kPreviousPage)->toolTip(), QString("前頁"));
        QCOMPARE(frame_->windowTitle(), QString("無題 - Vosk"));
        // The status bar starts on the idle prompt from kIdlePrompt.
        QCOMPARE(frame_->statusBar()->currentMessage(), QString::fromUtf8(kIdlePrompt.data()));
    }

    // On a new document only the JACIC soil name command is off, because heading field 51 is empty
    // there; the next case traces that rule.
    void commandsWithoutTheirDialogsAreGreyed() {
        frame_->UpdateCommandUi();
        for (int id : {command::kJacicSoilName})
            QVERIFY2(!frame_->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        for (int id : {command::kNew, command::kOpen, command::kSave, command::kSaveAs, command::kPrint, command::kHeading, command::kPageFooter, command::kBlowData,
                       command::kSoilName, command::kAbout, command::kExit})
            QVERIFY(frame_->Action(id)->isEnabled());
    }

    // Tries each text in field 51. "", "0", "2" and "abc" leave the plain soil name command on.
    // "1", " 1", "01" and "1.5" all turn it off and the JACIC one on, so leading spaces, leading
    // zeros and a fractional tail still read as 1.
    void soilNameCommandFollowsHeadingField51() {
        QAction* soilName = frame_->Action(command::kSoilName);
        QCOMPARE(soilName->text(), QString("土質名(&D)"));
        const std::string saved = doc_->Survey().heading[heading::kJacicSoilNames];
        // Field 51 read as an integer: only 1 chooses the JACIC dialog.
        for (auto [field, enabled] : {std::pair{"", true}, {"0", true}, {"2", true}, {"abc", true}, {"1", false},
                                      {" 1", false}, {"01", false}, {"1.5", false}}) {
            // UpdateCommandUi must run after each change; the actions do not follow the heading by
            // themselves in this test.
            doc_->Survey().heading[heading::kJacicSoilNames] = field;
            frame_->UpdateCommandUi();
            QVERIFY2(soilName->isEnabled() == enabled, field);
            QVERIFY2(frame_->Action(command::kJacicSoilName)->isEnabled() == !enabled, field);
        }
        // The field is put back and the actions refreshed, leaving the document as the loop found
        // it.
        doc_->Survey().heading[heading::kJacicSoilNames] = saved;
        frame_->UpdateCommandUi();
    }

    // Each change is opened from its menu command and named after it in the undo caption.
    void editMenuUndoesAndRedoesEveryChangeByItsName() {
        const QString path = Path("steps.vkr");
        Write(path, Sheet(2));
        QVERIFY(doc_->OpenDocumentFile(path));
        QMenu* edit = frame_->MenuAt(menu::kEdit);
        QStringList items;
        for (QAction* a : edit->actions()) items << a->text();
        QCOMPARE(items, (QStringList{"元に戻す", "やり直し"}));
        QAction* undo = frame_->Action(command::kUndo);
        QAction* redo = frame_->Action(command::kRedo);
        QCOMPARE(edit->actions(), (QList<QAction*>{undo, redo}));
        QCOMPARE(undo->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(redo->shortcut(), QKeySequence("Ctrl+Y"));
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());

        // The heading dialog's change is one step, and it marks the title with an asterisk.
        TypeSurveyName("山田台地");
        QCOMPARE(undo->text(), QString("元に戻す: 見出し"));
        QCOMPARE(frame_->windowTitle(), QString("steps.vkr* - Vosk"));
        // The pasted line "4\t35" adds one row to the two from Sheet(2), giving the three rows
        // checked next.
        RunDialog<CBlowDataDlg>(command::kBlowData, [](CBlowDataDlg& d) {
            QGuiApplication::clipboard()->setText("4\t35\n");
            d.Grid()->setFocus();
            QTest::keyClick(d.Grid(), Qt::Key_V, Qt::ControlModifier);
            d.OkButton()->click();
        });
        QCOMPARE(CountBlowRows(doc_->Survey()), 3);
        QCOMPARE(undo->text(), QString("元に戻す: 測定データ"));
        // A dialog that changes nothing is no step.
        RunDialog<CHeadingDlg>(command::kHeading, [](CHeadingDlg& d) { d.accept(); });
        QCOMPARE(doc_->UndoStack().count(), 2);

        // Undo from the menu: one dialog's change at a time.
        edit->actions()[0]->trigger();
        // One undo takes back only the paste: the rows drop to 2 while the name typed earlier
        // stays.
        QCOMPARE(CountBlowRows(doc_->Survey()), 2);
        QCOMPARE(SurveyName(), std::string("山田台地"));
        QCOMPARE(undo->text(), QString("元に戻す: 見出し"));
        QCOMPARE(redo->text(), QString("やり直し: 測定データ"));
        QVERIFY(redo->isEnabled());
        // The second undo returns the heading to "name", the heading Sheet(2) wrote.
        edit->actions()[0]->trigger();
        QCOMPARE(SurveyName(), std::string("name"));
        // Back at the file as opened: no unsaved mark.
        QCOMPARE(frame_->windowTitle(), QString("steps.vkr - Vosk"));
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QString("元に戻す"));
        // Two redos replay both steps in their first order.
        edit->actions()[1]->trigger();
        edit->actions()[1]->trigger();
        QCOMPARE(SurveyName(), std::string("山田台地"));
        QCOMPARE(CountBlowRows(doc_->Survey()), 3);
        QVERIFY(!redo->isEnabled());

        // Save keeps the steps; the mark follows them from the step saved.
        frame_->Action(command::kSave)->trigger();
        // Saving moves the clean point to the current step without clearing the stack.
        QCOMPARE(frame_->windowTitle(), QString("steps.vkr - Vosk"));
        QCOMPARE(undo->text(), QString("元に戻す: 測定データ"));
        // Undoing past the saved step marks the title again; redo at 439 returns to the saved step
        // and clears the mark.
        edit->actions()[0]->trigger();
        QCOMPARE(frame_->windowTitle(), QString("steps.vkr* - Vosk"));
        QCOMPARE(CountBlowRows(doc_->Survey()), 2);
        edit->actions()[1]->trigger();
        QCOMPARE(frame_->windowTitle(), QString("steps.vkr - Vosk"));

        // New and Open start without steps.
        frame_->Action(command::kNew)->trigger();
        // New starts with an empty stack, so undo is off.
        QVERIFY(!undo->isEnabled());
        TypeSurveyName("x");
        // Reopening also clears the steps. UpdateCommandUi runs so the action states match the
        // reopened document before they are read.
        QVERIFY(doc_->OpenDocumentFile(path));
        frame_->UpdateCommandUi();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
    }

    // Records 101 steps, step i setting the name to i. Undo stops after 100, so the state before
    // step 1 is gone and the last undo leaves "1". The cap of 200 stops the loop should undo never
    // turn off.
    void aHundredStepsAreKept() {
        for (int i = 1; i <= 101; ++i) {
            auto before = std::make_unique<SurveyData>(doc_->Survey());
            doc_->Survey().heading[heading::kSurveyName1] = std::to_string(i);
            // RecordChange takes the copy made before the edit as the state to restore.
            doc_->RecordChange(QStringLiteral("見出し"), std::move(before));
        }
        frame_->UpdateCommandUi();
        int undone = 0;
        while (frame_->Action(command::kUndo)->isEnabled() && undone < 200) {
            frame_->Action(command::kUndo)->trigger();
            ++undone;
        }
        QCOMPARE(undone, 100);
        QCOMPARE(SurveyName(), std::string("1"));
    }

    void csvMenuImportsANewDocumentAndExportsAsTheToolDoes() {
        // The recorder collects each message the document would show, in order.
        MessageRecorder messages;
        const QString sheet = Path("csv.vkr");
        Write(sheet, Sheet(1, "kept"));
        QVERIFY(doc_->OpenDocumentFile(sheet));

        // Refused: the line, the tool's message, and the document as it was.
        Write(Path("bad.csv"), "N,h\n5,10\n6,10\n");
        // A byte not valid in the file's text is refused with its own message.
        Write(Path("bytes.csv"), "5,10,\xFF\n");
        dialogs_.answers = {Path("bad.csv"), Path("bytes.csv"), Path("missing.csv")};
        for (int i = 0; i < 3; ++i) frame_->Action(command::kImportCsv)->trigger();
        QCOMPARE(messages.texts,
                 (std::vector<std::string>{FormatMessageText(4106, "3") + "\n同じ深度 (10 cm) のデータが 2 行目にあります。",
                                           std::string(MessageText(4104)),
                                           FormatMessageText(32795, Path("missing.csv").toStdString())}));
        // The filter uses the "name|pattern|" form the dialogs expect.
        QVERIFY(dialogs_.lastFilter.startsWith("CSV ファイル(*.csv)|*.csv|"));
        QCOMPARE(doc_->PathName(), sheet);
        // After every refusal the open sheet and its heading are left as they were.
        QCOMPARE(SurveyName(), std::string("kept"));

        // Taken: a new document, Δh and Nd derived as the tool derives them.
        messages.texts.clear();
        // A CP932 file with a Japanese header whose rows are out of depth order (25, then 10). The
        // export below lists them by depth: 0.10 then 0.25, with Δh 10 and 15.
        Write(Path("in.csv"), *Utf8ToCp932("打撃回数,深さ,記事\r\n3,25,自沈\r\n5,10,\r\n"));
        dialogs_.answers = {Path("in.csv")};
        frame_->Action(command::kImportCsv)->trigger();
        QVERIFY(messages.texts.empty());
        // The import gives an untitled, unsaved document; the CSV path is not adopted as its name.
        QCOMPARE(doc_->PathName(), QString());
        QCOMPARE(frame_->windowTitle(), QString("無題* - Vosk"));
        QCOMPARE(SurveyName(), std::string());
        QCOMPARE(CountBlowRows(doc_->Survey()), 2);
        QCOMPARE(frame_->Action(command::kUndo)->text(), QString("元に戻す: CSV の取り込み"));

        // Export: the tool's CSV file, with the byte-order mark a spreadsheet
        // opened by double-click needs; .csv added to a name without extension.
        dialogs_.answers = {Path("out")};
        frame_->Action(command::kExportCsv)->trigger();
        // Nd follows N × 10 / Δh. For example, 5 blows over 10 cm gives 5, and 3 blows over 15 cm
        // gives 2. The first three bytes are the UTF-8 byte-order mark.
        QCOMPARE(Bytes(Path("out.csv")), std::string("\xEF\xBB\xBF深度 (m),打撃回数 N,貫入深さ h (cm),貫入量 Δh (cm),Nd,記事\r\n"
                                                     "0.10,5,10,10,5,\r\n0.25,3,25,15,2,自沈\r\n"));

        // The import is one step: undo gives the empty new document.
        frame_->Action(command::kUndo)->trigger();
        QCOMPARE(CountBlowRows(doc_->Survey()), 0);
        QCOMPARE(frame_->windowTitle(), QString("無題 - Vosk"));
    }

    // ファイル → 図面の書き出し: the open sheet as the tool's render writes it,
    // the kind told by the name's suffix.
    void drawingExportWritesTheSheetAsTheToolDoes() {
        MessageRecorder messages;
        // Fifty rows at 41 a page make two pages.
        Write(Path("fifty.vkr"), Sheet(50));  // two pages
        QVERIFY(doc_->OpenDocumentFile(Path("fifty.vkr")));
        // Moves the view to page 2, which the PNG export below must show.
        frame_->Action(command::kNextPage)->trigger();

        // Offered beside the sheet; a name without a suffix is a PDF of every page.
        dialogs_.answers = {Path("drawing")};
        frame_->Action(command::kExportDrawing)->trigger();
        QCOMPARE(dialogs_.lastInitial, Path("fifty.pdf"));
        QVERIFY(dialogs_.lastFilter.startsWith("PDF (*.pdf)|*.pdf|"));
        const std::string pdf = Bytes(Path("drawing.pdf"));
        QVERIFY(pdf.starts_with("%PDF"));
        size_t pages = 0;
        // Counts page objects without the page tree. A match followed by "s" is "/Type /Pages" and
        // is skipped, so two pages and one tree count 2.
        for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
            pages += pdf.compare(at, 12, "/Type /Pages") != 0;
        QCOMPARE(pages, size_t(2));

        // A picture: the page shown in the window, as the window draws it.
        dialogs_.answers = {Path("page.png")};
        frame_->Action(command::kExportDrawing)->trigger();
        // The expected picture is page 2 drawn at 96 dpi with the same survey and settings the
        // window uses.
        QImage expected = RenderPageImage(96, [&](Canvas& c) { DrawSheetPage(c, doc_->Survey(), Settings(), 2); });
        QCOMPARE(QImage(Path("page.png")).convertToFormat(QImage::Format_RGB32), expected);

        // A DXF: both pages side by side on one drawing.
        QVERIFY(dialogs_.lastFilter.contains("DXF (*.dxf)|*.dxf|"));
        // The upper-case suffix .DXF is still taken as a DXF.
        dialogs_.answers = {Path("drawing.DXF")};
        frame_->Action(command::kExportDrawing)->trigger();
        const std::string dxf = Bytes(Path("drawing.DXF"));
        QVERIFY(dxf.find("$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n") != std::string::npos);
        // The extents are 430 × 297, which is 10 mm more than two A4 widths side by side, at A4
        // height.
        QVERIFY(dxf.find("$EXTMAX\r\n 10\r\n430.0\r\n 20\r\n297.0\r\n") != std::string::npos);
        QVERIFY(messages.texts.empty());

        // Cancelled: nothing asked further. Unwritable: the save failure, the file before kept.
        dialogs_.answers = {};
        frame_->Action(command::kExportDrawing)->trigger();
        QVERIFY(messages.texts.empty());
        // A folder that does not exist makes the save fail. The test checks that the folder is not
        // created.
        dialogs_.answers = {Path("no/such/drawing.pdf")};
        frame_->Action(command::kExportDrawing)->trigger();
        QCOMPARE(messages.texts, std::vector<std::string>{std::string(MessageText(message::kSaveFailed))});
        QVERIFY(!QFileInfo::exists(Path("no")));
    }

    // Exports the open sheet alone through the same Excel workbook path used elsewhere.
    void exportWorkbookWritesTheOpenSheet() {
        Write(Path("wb.vkr"), Sheet(3));
        QVERIFY(doc_->OpenDocumentFile(Path("wb.vkr")));
        QAction* action = frame_->Action(command::kExportWorkbook);
        QVERIFY(frame_->MenuAt(menu::kFile)->actions().contains(action));
        QVERIFY(action->isEnabled());

        // Cancelled: nothing written, nothing said.
        MessageRecorder shown;
        // There are no answers yet, so this is a cancelled ask. It still records the filter and
        // the initial name.
        action->trigger();
        QCOMPARE(dialogs_.asked, 1);
        QCOMPARE(dialogs_.lastInitial, Path("wb.xlsx"));  // beside the sheet, named after it
        QVERIFY(dialogs_.lastFilter.startsWith("Excel ブック(*.xlsx)|*.xlsx|"));
        QVERIFY(!QFileInfo::exists(Path("wb.xlsx")));

        // This answer is used by the trigger on the next line.
        dialogs_.answers = {Path("book")};  // no extension: .xlsx added
        action->trigger();
        QVERIFY(shown.texts.empty());
        const std::optional<test::XlsxBook> book = test::ReadXlsx(Bytes(Path("book.xlsx")));
        QVERIFY(book);
        // One sheet gives two sheets: the 一覧 list first, then the sheet itself.
        QCOMPARE(book->sheets.size(), size_t(2));
        QCOMPARE(book->sheets[0].name, std::string("一覧"));
        QCOMPARE(book->sheets[1].name, std::string("wb"));  // no point number: the file's name
        const test::XlsxCell* n = book->sheets[1].At("E6");  // N of the third row, as a number
        QVERIFY(n && n->IsNumber());
        QCOMPARE(n->value, std::string("3"));
        // The one data sheet brings one chart part.
        QVERIFY(book->files.count("xl/charts/chart1.xml"));

        // Somewhere it cannot be written: said as a failed save is.
        QDir(dir_.path()).mkpath("folder.xlsx/x");
        dialogs_.answers = {Path("folder.xlsx")};
        action->trigger();
        // Exactly one message, the failed-save text.
        QCOMPARE(shown.texts.size(), size_t(1));
        QCOMPARE(shown.texts[0], std::string(MessageText(message::kSaveFailed)));
    }

    void pageTurning() {
        CVoskView* view = frame_->View();
        // Empty table: one page, both page commands off, PageDown does nothing.
        QVERIFY(!frame_->Action(command::kNextPage)->isEnabled());
        // With the empty table there is one page, so PageDown leaves page 1.
        QTest::keyClick(view, Qt::Key_PageDown);
        QCOMPARE(view->CurrentPage(), 1);

        // 41 rows a page: fifty rows make two pages.
        Write(Path("fifty.vkr"), Sheet(50));  // 41 rows a page: two pages
        QVERIFY(doc_->OpenDocumentFile(Path("fifty.vkr")));
        QVERIFY(frame_->Action(command::kNextPage)->isEnabled());
        QCOMPARE(frame_->PageIndicator()->text(), QString("1 / 2 ページ"));
        // The Down key also turns the page, like PageDown.
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(view->CurrentPage(), 2);
        QCOMPARE(frame_->PageIndicator()->text(), QString("2 / 2 ページ"));
        // On the last page Down does nothing.
        QTest::keyClick(view, Qt::Key_Down);  // the last page stays
        QCOMPARE(view->CurrentPage(), 2);
        QTest::keyClick(view, Qt::Key_PageUp);
        QCOMPARE(view->CurrentPage(), 1);
        frame_->Action(command::kNextPage)->trigger();
        QCOMPARE(view->CurrentPage(), 2);
        frame_->Action(command::kPreviousPage)->trigger();
        QCOMPARE(view->CurrentPage(), 1);

        // Rows gone while on page 3 of a longer sheet: the next count brings it back to 1.
        view->Pages().currentPage = 3;
        // Ten rows fit on one page. The page set to 3 above is out of range now, and the next page
        // count puts the view back on page 1.
        Write(Path("ten.vkr"), Sheet(10));
        QVERIFY(doc_->OpenDocumentFile(Path("ten.vkr")));
        // Next page on a one-page sheet keeps the view on 1, proving the stale 3 was replaced.
        frame_->Action(command::kNextPage)->trigger();
        QCOMPARE(view->CurrentPage(), 1);
    }

    // A new site file made while a sheet is open takes that sheet as its
    // first point, even without a ground elevation (the section says why
    // it is not drawn, nothing is asked).
    void aNewSiteStartsWithTheOpenSheet() {
        // No message may be shown in this case.
        MessageRecorder shown;
        Write(Path("open.vkr"), Sheet(3));
        QVERIFY(doc_->OpenDocumentFile(Path("open.vkr")));
        dialogs_.answers = {Path("with-open.vks")};
        // The only answer is the path of the new site file.
        frame_->Action(command::kNewSite)->trigger();
        SiteWorkspace* site = frame_->Workspace();
        QVERIFY(site);
        QCOMPARE(site->Count(), 1);
        // The shown document is still the open sheet, now belonging to the site.
        QCOMPARE(QFileInfo(frame_->Document()->PathName()).fileName(), QString("open.vkr"));
        const QAbstractItemModel* model = frame_->Panel()->Table()->model();
        QCOMPARE(model->data(model->index(0, SitePointsModel::kFileColumn)).toString(), QString("open.vkr"));
        frame_->Action(command::kSiteSection)->trigger();
        // The section shows why the point is left out: heading 13 is empty in the generated sheet.
        QCOMPARE(frame_->Section()->Note()->text(), Path("open.vkr") + ": 地盤高 (見出し 13) がありません");
        QVERIFY(shown.texts.empty());
        // Closed here, so the site is gone before cleanup destroys the window.
        frame_->CloseSite();
    }

    // A field record becomes a folder of sheets and a site: the site opens in
    // the window, its first point's sheet shown; a refused one lists its
    // problems and writes nothing.
    void fieldRecordOpensAsASite() {
        // The record lists K-2 first, yet the checks below expect K-1 as the first point and the
        // sheet shown.
        MessageRecorder shown;
        const QString csv = Path("field.csv");
        Write(csv,
              "PointName,PointNumber,Sequence,BlowCount,PenetrationCm,CumulativeDepthCm,RecordedAt\r\n"
              "K-2,2,1,4,10,10,2026-09-30 09:00:00\r\n"
              "K-1,1,1,3,5,5,2026-09-30 08:10:00\r\n"
              "K-1,1,2,6,10,15,2026-09-30 08:11:00\r\n");
        // Two asks: the record first, then the output folder.
        dialogs_.answers = {csv, Path("field-out")};
        dialogs_.asked = 0;
        frame_->Action(command::kImportField)->trigger();
        QCOMPARE(dialogs_.asked, 2);
        // The folder ask starts in the folder holding the record.
        QCOMPARE(dialogs_.lastStartFolder, dir_.path());  // the folder is asked beside the record
        QVERIFY(frame_->Workspace());
        // The site file takes the record's base name, field.vks, inside the chosen folder.
        QCOMPARE(frame_->Workspace()->FilePath(), Path("field-out/field.vks"));
        const QAbstractItemModel* points = frame_->Panel()->Table()->model();
        QCOMPARE(points->rowCount(), 2);
        QCOMPARE(points->data(points->index(1, SitePointsModel::kFileColumn)).toString(), QString("K-2.vkr"));
        CVoskDoc* shown1 = frame_->Document();
        QCOMPARE(QFileInfo(shown1->PathName()).fileName(), QString("K-1.vkr"));
        QCOMPARE(shown1->Survey().heading[heading::kPointNumber], std::string("K-1"));
        // Six blows over 10 cm gives Nd 6, matching N × 10 / Δh.
        QCOMPARE(shown1->Survey().blow[2][4], std::string("6"));  // Nd of 6 blows over 10 cm
        QVERIFY(QFileInfo::exists(Path("field-out/field.vks")));
        QVERIFY(shown.texts.empty());

        // Into the same folder again: asked first, and "いいえ" keeps the files.
        Write(Path("field-out/K-2.vkr"), "mine");
        // The same import into the folder that now exists. Its K-2.vkr holds "mine".
        dialogs_.answers = {csv, Path("field-out")};
        // One scripted answer, No, for the replace question.
        shown.answers = {MessageAnswer::No};
        frame_->Action(command::kImportField)->trigger();
        QCOMPARE(shown.texts.size(), size_t(1));
        QVERIFY(shown.texts[0].ends_with("置き換えますか？"));
        QCOMPARE(shown.buttons[0], MessageButtons::YesNo);
        // After No, the file written by hand is unchanged.
        QCOMPARE(Bytes(Path("field-out/K-2.vkr")), std::string("mine"));

        // A sequence repeated: the list names it, nothing is written.
        Write(csv, Bytes(csv) + "K-1,1,2,6,10,25,2026-09-30 08:12:00\r\n");
        // A second row for K-1 with sequence 2 is added. The output folder is a new name, so any
        // write would show.
        dialogs_.answers = {csv, Path("refused-out")};
        QStringList listed;
        // Reads the findings table of the report dialog and then closes it. If no report dialog
        // opens, the list stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto* report = qobject_cast<CFieldImportDlg*>(QApplication::activeModalWidget());
            test::ModalCloser closer{report};
            if (!report) return;
            for (int i = 0; i < report->Findings()->rowCount(); ++i)
                listed << report->Findings()->item(i, 0)->text() + " " + report->Findings()->item(i, 1)->text();
        });
        frame_->Action(command::kImportField)->trigger();
        QCOMPARE(listed, QStringList{"エラー 地点 K-1 連番 2: 連番が二度あります"});
        // A refused import creates no folder at all.
        QVERIFY(!QFileInfo::exists(Path("refused-out")));
        // The site shown before stays open with K-1.vkr.
        QCOMPARE(QFileInfo(frame_->Document()->PathName()).fileName(), QString("K-1.vkr"));
        frame_->CloseSite();
    }

    // An untitled document has no path, so Save asks as Save As does.
    void saveOnANewDocumentRunsSaveAs() {
        dialogs_.answers = {Path("first")};
        frame_->Action(command::kSave)->trigger();
        QCOMPARE(dialogs_.asked, 1);
        // A name without an extension gets .vkr, and the file starts with the sheet header line.
        QCOMPARE(doc_->PathName(), Path("first.vkr"));  // no extension: .vkr added
        QVERIFY(Bytes(Path("first.vkr")).starts_with("$$_VSKTARVO100\r\n"));
        QCOMPARE(frame_->windowTitle(), QString("first.vkr - Vosk"));
        // Save again writes the same file without a dialog.
        frame_->Action(command::kSave)->trigger();
        // The count stays 1, so the second Save asked nothing. The file goes to the front of the
        // recent list.
        QCOMPARE(dialogs_.asked, 1);
        QCOMPARE(frame_->RecentFiles().first(), Path("first.vkr"));
    }

    // Three Save As runs, one answer each: a trailing dot, a foreign extension, and an upper-case
    // .VKR.
    void saveAsExtensionRules() {
        MessageRecorder messages;
        dialogs_.answers = {Path("dotted."), Path("other.txt"), Path("UPPER.VKR")};
        frame_->Action(command::kSaveAs)->trigger();
        // "dotted." becomes dotted.vkr.
        QCOMPARE(doc_->PathName(), Path("dotted.vkr"));
        frame_->Action(command::kSaveAs)->trigger();
        // A .txt name is refused with this text. Nothing is written and the document name stays.
        QCOMPARE(messages.texts, std::vector<std::string>{"拡張子を vkr(VKR)にして下さい"});
        QVERIFY(!QFile::exists(Path("other.txt")));
        QCOMPARE(doc_->PathName(), Path("dotted.vkr"));
        frame_->Action(command::kSaveAs)->trigger();
        // An upper-case .VKR is kept exactly as typed.
        QCOMPARE(doc_->PathName(), Path("UPPER.VKR"));
        // Capitals count as the extension: Save writes without a dialog.
        const int asked = dialogs_.asked;
        // The file is removed first, so only a real write by Save can bring it back.
        QFile::remove(Path("UPPER.VKR"));
        frame_->Action(command::kSave)->trigger();
        QCOMPARE(dialogs_.asked, asked);
        QVERIFY(QFile::exists(Path("UPPER.VKR")));
        // The Save As filter ends "*.vkr;|" while the Open filter checked later ends "*.vkr|";
        // each is compared as its command gives it.
        QVERIFY(dialogs_.lastFilter.startsWith("簡易動的コーン試験Ver.1(.vkr)|*.vkr;|"));
    }

    void failedSaveKeepsThePreviousFile() {
        MessageRecorder messages;
        Write(Path("keep.vkr"), Sheet(3, "old"));
        QVERIFY(doc_->OpenDocumentFile(Path("keep.vkr")));
        // A folder with content holds the chosen name, so writing the sheet there fails.
        QDir().mkpath(Path("blocked.vkr/inside"));
        dialogs_.answers = {Path("blocked.vkr")};
        frame_->Action(command::kSaveAs)->trigger();
        QCOMPARE(messages.texts, std::vector<std::string>{std::string(MessageText(4005))});
        QCOMPARE(doc_->PathName(), Path("keep.vkr"));
        // After the failure the old file's bytes and the document's name are both kept.
        QCOMPARE(Bytes(Path("keep.vkr")), Sheet(3, "old"));
    }

    void openRemembersItsFolderAcrossRuns() {
        QDir().mkpath(Path("sheets"));
        Write(Path("sheets/a.vkr"), Sheet(2, "from a"));
        // The folder file keeps its second line.
        LoadSettings(Settings(), doc_->Survey(), false);
        // The first line is left empty and the second is "kept". Opening must rewrite the first
        // line and leave the second alone.
        WriteLastFolderFile(Settings(), LastFolderFile{"", "kept"});
        dialogs_.answers = {Path("sheets/a.vkr")};
        frame_->Action(command::kOpen)->trigger();
        QCOMPARE(QString::fromStdString(doc_->Survey().heading[heading::kSurveyName1]), QString("from a"));
        QCOMPARE(frame_->windowTitle(), QString("a.vkr - Vosk"));
        // A new run reads the folder back from the install folder.
        Settings() = SettingsStore{};
        // Fresh settings loaded again stand for a new run of the program.
        LoadSettings(Settings(), doc_->Survey(), false);
        // No answers: the Open is cancelled, but the start folder it offered is recorded.
        dialogs_.answers.clear();
        frame_->Action(command::kOpen)->trigger();
        QCOMPARE(dialogs_.lastStartFolder, Path("sheets"));
        QCOMPARE(ReadLastFolderFile(Settings()).secondLine, std::string("kept"));
        // The Open filter, compared with the Save As form checked earlier.
        QVERIFY(dialogs_.lastFilter.startsWith("簡易動的コーン試験Ver.1(.vkr)|*.vkr|"));
    }

    void openingSomethingElseKeepsTheDocument() {
        Write(Path("good.vkr"), Sheet(2, "good"));
        // A good sheet is open before both failed opens.
        QVERIFY(doc_->OpenDocumentFile(Path("good.vkr")));
        Write(Path("bad.vkr"), "just some text\r\n");
        MessageRecorder messages;
        // Two Opens: text that is not a sheet, then a file that does not exist. Each gets its own
        // message.
        dialogs_.answers = {Path("bad.vkr"), Path("missing.vkr")};
        frame_->Action(command::kOpen)->trigger();
        frame_->Action(command::kOpen)->trigger();
        QCOMPARE(messages.texts, (std::vector<std::string>{std::string(MessageText(32792)),
                                                           FormatMessageText(32795, Path("missing.vkr").toStdString())}));
        QCOMPARE(QString::fromStdString(doc_->Survey().heading[heading::kSurveyName1]), QString("good"));
        QCOMPARE(doc_->PathName(), Path("good.vkr"));
        // The framework's open refuses it too, and binds nothing.
        QVERIFY(!doc_->OpenDocumentFile(Path("bad.vkr")));
        // The failed open through the framework leaves the document name on good.vkr.
        QCOMPARE(doc_->PathName(), Path("good.vkr"));
    }

    // What a drag over the window carries decides whether it is taken.
    void dragsAreTakenOnlyForOneLocalDataSheet() {
        // Each case's QMimeData is made on the heap. The loop takes ownership with a unique_ptr,
        // so it is freed once its case is done.
        const auto urls = [](QList<QUrl> list) {
            auto* data = new QMimeData;
            data->setUrls(list);
            return data;
        };
        // Carries a path as plain text, not as a URL, so it must not count as a file.
        auto* text = new QMimeData;
        text->setText(Path("good.vkr"));
        struct Case {
            const char* name;
            QMimeData* data;
            bool taken;
        } cases[] = {
            {"vkr", urls({QUrl::fromLocalFile(Path("a.vkr"))}), true},
            {"upper case VKR", urls({QUrl::fromLocalFile(Path("A.VKR"))}), true},
            {"site file", urls({QUrl::fromLocalFile(Path("site.vks"))}), true},
            {"upper case VKS", urls({QUrl::fromLocalFile(Path("SITE.VKS"))}), true},
            {"a sheet and a site file", urls({QUrl::fromLocalFile(Path("a.vkr")), QUrl::fromLocalFile(Path("s.vks"))}), false},
            {"txt", urls({QUrl::fromLocalFile(Path("a.txt"))}), false},
            {"vkr inside the name", urls({QUrl::fromLocalFile(Path("a.vkr.bak"))}), false},
            {"no suffix", urls({QUrl::fromLocalFile(Path("vkr"))}), false},
            {"two data sheets", urls({QUrl::fromLocalFile(Path("a.vkr")), QUrl::fromLocalFile(Path("b.vkr"))}), false},
            {"remote", urls({QUrl("https://example.org/a.vkr")}), false},
            {"plain text", text, false},
        };
        // The window must accept drops at all before any case is tried.
        QVERIFY(frame_->acceptDrops());
        const QPoint centre = frame_->rect().center();
        for (const Case& c : cases) {
            // Takes ownership of this case's data, the plain-text one included.
            std::unique_ptr<QMimeData> owner(c.data);
            // The enter and the following move must agree. The move is checked as well, since its
            // own acceptance decides whether dragging on stays allowed.
            QDragEnterEvent enter(centre, Qt::CopyAction, c.data, Qt::LeftButton, Qt::NoModifier);
            Deliver(&enter);
            QVERIFY2(enter.isAccepted() == c.taken, c.name);
            QDragMoveEvent move(centre, Qt::CopyAction, c.data, Qt::LeftButton, Qt::NoModifier);
            Deliver(&move);
            QVERIFY2(move.isAccepted() == c.taken, c.name);
        }
    }

    void droppedDataSheetOpensAsTheCommandLineOpens() {
        // The mime data lives on the stack; the event only points at it while it is delivered.
        const auto drop = [this](const QString& path) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(path)});
            QDropEvent event(QPointF(frame_->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            Deliver(&event);
            return event.isAccepted();
        };
        // Fifty rows make two pages, so the next-page check below shows the view took the new
        // sheet.
        Write(Path("dropped.vkr"), Sheet(50, "dropped"));
        QVERIFY(drop(Path("dropped.vkr")));
        QCOMPARE(QString::fromStdString(doc_->Survey().heading[heading::kSurveyName1]), QString("dropped"));
        QCOMPARE(doc_->PathName(), Path("dropped.vkr"));
        QCOMPARE(frame_->windowTitle(), QString("dropped.vkr - Vosk"));
        QVERIFY(frame_->Action(command::kNextPage)->isEnabled());

        // A data sheet under another name is not taken, nor read.
        Write(Path("sheet.txt"), Sheet(2, "text"));
        // Created after the first drop, so it only sees messages from the refused drops that
        // follow.
        MessageRecorder messages;
        QVERIFY(!drop(Path("sheet.txt")));
        QCOMPARE(doc_->PathName(), Path("dropped.vkr"));
        QVERIFY(messages.texts.empty());

        // A refused file says so as the command line's open does, and the
        // survey and its name stay.
        Write(Path("bad.vkr"), "just some text\r\n");
        // The results of these two drops are not checked; the messages they cause are.
        drop(Path("bad.vkr"));
        drop(Path("missing.vkr"));
        // messages ends with only the two drop messages. So while framework exists, it alone
        // receives the two from the direct opens, and the two lists compare equal.
        MessageRecorder framework;
        QVERIFY(!doc_->OpenDocumentFile(Path("bad.vkr")));
        QVERIFY(!doc_->OpenDocumentFile(Path("missing.vkr")));
        QCOMPARE(messages.texts, (std::vector<std::string>{std::string(MessageText(32792)),
                                                           FormatMessageText(32795, Path("missing.vkr").toStdString())}));
        QCOMPARE(messages.texts, framework.texts);
        QCOMPARE(QString::fromStdString(doc_->Survey().heading[heading::kSurveyName1]), QString("dropped"));
        QCOMPARE(doc_->PathName(), Path("dropped.vkr"));
        QCOMPARE(frame_->windowTitle(), QString("dropped.vkr - Vosk"));
    }

    void pathsThatAreNoDataSheetFileAreRefusedAndTheSurveyStays() {
        Write(Path("good.vkr"), Sheet(2, "good"));
        QVERIFY(doc_->OpenDocumentFile(Path("good.vkr")));
        for (const test::PathKindCase& c : test::UnreadablePathKinds()) {
            // Each path kind gets its own file name, numbered by the kind's enum value.
            const QString path = Path(QStringLiteral("kinds/%1.vkr").arg(static_cast<int>(c.kind)));
            QVERIFY2(test::MakePathKind(c.kind, path.toStdString()), c.name);
            MessageRecorder messages;
            // The framework's open (command line, recent files) and Open alike.
            QVERIFY2(!doc_->OpenDocumentFile(path), c.name);
            dialogs_.answers = {path};
            frame_->Action(command::kOpen)->trigger();
            // A file too large gets the same text as an unreadable sheet. Every other kind gets
            // the not-found text with its path. Both opens show it, so it appears twice.
            const std::string expected = c.tooLarge ? std::string(MessageText(32792))
                                                    : FormatMessageText(32795, path.toStdString());
            // Both opens, the framework's and the menu's, must give the same message.
            QCOMPARE(messages.texts, (std::vector<std::string>(2, expected)));
            QCOMPARE(QString::fromStdString(doc_->Survey().heading[heading::kSurveyName1]), QString("good"));
            QCOMPARE(doc_->PathName(), Path("good.vkr"));
        }
    }

    void dtdFileIsNeverOverwrittenBySave() {
        const std::string dtd =
            "\x8a\xc8\x88\xd5\x93\xae\x93\x49\x83\x52\x81\x5b\x83\x93\x8a\xd1\x93\xfc\x8e\x8e\x8c\xb1"
            "\x83\x66\x81\x5b\x83\x5e\x83\x56\x81\x5b\x83\x67\x8f\xee\x95\xf1\x20\x44\x54\x44_version=\"02\"\r\n";
        // A file in this CP932 form opens, but Save will not write back over it.
        Write(Path("old.vkr"), dtd);
        QVERIFY(doc_->OpenDocumentFile(Path("old.vkr")));
        // With no answer, the Save As that Save falls back to is cancelled.
        dialogs_.answers.clear();  // Save As is cancelled
        frame_->Action(command::kSave)->trigger();
        QCOMPARE(dialogs_.asked, 1);
        // One ask happened and the file's bytes are unchanged.
        QCOMPARE(Bytes(Path("old.vkr")), dtd);
    }

    void printingLeavesTheViewOnTheLastPrintedPage() {
        // 41 rows a page: a hundred rows make three pages.
        Write(Path("long.vkr"), Sheet(100));  // 41 rows a page: three pages
        QVERIFY(doc_->OpenDocumentFile(Path("long.vkr")));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Path("print.pdf"));
        // Printing pages 2 to 3 leaves the view on the last page printed.
        QVERIFY(frame_->View()->PrintPages(printer, 2, 3));
        QCOMPARE(frame_->View()->CurrentPage(), 3);
        std::string pdf = Bytes(Path("print.pdf"));
        QVERIFY(pdf.starts_with("%PDF"));
        size_t pages = 0;
        // Each of the three loops counts "/Type /Page" followed by a newline, carriage return or
        // space. "/Type /Pages" never matches. Two printed pages give 2.
        for (size_t at = 0; (at = pdf.find("/Type /Page\n", at)) != std::string::npos; ++at) ++pages;
        for (size_t at = 0; (at = pdf.find("/Type /Page\r", at)) != std::string::npos; ++at) ++pages;
        for (size_t at = 0; (at = pdf.find("/Type /Page ", at)) != std::string::npos; ++at) ++pages;
        QCOMPARE(pages, size_t(2));
    }

    void printedRulesWeighTheSameAtAnyPrinterResolution() {
        // The case is skipped when the poppler converter cannot be found.
        if (QStandardPaths::findExecutable("pdftocairo").isEmpty()) QSKIP("pdftocairo (poppler-utils) missing");
        Write(Path("rules.vkr"), Sheet(30));
        QVERIFY(doc_->OpenDocumentFile(Path("rules.vkr")));
        CVoskView* view = frame_->View();
        // The tool's PDF of the same page is what every print must match.
        {
            // The tool's own PDF output at kPaperDpi, drawn by the view's OnDraw, is the
            // reference.
            PdfOutput pdf(Path("tool.pdf").toStdString(), kPaperDpi);
            Canvas* canvas = pdf.BeginPage();
            QVERIFY(canvas);
            view->OnDraw(*canvas);
            QVERIFY(pdf.Finish());
        }
        std::optional<Strokes> tool = PageStrokes(Path("tool.pdf"));
        // Over 100 strokes must be found, so an empty or wrongly read page cannot pass.
        QVERIFY(tool && tool->widths.size() > 100);
        // Each printer resolution must give the same lines as the reference.
        for (int dpi : {150, 300, 600, 1200, 2400}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setPageSize(QPageSize(QPageSize::A4));
            printer.setResolution(dpi);
            const QString path = Path(QString("printed-%1.pdf").arg(dpi));
            printer.setOutputFileName(path);
            QVERIFY(view->PrintPages(printer, 1, 1));
            std::optional<Strokes> printed = PageStrokes(path);
            const QString label = QString("%1 dpi").arg(dpi);
            // Sorted widths are compared one by one, so the counts must match first.
            QVERIFY2(printed && printed->widths.size() == tool->widths.size(), qPrintable(label));
            for (size_t i = 0; i < tool->widths.size(); ++i)
                QVERIFY2(std::abs(printed->widths[i] - tool->widths[i]) < 0.005, qPrintable(label));
            // The same place on the paper, within a dot of the paper grid.
            const QRectF a = printed->bounds, b = tool->bounds;
            // The corners of the two boxes may differ by less than one dot of a kPaperDpi grid,
            // expressed in points: 72 / kPaperDpi.
            for (double delta : {a.left() - b.left(), a.top() - b.top(), a.right() - b.right(), a.bottom() - b.bottom()})
                QVERIFY2(std::abs(delta) < 72.0 / kPaperDpi, qPrintable(label + QString(": off by %1 pt").arg(delta)));
        }
    }

    void printPreviewShowsEveryTableRuleOfEveryPage() {
        Write(Path("fifty.vkr"), Sheet(50));  // 41 rows a page: two pages
        QVERIFY(doc_->OpenDocumentFile(Path("fifty.vkr")));
        CVoskView* view = frame_->View();
        // The scan column and span are measured from the sheet's margins in the settings.
        const double left = Settings().sheet.leftMarginMm, top = Settings().sheet.topMarginMm;
        // Column 1 of the table left of its numbers, from below its header
        // (44 mm: the box line over the rows) to above the last row's rule:
        // the box line and 40 rules.
        auto rulesOf = [&](const QImage& image, QRect paper) {
            // Scans 3.5 mm right of the left margin, from 42 mm to 242 mm below the top margin.
            // Across that 200 mm it expects the box line and 40 row rules: 41 in all.
            return RulesCrossed(image, paper, left + 3.5, top + 42, top + 242);
        };
        // Two printer resolutions, so the preview's pictures are checked for both a fine and a
        // coarse printer.
        for (int printerDpi : {1200, 300}) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(printerDpi);
            QPrintPreviewWidget preview(&printer);
            // The preview asks the view to print pages 1 and 2 whenever it paints.
            connect(&preview, &QPrintPreviewWidget::paintRequested, view,
                    [view](QPrinter* p) { view->PrintPages(*p, 1, 2); });
            preview.updatePreview();
            // The pages as the preview's view draws them, at several zooms.
            auto* shownPages = preview.findChild<QGraphicsView*>();
            QVERIFY(shownPages && shownPages->scene());
            // Only the page items should be in the scene. Sorting by top puts page 1 first.
            QList<QGraphicsItem*> pages = shownPages->scene()->items();
            std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) {
                return a->sceneBoundingRect().top() < b->sceneBoundingRect().top();
            });
            QCOMPARE(pages.size(), 2);
            for (int page = 1; page <= 2; ++page) {
                const QRectF area = pages[page - 1]->sceneBoundingRect();
                for (int width : {180, 400, 900}) {
                    // The picture keeps the page's aspect ratio at each test width.
                    QImage shown(width, static_cast<int>(width * area.height() / area.width()), QImage::Format_RGB32);
                    // The dark grey background lets Paper find the white paper alone.
                    shown.fill(Qt::darkGray);
                    {
                        QPainter painter(&shown);
                        painter.setRenderHints(shownPages->renderHints());
                        // Renders the scene area of this page with the view's own render hints, as
                        // the preview would show it.
                        shownPages->scene()->render(&painter, QRectF(shown.rect()), area);
                    }
                    const QRect paper = Paper(shown);
                    // The page drawn directly at the size the preview shows it.
                    QImage direct = RenderPageImage(static_cast<int>(std::lround(paper.width() * 25.4 / 210)),
                                                    [&](Canvas& canvas) {
                                                        DrawSheetPage(canvas, doc_->Survey(), Settings(), page);
                                                    });
                    const QString label = QString("%1 dpi, page %2, %3 px").arg(printerDpi).arg(page).arg(width);
                    // Both the direct render and the preview's must show all 41 rules.
                    QVERIFY2(rulesOf(direct, direct.rect()) == 41, qPrintable(label));
                    QVERIFY2(rulesOf(shown, paper) == 41,
                             qPrintable(label + QString(": %1 rules").arg(rulesOf(shown, paper))));
                }
            }
        }
    }

    void qtOwnTextsAreJapaneseWhateverTheLanguage() {
        // The test runs with LANG=C: only the loaded translations can make these Japanese.
        QDialogButtonBox english(QDialogButtonBox::Yes);
        // Before the translations are installed, Qt's button reads "&Yes".
        QCOMPARE(english.button(QDialogButtonBox::Yes)->text(), QString("&Yes"));
        // The default locale is kept and restored at the end, since this case changes what the
        // application shows.
        const QLocale locale;
        QList<QTranslator*> translators = InstallQtTranslations(*QCoreApplication::instance());
        QVERIFY(!translators.isEmpty());
        QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Ok |
                                 QDialogButtonBox::Cancel);
        QStringList texts;
        for (auto b : {QDialogButtonBox::Yes, QDialogButtonBox::No, QDialogButtonBox::Ok, QDialogButtonBox::Cancel})
            texts << buttons.button(b)->text();
        // A text qtbase_ja lacks, the file list's type of a folder, and a date as the lists show it.
        const QString folderType = QAbstractFileIconProvider().type(QFileInfo(dir_.path()));
        // A date in short format under the locale in force after the install.
        const QString date = QLocale().toString(QDateTime(QDate(2024, 5, 20), QTime(9, 41)), QLocale::ShortFormat);
        // Translators are removed and the locale restored before any comparison. A failed QCOMPARE
        // returns at once, and this order keeps the change out of later cases.
        for (QTranslator* t : translators) QCoreApplication::removeTranslator(t);
        qDeleteAll(translators);
        QLocale::setDefault(locale);
        QCOMPARE(texts, (QStringList{"はい(&Y)", "いいえ(&N)", "OK", "キャンセル"}));
#ifdef _WIN32
        // The folder type text differs by platform, so each has its own expected value.
        QCOMPARE(folderType, QString("ファイル フォルダー"));
#else
        QCOMPARE(folderType, QString("フォルダー"));
#endif
        // The short date takes the Japanese year/month/day form without a leading zero on the
        // hour.
        QCOMPARE(date, QString("2024/05/20 9:41"));
    }

    void fileDialogsNameTheirFiltersOnce() {
        // With no answers both dialogs are cancelled; only their filters are wanted.
        frame_->Action(command::kOpen)->trigger();
        const QString openFilter = dialogs_.lastFilter;
        frame_->Action(command::kSaveAs)->trigger();
        const QString saveFilter = dialogs_.lastFilter;
        // Builds real Qt dialogs from those filters without showing them.
        std::unique_ptr<QFileDialog> dialogs[] = {QtFileDialogs::MakeOpenDialog(openFilter, "vkr", dir_.path()),
                                                  QtFileDialogs::MakeSaveDialog(saveFilter, dir_.path())};
        for (auto& dialog : dialogs) {
            // The option hides the patterns from the shown names.
            QVERIFY(dialog->testOption(QFileDialog::HideNameFilterDetails));
            // The patterns are still there and still filter...
            QCOMPARE(dialog->nameFilters(), (QStringList{"簡易動的コーン試験Ver.1(.vkr) (*.vkr)", "すべて(*.*) (*)"}));
            auto* model = dialog->findChild<QFileSystemModel*>();
            QVERIFY(model);
            // The file list filters by the first filter's pattern.
            QCOMPARE(model->nameFilters(), QStringList{"*.vkr"});
            // ...while the list of file types shows each name once.
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            QStringList shown;
            for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
            QCOMPARE(shown, (QStringList{"簡易動的コーン試験Ver.1(.vkr)", "すべて(*.*)"}));
        }
        // The list writes a file's time as the program's locale does, not as the desktop's (C here).
        const QLocale saved;
        // Restores the default locale when the case ends, even if a comparison returns early.
        auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        Write(Path("dated.vkr"), Sheet(1));
        QFile dated(Path("dated.vkr"));
        QVERIFY(dated.open(QIODevice::ReadWrite));
        // Sets a known modification time for the listed date to show.
        QVERIFY(dated.setFileTime(QDateTime(QDate(2024, 5, 20), QTime(9, 41)), QFileDevice::FileModificationTime));
        dated.close();
        auto& dialog = dialogs[0];
        auto* files = dialog->findChild<QFileSystemModel*>();
        QVERIFY(dialog->proxyModel());
        // Column 3 of QFileSystemModel is the modification date. It is mapped through the dialog's
        // proxy model, as the list shows it.
        QModelIndex listed = dialog->proxyModel()->mapFromSource(files->index(Path("dated.vkr"), 3));
        // QTRY_COMPARE waits, since QFileSystemModel fills its rows in the background.
        QTRY_COMPARE(listed.data().toString(), QString("2024/05/20 9:41"));
    }

    // Mode 0 accepts the dialog on Return. Mode 1 moves focus to the next field. Mode 2 does
    // neither, so the dialog stays open with focus not on the second field.
    void enterKeyFollowsItsSetting() {
        // A small dialog as the settings dialogs are built: two fields and OK.
        for (long mode : {0L, 1L, 2L}) {
            Settings().sheet.enterKeyMode = mode;
            QDialog dialog;
            auto* first = new QLineEdit(&dialog);
            auto* second = new QLineEdit(&dialog);
            auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            auto* layout = new QVBoxLayout(&dialog);
            layout->addWidget(first);
            layout->addWidget(second);
            layout->addWidget(buttons);
            connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            // The filter is installed after the widgets are built, with the mode just set.
            EnterKeyFilter::Install(&dialog, Settings().sheet.enterKeyMode);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            first->setFocus();
            QTest::keyClick(first, Qt::Key_Return);
            QCOMPARE(dialog.result() == QDialog::Accepted, mode == 0);
            QCOMPARE(dialog.isVisible(), mode != 0);
            if (mode != 0) QCOMPARE(QApplication::focusWidget() == second, mode == 1);
        }
    }

    void commandLineSwitches() {
        // /p is followed by the file to print.
        auto line = ParseCommandLine({"vosk", "/p", "/home/a.vkr"});
        QCOMPARE(line.action, CommandLine::Print);
        QCOMPARE(line.file, QString("/home/a.vkr"));
        // /pt is followed by the file and the printer name.
        line = ParseCommandLine({"vosk", "/pt", "a.vkr", "office"});
        QCOMPARE(line.action, CommandLine::PrintTo);
        QCOMPARE(line.printer, QString("office"));
        // Absolute paths are files, not switches.
        line = ParseCommandLine({"vosk", "/pdata/x.vkr"});
        // "/pdata/x.vkr" begins with /p, yet it is read as an absolute path to open.
        QCOMPARE(line.action, CommandLine::Open);
        QCOMPARE(line.file, QString("/pdata/x.vkr"));
        QCOMPARE(ParseCommandLine({"vosk"}).action, CommandLine::New);
        // /p without a file is invalid.
        QVERIFY(!ParseCommandLine({"vosk", "/p"}).valid);

        // A line it cannot take: the usage, naming both kinds of file it opens.
        MessageRecorder shown;
        // The application reports through the recorder, so the usage text is captured instead of
        // shown.
        CVoskApp app(&shown);
        int exitCode = 0;
        // Two files on one line are refused, with exit code 2 and the usage text.
        QVERIFY(!app.InitInstance({"vosk", "a.vkr", "b.vkr"}, exitCode));
        QCOMPARE(exitCode, 2);
        QCOMPARE(shown.texts, std::vector<std::string>{"使い方: vosk [ファイル.vkr | 地点ファイル.vks] | /p ファイル.vkr | "
                                                       "/pt ファイル.vkr プリンタ名"});
    }
};

}  // namespace vosk

// Creates the application and runs every private slot. The moc include that follows is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(vosk::AppTest)
#include "app_test.moc"
