// The settings menu's dialogs and the guide, driven through their widgets
// under the offscreen platform, with scripted colour and font choosers and a
// scripted program start.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/vosk_doc.h"
#include "app/vosk_view.h"
#include "platform/cp932.h"
#include "platform/editor_launch.h"
#include "platform/file_io.h"
#include "platform/message_service.h"
#include "platform/recording_canvas.h"
#include "platform/string_table.h"
#include "render/report_page.h"
#include "settings/font_rules.h"
#include "settings/guide_rules.h"
#include "settings/settings_store.h"
#include "settings/setup_rules.h"
#include "ui/settings/digits_dlg.h"
#include "ui/settings/enter_key_dlg.h"
#include "ui/settings/font_set_dlg.h"
#include "ui/settings/guide_dlg.h"
#include "ui/settings/layout_dlg.h"
#include "ui/settings/line_style_dlg.h"
#include "ui/settings/settings_services.h"
#include "ui/widgets/dialog_support.h"

namespace vosk {
namespace fs = std::filesystem;

// Answers the choosers from a script and remembers what they were offered.
class ScriptedServices : public SettingsServices {
public:
    // Records the colour the chooser started from. It then answers with the next scripted entry;
    // an empty script means the chooser was cancelled.
    std::optional<Colour> ChooseColour(Colour initial, QWidget*) override {
        coloursOffered.push_back(initial);
        return Next(colours);
    }
    // Records the starting font and the dpi passed in. With okUntouched set and no fonts scripted,
    // it acts as OK pressed without changes.
    std::optional<FontChoice> ChooseFont(const FontChoice& initial, int dpi, QWidget*) override {
        fontsOffered.push_back(initial);
        dpis.push_back(dpi);
        // OK without touching anything hands back what was offered.
        if (fonts.empty() && okUntouched) return initial;
        return Next(fonts);
    }
    // Every program asked for is added to tried, in order. Only programs listed in startable
    // succeed, and only those record their arguments and folder.
    bool StartProgram(const QString& program, const QStringList& arguments, const QString& folder) override {
        tried << program;
        if (startable.contains(program)) {
            started = arguments;
            startedIn = folder;
            return true;
        }
        return false;
    }
    // Each URL is recorded whether it opens or not. The result follows urlOpens.
    bool OpenUrl(const QUrl& url) override {
        urls << url;
        return urlOpens;
    }
    // Takes the front entry of a script. A scripted nullopt stands for a cancelled chooser, the
    // same as a script that has run out.
    template <typename T>
    static std::optional<T> Next(std::deque<std::optional<T>>& script) {
        if (script.empty()) return std::nullopt;
        auto next = script.front();
        script.pop_front();
        return next;
    }

    // The scripts are used front first. Each list ending in Offered keeps, in call order, what
    // each chooser started from.
    std::deque<std::optional<Colour>> colours;
    std::vector<Colour> coloursOffered;
    std::deque<std::optional<FontChoice>> fonts;
    std::vector<FontChoice> fontsOffered;
    std::vector<int> dpis;
    // Lets the font chooser answer OK unchanged without any script. The zoom test uses it.
    bool okUntouched = false;
    // startable is input. tried, started and startedIn are filled in by StartProgram.
    QStringList startable, tried, started;
    QString startedIn;
    QList<QUrl> urls;
    bool urlOpens = true;
};

// Settings() is global. Each test gets a new document and frame over drives of its own, and the
// Restart helper reloads that global from the install folder.
class SettingsDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    std::unique_ptr<CVoskDoc> doc_;
    std::unique_ptr<CMainFrame> frame_;
    ScriptedServices services_;

    // The folder is named after the running test function, so no two tests share settings files.
    fs::path Drives() const { return fs::path(dir_.filePath(QTest::currentTestFunction()).toStdString()); }
    // This matches the dialog's default drive "C" and folder "\Tarvogx\Vosk2" under the drives
    // root.
    fs::path Install() const { return Drives() / "C" / "Tarvogx" / "Vosk2"; }
    static void Put(const fs::path& p, const std::string& bytes) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A file that cannot be read gives "<missing>". A comparison then fails on a visible value
    // instead of an empty string.
    static std::string Bytes(const fs::path& p) { return ReadFileBytes(p).value_or("<missing>"); }
    // Line `n` (from 1) of a file written with CR LF.
    static std::string Line(const fs::path& p, int n) {
        std::string bytes = Bytes(p);
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = bytes.find("\r\n", at) + 2;
        return bytes.substr(at, bytes.find("\r\n", at) - at);
    }
    static std::string Text(int id) { return std::string(MessageText(id)); }

    // Controls are found by the name ControlName gives each id. An id with no control aborts the
    // whole run with qFatal.
    template <typename T>
    static T* Find(QWidget* dialog, int id) {
        T* widget = dialog->findChild<T*>(ControlName(id));
        if (!widget) qFatal("no control %d", id);
        return widget;
    }
    static QLineEdit* Edit(QWidget* dialog, int id) { return Find<QLineEdit>(dialog, id); }
    static void Click(QWidget* dialog, int id) { QTest::mouseClick(Find<QAbstractButton>(dialog, id), Qt::LeftButton); }
    // Looks for the button whose text is exactly "OK" and clicks it with the mouse, so the
    // dialog's own handling of OK runs.
    static void ClickOk(QDialog* dialog) {
        for (auto* b : dialog->findChildren<QPushButton*>())
            if (b->text() == "OK") return QTest::mouseClick(b, Qt::LeftButton);
        qFatal("no OK");
    }
    // Types `text` into a field and leaves it with Tab, as the user does.
    static void TypeAndLeave(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Tab);
    }
    // The checks on focus and key presses need the dialog to be the active window.
    static void ShowActive(QDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

    // Triggers menu command `id`, letting `act` work the modal dialog it opens.
    void RunCommand(int id, std::function<void(QDialog*)> act) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            if (!QTest::qWaitForWindowActive(dialog)) qWarning("dialog not active");
            act(dialog);
            if (dialog->isVisible()) dialog->reject();  // never leave a test hanging
        });
        QVERIFY(frame_->Action(id)->isEnabled());
        frame_->Action(id)->trigger();
        QVERIFY(seen);
    }

    // A new run: the settings read again from the install folder.
    static void Restart() {
        MessageRecorder quiet;
        Settings() = SettingsStore{};
        SurveyData survey;
        LoadSettings(Settings(), survey, false);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Set once for the whole run, before any settings are read.
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    }

    void init() {
        // Every test has drives of its own, seeded from the bundled data.
        qputenv("VOSK_DRIVES", QByteArray::fromStdString(Drives().string()));
        services_ = ScriptedServices{};
        Restart();
        doc_ = std::make_unique<CVoskDoc>();
        frame_ = std::make_unique<CMainFrame>(doc_.get());
        // The scripted services are handed over before the view is initialised, so every chooser
        // and program start in a test goes to services_.
        frame_->SetSettingsServices(&services_);
        MessageRecorder quiet;
        frame_->View()->OnInitialUpdate();
        doc_->OnNewDocument();
    }

    // The frame was built over the document, so it is destroyed first.
    void cleanup() {
        frame_.reset();
        doc_.reset();
    }

    // All nine commands must be enabled after the command UI is refreshed. Seven of them are then
    // opened, and their dialog titles checked.
    void everySettingsAndHelpItemOpensItsDialog() {
        frame_->UpdateCommandUi();
        for (int id : {command::kLayout, command::kLineStyle, command::kDigits, command::kEngineers, command::kRemarks,
                       command::kFonts, command::kEnterKey, command::kSetup, command::kGuide})
            QVERIFY2(frame_->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        const std::pair<int, const char*> captions[] = {
            {command::kLayout, "表とグラフ  印刷時の配置・サイズ"}, {command::kLineStyle, "線種 調査業者名"},
            {command::kDigits, "表示桁数 項目名"},                  {command::kFonts, "フォント"},
            {command::kEnterKey, "キーの動作"},                     {command::kSetup, "セットアップ"},
            {command::kGuide, "操作案内"}};
        for (auto [id, caption] : captions) {
            QString title;
            RunCommand(id, [&](QDialog* d) { title = d->windowTitle(); });
            QCOMPARE(title, QString::fromUtf8(caption));
        }
    }

    // ---- Layout -------------------------------------------------------------

    void layoutOpensWithTheStandardExampleWhenTheGraphWidthIsEmpty() {
        using namespace layout_control;
        // With the style-2 graph width cleared, the dialog shows the standard values 14, 20, 80
        // and 259, and an unchecked box. The stored 3 and the checked box are ignored.
        SheetSettings s = Settings().sheet;
        s.style2GraphWidthMm.clear();
        s.topMarginMm = 3;
        s.hideMetreSign = 1;
        CLayoutDlg dialog(LoadLayoutForm(s), Settings());
        QCOMPARE(Edit(&dialog, kTopMargin)->text(), QString("14"));
        QCOMPARE(Edit(&dialog, kLeftMargin)->text(), QString("20"));
        QCOMPARE(Edit(&dialog, kStyle2GraphWidth)->text(), QString("80"));
        QCOMPARE(Edit(&dialog, kBottomLine)->text(), QString("259"));
        QVERIFY(!Find<QCheckBox>(&dialog, kHideMetreSign)->isChecked());
        // With a graph width the stored values show, until "標準の設定例".
        s.style2GraphWidthMm = "70";
        CLayoutDlg stored(LoadLayoutForm(s), Settings());
        QCOMPARE(Edit(&stored, kTopMargin)->text(), QString("3"));
        QVERIFY(Find<QCheckBox>(&stored, kHideMetreSign)->isChecked());
        Click(&stored, kStandardExample);
        QCOMPARE(Edit(&stored, kTopMargin)->text(), QString("14"));
        QCOMPARE(Edit(&stored, kStyle2GraphWidth)->text(), QString("80"));
    }

    void layoutWarnsOnLeavingFields() {
        using namespace layout_control;
        CLayoutDlg dialog(LoadLayoutForm(Settings().sheet), Settings());
        ShowActive(dialog);
        Edit(&dialog, kTopMargin)->setText("14");
        struct Case {
            int id;
            const char* text;
            int warning;
        };
        // The pairs mark where each rule begins to apply. 19.9 is refused but 20 passes, and 231
        // gets the gap warning but 232 does not. Zero means no message is expected.
        const Case cases[] = {{kPointNoStart, "19.9", message::kUnsuitableInput}, {kPointNoStart, "20", 0},
                              {kElevationStart, "29", message::kUnsuitableInput},  {kPointNoLabelWidth, "25", 0},
                              {kBottomLine, "231", message::kBottomGapTooSmall},   {kBottomLine, "232", 0},
                              {kBottomLine, "267", message::kBottomOffPaper}};
        for (const Case& c : cases) {
            // A fresh recorder for each case, so only that case's messages are compared.
            MessageRecorder messages;
            TypeAndLeave(Edit(&dialog, c.id), c.text);
            std::vector<std::string> expected;
            if (c.warning) expected.push_back(Text(c.warning));
            QCOMPARE(messages.texts, expected);
            QCOMPARE(Edit(&dialog, c.id)->text(), QString(c.text));  // warnings keep the value
        }
        QVERIFY(dialog.isVisible());
    }

    void layoutOkWarnsWithoutBlockingButRefusesNonIntegerMargins() {
        using namespace layout_control;
        struct Case {
            const char* twoColumnTop;
            bool warns;
        };
        // 110 warns and 111 does not, and an empty field does not warn either. All three are
        // accepted, and the text is stored exactly as typed.
        for (const Case& c : {Case{"110", true}, Case{"111", false}, Case{"", false}}) {
            CLayoutDlg dialog(LoadLayoutForm(Settings().sheet), Settings());
            ShowActive(dialog);
            Edit(&dialog, kStyle2BlockTopTwoColumn)->setText(c.twoColumnTop);
            MessageRecorder messages;
            ClickOk(&dialog);
            QCOMPARE(messages.texts, c.warns ? std::vector<std::string>{Text(message::kTwoColumnTopMarginSmall)}
                                             : std::vector<std::string>{});
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(dialog.Form().style2BlockTopTwoColumnMm, std::string(c.twoColumnTop));
        }
        // Two problems give two messages, in the order shown. Only the non-integer margin keeps
        // the dialog open, and the focus moves to that field.
        CLayoutDlg dialog(LoadLayoutForm(Settings().sheet), Settings());
        ShowActive(dialog);
        Edit(&dialog, kBottomLine)->setText("200");  // sum too small: warned, not refused
        Edit(&dialog, kLeftMargin)->setText("2.5");
        MessageRecorder messages;
        ClickOk(&dialog);
        QCOMPARE(messages.texts,
                 (std::vector<std::string>{Text(message::kBottomGapTooSmall), Text(message::kWholeNumberNeeded)}));
        QVERIFY(dialog.isVisible());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit(&dialog, kLeftMargin)));
    }

    void layoutOkStoresSavesAtOnceAndSurvivesARestart() {
        using namespace layout_control;
        RunCommand(command::kLayout, [&](QDialog* d) {
            Edit(d, kTopMargin)->setText("9");
            Edit(d, kStyle2BlockTop)->setText("45");
            Find<QCheckBox>(d, kHideMetreSign)->setChecked(true);
            ClickOk(d);
        });
        QCOMPARE(Settings().sheet.topMarginMm, 9L);
        QCOMPARE(Line(Install() / "Sys.ndx", 11), std::string("9"));
        Restart();
        QCOMPARE(Settings().sheet.topMarginMm, 9L);
        QCOMPARE(Settings().sheet.style2BlockTopMm, std::string("45"));
        QCOMPARE(Settings().sheet.hideMetreSign, 1L);

        // Cancel keeps everything as it was.
        const std::string before = Bytes(Install() / "Sys.ndx");
        RunCommand(command::kLayout, [&](QDialog* d) {
            Edit(d, kTopMargin)->setText("30");
            d->reject();
        });
        QCOMPARE(Settings().sheet.topMarginMm, 9L);
        QCOMPARE(Bytes(Install() / "Sys.ndx"), before);
    }

    void failedSettingsSaveIsReportedWithItsPath() {
        // A folder with content where Sys.ndx should be makes the write fail. The message then
        // ends with the path inside "( " and " )".
        fs::remove(Install() / "Sys.ndx");
        fs::create_directories(Install() / "Sys.ndx" / "inside");
        MessageRecorder messages;
        RunCommand(command::kLayout, [&](QDialog* d) { ClickOk(d); });
        QCOMPARE(messages.texts,
                 std::vector<std::string>{Text(message::kSaveFailed) + "\n( " + (Install() / "Sys.ndx").string() + " )"});
    }

    void enterKeyInALayoutFieldFollowsTheSetting() {
        using namespace layout_control;
        // Return in a field: mode 0 accepts the dialog, mode 1 moves the focus to the next field
        // (elevation start), and mode 2 leaves both the dialog and the focus where they are.
        for (long mode : {0L, 1L, 2L}) {
            Settings().sheet.enterKeyMode = mode;
            CLayoutDlg dialog(LoadLayoutForm(Settings().sheet), Settings());
            ShowActive(dialog);
            MessageRecorder messages;
            Edit(&dialog, kPointNoStart)->setFocus();
            QTest::keyClick(Edit(&dialog, kPointNoStart), Qt::Key_Return);
            QCOMPARE(dialog.result() == QDialog::Accepted, mode == 0);
            QCOMPARE(dialog.isVisible(), mode != 0);
            if (mode == 1) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit(&dialog, kElevationStart)));
            if (mode == 2) QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Edit(&dialog, kPointNoStart)));
        }
    }

    // ---- Line style ---------------------------------------------------------

    void lineStyleStandardSetsAndModes() {
        using namespace line_style_control;
        CLineStyleDlg dialog(LoadLineStyleForm(Settings().sheet), Settings(), services_);
        ShowActive(dialog);
        Find<QRadioButton>(&dialog, kMonochrome)->click();
        Edit(&dialog, kTableRuleGap)->setText("3");
        QVERIFY(Edit(&dialog, kTableRuleDash)->isEnabled() && Edit(&dialog, kTableRuleGap)->isEnabled());
        Click(&dialog, kColourStandard);
        QCOMPARE(Edit(&dialog, kTableRuleGap)->text(), QString("0"));
        QCOMPARE(Edit(&dialog, kTableRuleDash)->text(), QString("4"));
        QVERIFY(!Edit(&dialog, kTableRuleDash)->isEnabled() && !Edit(&dialog, kTableRuleGap)->isEnabled());
        QVERIFY(Edit(&dialog, kTableRuleColour)->isEnabled());
        QVERIFY(Find<QRadioButton>(&dialog, kColour)->isChecked());
        QCOMPARE(Edit(&dialog, kGrid2Width)->text(), QString("0"));
        Find<QRadioButton>(&dialog, kMonochrome)->click();  // black and white frees dash and gap
        QVERIFY(Edit(&dialog, kTableRuleDash)->isEnabled() && Edit(&dialog, kTableRuleGap)->isEnabled() &&
                Edit(&dialog, kTableRuleColour)->isEnabled());
        Click(&dialog, kColourFine);
        QCOMPARE(Edit(&dialog, kGrid2Width)->text(), QString("1"));
        QCOMPARE(Edit(&dialog, kGrid2Colour)->text(), QString("0xffff80"));
        // The lowest byte is red, so 0xffff80 gives red 0x80, green 0xff and blue 0xff.
        QCOMPARE(Edit(&dialog, kGrid2Colour)->palette().color(QPalette::Text), QColor(0x80, 0xff, 0xff));
    }

    void colourEditsShowTheirColourAndTakeThePickersChoice() {
        using namespace line_style_control;
        SheetSettings s = Settings().sheet;
        // Red is the lowest byte, so 0x0000ff is pure red.
        s.tableRuleColour = "0x0000ff";  // red: the lowest byte
        s.grid1Colour = "255";           // decimal is read too
        s.grid2Colour = "grey";          // no number: black
        CLineStyleDlg dialog(LoadLineStyleForm(s), Settings(), services_);
        ShowActive(dialog);
        QCOMPARE(Edit(&dialog, kTableRuleColour)->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(Edit(&dialog, kGrid1Colour)->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(Edit(&dialog, kGrid2Colour)->palette().color(QPalette::Text), QColor(Qt::black));

        // The first click takes green. The second takes the scripted nullopt, which counts as
        // cancelled.
        services_.colours = {Colour{0x00ff00}, std::nullopt};
        Click(&dialog, kGrid1ColourButton);
        // The chooser started from grid 1's current colour, decimal 255, which is 0xff.
        QCOMPARE(services_.coloursOffered, std::vector<Colour>{0xff});
        QCOMPARE(Edit(&dialog, kGrid1Colour)->text(), QString("0x00ff00"));
        QCOMPARE(Edit(&dialog, kGrid1Colour)->palette().color(QPalette::Text), QColor(Qt::green));
        Click(&dialog, kTableRuleColourButton);  // cancelled: unchanged
        QCOMPARE(Edit(&dialog, kTableRuleColour)->text(), QString("0x0000ff"));
    }

    // With colour mode stored, the table-rule gap shows and saves as 0, whatever was stored
    // before. The grids save as solid: dash 5 and gap 0. The company name is kept as CP932.
    void lineStyleOkStoresColourModeGapAndSolidGrids() {
        using namespace line_style_control;
        Settings().sheet.monochrome = 0;
        Settings().sheet.tableRuleGapPx = 3;
        Settings().sheet.grid1Dash = 2;
        Settings().sheet.grid2Gap = 4;
        QString gapShown;
        RunCommand(command::kLineStyle, [&](QDialog* d) {
            gapShown = Edit(d, kTableRuleGap)->text();
            Edit(d, kCompanyName)->setText("測量株式会社");
            ClickOk(d);
        });
        QCOMPARE(gapShown, QString("0"));
        Restart();
        const SheetSettings& s = Settings().sheet;
        QCOMPARE(s.tableRuleGapPx, 0L);
        QCOMPARE(std::vector<long>({s.grid1Dash, s.grid1Gap, s.grid2Dash, s.grid2Gap}), std::vector<long>({5, 0, 5, 0}));
        QCOMPARE(s.companyName, Cp932Literal("測量株式会社"));

        // A width that is no integer refuses OK.
        CLineStyleDlg dialog(LoadLineStyleForm(Settings().sheet), Settings(), services_);
        ShowActive(dialog);
        Edit(&dialog, kPlotLineWidth)->setText("1.5");
        MessageRecorder messages;
        ClickOk(&dialog);
        QCOMPARE(messages.texts, std::vector<std::string>{Text(message::kWholeNumberNeeded)});
        QVERIFY(dialog.isVisible());
    }

    // ---- Digits -------------------------------------------------------------

    void digitsStandardExampleAndTypedText() {
        using namespace digits_control;
        // An empty digitsN shows as "0" and is saved as "0". Typing 3 into Nd and leaving with Tab
        // copies it into the style-2 field.
        Settings().sheet.digitsN.clear();
        Settings().sheet.digitsNd = "2";
        RunCommand(command::kDigits, [&](QDialog* d) {
            QCOMPARE(Find<QComboBox>(d, kN)->currentText(), QString("0"));
            QCOMPARE(Find<QComboBox>(d, kDepth)->currentText(), QString("自動"));
            QCOMPARE(Find<QComboBox>(d, kNdItemName)->currentText(), QString("Nd(回)"));
            QCOMPARE(Edit(d, kStyle2Nd)->text(), QString("0"));
            auto* nd = Find<QComboBox>(d, kNd);
            nd->setFocus();
            nd->lineEdit()->selectAll();
            QTest::keyClicks(nd->lineEdit(), "3");
            QTest::keyClick(nd, Qt::Key_Tab);
            QCOMPARE(Edit(d, kStyle2Nd)->text(), QString("3"));  // style 2 shows the same
            ClickOk(d);
        });
        Restart();
        QCOMPARE(Settings().sheet.digitsNd, std::string("3"));
        QCOMPARE(Settings().sheet.digitsDepth, Cp932Literal("自動"));
        QCOMPARE(Settings().sheet.digitsN, std::string("0"));
    }

    // ---- Fonts --------------------------------------------------------------

    void fontPickIsShownAndWrittenAtOk() {
        using namespace font_control;
        // The size shows as a rounded whole number followed by the exact value in brackets.
        Settings().fonts[4].size = 9.0;
        CFontSetDlg dialog(Settings(), 96, services_);
        // Slot 4 holds 9.0, so the field reads 9, then (9.0).
        QCOMPARE(Edit(&dialog, kDataSize)->text(), QString("  9     (9.0)"));
        FontChoice pick;
        pick.face = "IPAGothic";
        pick.heightPx = -12;
        pick.colour = 0x0000ff;
        pick.underline = true;
        pick.bold = pick.italic = pick.strikeOut = true;
        services_.fonts = {pick};
        Click(&dialog, kTableItemButton);  // slot 3
        // The chooser started from the slot: its face, 8 pt as pixels at 96 dpi.
        QCOMPARE(services_.fontsOffered.at(0).face, QString::fromStdString(Cp932ToUtf8(Settings().fonts[3].face)));
        // 8 pt at 96 dpi is 96 × 8 / 72 ≈ 10.67, which int() cuts to 10 px.
        QCOMPARE(services_.fontsOffered.at(0).heightPx, int(96 * Settings().fonts[3].size / 72));
        QCOMPARE(Edit(&dialog, kTableItemFace)->text(), QString("IPAGothic"));
        // The height of -12 px is taken by its size: 12 × 72 / 96 = 9 pt, shown as 9 and (9.0).
        QCOMPARE(Edit(&dialog, kTableItemSize)->text(), QString("  9     (9.0)"));
        // Colour 0x0000ff is red, since red is the lowest byte.
        QCOMPARE(Edit(&dialog, kTableItemColour)->palette().color(QPalette::Text), QColor(Qt::red));
        QCOMPARE(dialog.Modified(), 1);
        QVERIFY(Settings().fonts[3].face != "IPAGothic");  // committed only at OK
        dialog.accept();
        QCOMPARE(Settings().fonts[3].face, std::string("IPAGothic"));
        // Size, face, colour, underline: bold, italic and strike-out are not kept.
        QCOMPARE(Bytes(Install() / "Font3.ndx"), std::string("9.0\r\nIPAGothic\r\n255\r\n1\r\n"));
        Restart();
        QCOMPARE(Settings().fonts[3].size, 9.0);
    }

    // Sizes are those of the screen at 100 %: the zoom never changes a setting.
    void fontSizesDoNotFollowTheZoom() {
        using namespace font_control;
        CVoskView* view = frame_->View();
        const double titleSize = Settings().fonts[1].size;
        QCOMPARE(titleSize, 12.0);
        services_.okUntouched = true;
        for (int zoom : {80, 100, 125}) {
            view->SetZoom(zoom);
            view->viewport()->grab();  // drawn at the zoom
            services_.dpis.clear();
            services_.fontsOffered.clear();
            QString shown;
            RunCommand(command::kFonts, [&](QDialog* d) {
                Click(d, kTitleButton);
                shown = Edit(d, kTitleSize)->text();
                ClickOk(d);
            });
            // The label names the zoom in each failure message.
            const QString label = QString("%1 %").arg(zoom);
            QVERIFY2(services_.dpis == std::vector<int>{view->logicalDpiY()}, qPrintable(label));
            QVERIFY2(services_.fontsOffered.at(0).heightPx == int(view->logicalDpiY() * titleSize / 72), qPrintable(label));
            QVERIFY2(shown == QString(" 12     (12.0)"), qPrintable(label + ": " + shown));
            QVERIFY2(Line(Install() / "Font1.ndx", 1) == "12.0", qPrintable(label));
        }
        // 10 pt is 13 px at 96 dpi, which is 9.75 pt: an untouched 10 stays 10.
        RunCommand(command::kFonts, [&](QDialog* d) {
            Click(d, kHeadingButton);
            ClickOk(d);
        });
        QCOMPARE(Line(Install() / "Font2.ndx", 1), std::string("10.0"));
        // A pick is taken at the screen's resolution too: 12 px at 96 dpi is 9 pt.
        view->SetZoom(80);
        FontChoice pick;
        pick.face = "X";
        pick.heightPx = 12;
        services_.fonts = {pick};
        RunCommand(command::kFonts, [&](QDialog* d) {
            Click(d, kTitleButton);
            ClickOk(d);
        });
        QCOMPARE(Line(Install() / "Font1.ndx", 1), std::string("9.0"));
    }

    // Clicking the standard example alone lets Cancel close without asking. After a real pick,
    // Cancel asks: the queued No keeps the dialog open, and Yes on the second Cancel closes it.
    // The settings and Font2.ndx stay unchanged.
    void fontCancelAsksOnlyAfterPicks() {
        using namespace font_control;
        const SheetFont before = Settings().fonts[2];
        const std::string file = Bytes(Install() / "Font2.ndx");
        {
            CFontSetDlg dialog(Settings(), 96, services_);
            ShowActive(dialog);
            Click(&dialog, kStandardExample);
            QCOMPARE(Edit(&dialog, kPageSize)->text(), QString(" 10     (10.0)"));
            MessageRecorder messages;
            dialog.reject();
            QVERIFY(messages.texts.empty());
            QVERIFY(!dialog.isVisible());
        }
        CFontSetDlg dialog(Settings(), 96, services_);
        ShowActive(dialog);
        FontChoice pick;
        pick.face = "Y";
        pick.heightPx = 20;
        services_.fonts = {pick};
        Click(&dialog, kHeadingButton);
        MessageRecorder messages;
        messages.answers = {MessageAnswer::No, MessageAnswer::Yes};
        dialog.reject();
        QVERIFY(dialog.isVisible());
        dialog.reject();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(messages.texts,
                 (std::vector<std::string>{Text(message::kDiscardChanges), Text(message::kDiscardChanges)}));
        QCOMPARE(Settings().fonts[2].face, before.face);
        QCOMPARE(Bytes(Install() / "Font2.ndx"), file);
    }

    void fontFileThatCannotBeWrittenIsReported() {
        // Font5.ndx is replaced by a folder with content, so only that file's write can fail.
        fs::remove(Install() / "Font5.ndx");
        fs::create_directories(Install() / "Font5.ndx" / "inside");
        CFontSetDlg dialog(Settings(), 96, services_);
        MessageRecorder messages;
        dialog.accept();
        QCOMPARE(messages.texts,
                 std::vector<std::string>{Text(message::kSaveFailed) + "\n( " + (Install() / "Font5.ndx").string() +
                                          " )"});
        // Font6.ndx is still there after Font5 failed.
        QVERIFY(fs::exists(Install() / "Font6.ndx"));
    }

    // ---- Set-up -------------------------------------------------------------

    void setupMovesTheInstallFolder() {
        using namespace setup_control;
        // The new folder holds its own settings and lists.
        fs::path other = Drives() / "D" / "Other";
        std::string sys = "100\r\n";
        for (int line = 2; line <= 10; ++line) sys += "\r\n";
        // The settings come from the new folder, not from the old one.
        Put(other / "Sys.ndx", sys + "33\r\n");
        Put(other / "Font1.ndx", "20.0\r\nOther Face\r\n0\r\n0\r\n");
        MessageRecorder messages;
        RunCommand(command::kSetup, [&](QDialog* d) {
            QCOMPARE(Edit(d, kDrive)->text(), QString("C"));
            QCOMPARE(Edit(d, kFolder)->text(), QString("\\Tarvogx\\Vosk2"));
            Edit(d, kDrive)->setText("d");
            TypeAndLeave(Edit(d, kFolder), "Other");
            QCOMPARE(Edit(d, kFolder)->text(), QString("\\Other"));
            ClickOk(d);
        });
        // The lower-case "d" typed in the dialog is stored as "D:".
        QCOMPARE(Settings().installFolder, std::string("D:\\Other"));
        QCOMPARE(RealPath(Settings().engineersPath), other / "M.mst");
        QCOMPARE(Settings().sheet.topMarginMm, 33L);
        QCOMPARE(Settings().fonts[1].face, std::string("Other Face"));
        // The pointer file beside the old install folder holds the new folder, ending in CR LF.
        QCOMPARE(Bytes(Drives() / "C" / "Tarvogx" / "Rilwe2.whr"), std::string("D:\\Other\r\n"));
        Restart();
        QCOMPARE(Settings().installFolder, std::string("D:\\Other"));
    }

    // The mistyped folder is accepted as typed, but it is not created. Loading then reports the
    // missing Sys.ndx inside it first.
    void setupToAFolderThatIsNotThereNeitherMakesNorFillsIt() {
        using namespace setup_control;
        MessageRecorder messages;
        RunCommand(command::kSetup, [&](QDialog* d) {
            TypeAndLeave(Edit(d, kFolder), "Tarvogx\\Vosk3");
            ClickOk(d);
        });
        QCOMPARE(Settings().installFolder, std::string("C:\\Tarvogx\\Vosk3"));
        const fs::path typo = Drives() / "C" / "Tarvogx" / "Vosk3";
        QVERIFY(!fs::exists(typo));
        // Its files are missing, and say so.
        QVERIFY(!messages.texts.empty());
        QCOMPARE(messages.texts.front(), FormatMessageText(message::kFileNotFound, (typo / "Sys.ndx").string()));
    }

    void setupRefusesBadPathsAndWarnsOnShortFolders() {
        using namespace setup_control;
        MessageRecorder messages;
        RunCommand(command::kSetup, [&](QDialog* d) {
            // Leaving the folder field puts a backslash in front of "x". An empty drive then gets
            // two messages at OK, and neither the settings nor the pointer file change.
            TypeAndLeave(Edit(d, kFolder), "x");
            QCOMPARE(Edit(d, kFolder)->text(), QString("\\x"));
            Edit(d, kDrive)->clear();
            ClickOk(d);
        });
        // The second message is compared as a literal text, not looked up by id.
        QCOMPARE(messages.texts, (std::vector<std::string>{Text(message::kNoDataGiven), "パス名が異常です"}));
        QCOMPARE(Settings().installFolder, std::string("C:\\Tarvogx\\Vosk2"));
        QVERIFY(!fs::exists(Drives() / "C" / "Tarvogx" / "Rilwe2.whr"));

        // "標準の設定" brings back the Windows drive and the standard folder.
        RunCommand(command::kSetup, [&](QDialog* d) {
            Edit(d, kDrive)->setText("Q");
            Edit(d, kFolder)->setText("\\Elsewhere");
            Click(d, kStandard);
            QCOMPARE(Edit(d, kDrive)->text(), QString("C"));
            QCOMPARE(Edit(d, kFolder)->text(), QString("\\Tarvogx\\Vosk2"));
            d->reject();
        });
    }

    // Thirty characters become thirty-one once the backslash is added, and none of the original
    // thirty is cut.
    void longFolderKeepsItsLastCharacterWhenTheBackslashIsAdded() {
        using namespace setup_control;
        RunCommand(command::kSetup, [&](QDialog* d) {
            const QString thirty(30, QChar('f'));
            TypeAndLeave(Edit(d, kFolder), thirty);
            QCOMPARE(Edit(d, kFolder)->text(), "\\" + thirty);
            d->reject();
        });
    }

    // ---- Enter key ----------------------------------------------------------

    void enterKeyChoiceIsSavedAtOnce() {
        using namespace enter_key_control;
        Settings().sheet.enterKeyMode = 1;
        RunCommand(command::kEnterKey, [&](QDialog* d) {
            QVERIFY(Find<QRadioButton>(d, kNextField)->isChecked());
            Find<QRadioButton>(d, kConfirmOnly)->click();
            ClickOk(d);
        });
        QCOMPARE(Line(Install() / "Sys.ndx", 70), std::string("2"));
        RunCommand(command::kEnterKey, [&](QDialog* d) {
            Find<QRadioButton>(d, kWindowsStandard)->click();
            d->reject();
        });
        Restart();
        QCOMPARE(Settings().sheet.enterKeyMode, 2L);
    }

    // ---- Guide --------------------------------------------------------------

    void guideListsHelpTextAndOpensItInAnEditor() {
        using namespace guide_control;
        // Three lines, counting the empty middle one. The last line has no CR LF but is still
        // listed.
        Put(Install() / "Help.txt", Cp932Literal("操作案内\r\n\r\n最後の行"));  // no final line end
        CGuideDlg dialog(Settings(), services_);
        QListWidget* list = dialog.List();
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->item(2)->text(), QString("最後の行"));

        ShowActive(dialog);
        // The system's second editor is there, its first is not.
        services_.startable = {PrintingEditors().at(1)};
        MessageRecorder messages;
        Click(&dialog, kOpenAndPrint);
        QCOMPARE(services_.tried, PrintingEditors().mid(0, 2));
        QCOMPARE(services_.started, QStringList{QString::fromStdString((Install() / "Help.txt").string())});
        QCOMPARE(services_.startedIn, QString::fromStdString(Install().string()));
        QVERIFY(messages.texts.empty());

        // When no editor starts, the user gets one cannot-run message and the dialog stays open.
        services_.startable.clear();
        Click(&dialog, kOpenAndPrint);
        QCOMPARE(messages.texts, std::vector<std::string>{Text(message::kCannotRun)});
        QVERIFY(dialog.isVisible());
    }

    // The bundled guide, as a new install folder gets it, names every menu
    // command by its caption and the tasks no menu names.
    void bundledGuideNamesEveryCommandAndTask() {
        const std::string bytes = Bytes(Install() / "Help.txt");
        QVERIFY(IsValidCp932(bytes));
        // The at > 0 check makes a line feed at the very start count as a failure, instead of
        // reading before the first byte.
        for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
            QVERIFY2(at > 0 && bytes[at - 1] == '\r', "a line ends without CR LF");
        CGuideDlg dialog(Settings(), services_);
        QString text;
        for (int i = 0; i < dialog.List()->count(); ++i) text += dialog.List()->item(i)->text() + '\n';

        // Takes accelerator marks such as "(&O)" or "(O)", and a trailing "...", out of the
        // captions. For example, "開く(&O)..." becomes "開く".
        static const QRegularExpression letter(R"(\(&?[A-Z]\)|\.\.\.$)");
        int count = 0;
        const Menu* menus = MenuBar(&count);
        for (int m = 0; m < count; ++m)
            for (int i = 0; i < menus[m].count; ++i) {
                QString caption = QString::fromUtf8(menus[m].items[i].caption).trimmed().remove(letter).trimmed();
                // Empty captions, such as separators, are skipped.
                if (!caption.isEmpty()) QVERIFY2(text.contains(caption), qPrintable(caption));
            }
        for (const char* task : {"復元", "破棄", "Ctrl+V", "Ctrl+C", "Ctrl+Z", "Ctrl+Y", "地点ファイル", "電子納品",
                                 "読み取り専用で開く", "vosk-sheet"})
            QVERIFY2(text.contains(QString::fromUtf8(task)), task);
        // Nothing typed is lost: the guide no longer tells the user to save first.
        QVERIFY(!text.contains(QString::fromUtf8("必ず「上書き保存」")));
    }

    // ﾍﾙﾌﾟ → ユーザーズガイド hands the guide's page to the desktop's browser;
    // run from the build folder that is the source tree's.
    void userGuideOpensInTheDesktopsBrowser() {
        // VOSK_SOURCE_DIR comes from the build, so the page is looked for in the source tree.
        const QUrl guide = QUrl::fromLocalFile(QStringLiteral(VOSK_SOURCE_DIR "/docs/guide/index.html"));
        QVERIFY(QFile::exists(guide.toLocalFile()));
        MessageRecorder messages;
        frame_->UpdateCommandUi();
        QVERIFY(frame_->Action(command::kUserGuide)->isEnabled());
        frame_->Action(command::kUserGuide)->trigger();
        QCOMPARE(services_.urls, QList<QUrl>{guide});
        QVERIFY(messages.texts.empty());

        // A browser that does not start is said.
        services_.urlOpens = false;
        // Each trigger records its URL, so a failed open still counts as the second one.
        frame_->Action(command::kUserGuide)->trigger();
        QCOMPARE(services_.urls.size(), 2);
        QCOMPARE(messages.texts, std::vector<std::string>{Text(message::kCannotRun)});
    }

    void missingUserGuideIsNamed() {
        QTemporaryDir empty;
        // The guide folder is pointed at an empty temporary folder. It is unset straight after the
        // trigger, so later tests see the normal guide.
        qputenv("VOSK_GUIDE_DIR", empty.path().toUtf8());
        MessageRecorder messages;
        frame_->Action(command::kUserGuide)->trigger();
        qunsetenv("VOSK_GUIDE_DIR");
        QVERIFY(services_.urls.isEmpty());
        QCOMPARE(messages.texts, std::vector<std::string>{FormatMessageText(
                                     message::kFileNotFound, (fs::path(empty.path().toStdString()) / "index.html").string())});
    }

    void missingHelpTextIsNamed() {
        // A folder in its place reads as missing too.
        for (bool folder : {false, true}) {
            // The first pass leaves nothing at the path. The second puts an empty folder there.
            // Both must give an empty list and one message naming Help.txt.
            fs::remove(Install() / "Help.txt");
            if (folder) fs::create_directory(Install() / "Help.txt");
            MessageRecorder messages;
            CGuideDlg dialog(Settings(), services_);
            QCOMPARE(dialog.List()->count(), 0);
            QCOMPARE(messages.texts,
                     std::vector<std::string>{
                         FormatMessageText(message::kFileNotFound, (Install() / "Help.txt").string())});
        }
    }
};

}  // namespace vosk

// The generated main runs every private slot in order, calling init before each and cleanup after
// each.
QTEST_MAIN(vosk::SettingsDialogsTest)
#include "settings_dialogs_test.moc"
