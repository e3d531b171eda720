// The layer suggestion, opened from both soil name dialogs with their
// button and driven through its controls under the offscreen platform.

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/command_table.h"
#include "app/main_frame.h"
#include "app/profile.h"
#include "app/vosk_doc.h"
#include "app/vosk_view.h"
#include "platform/message_service.h"
#include "settings/settings_store.h"
#include "soil/jacic_soil_rules.h"
#include "soil/simple_soil_rules.h"
#include "survey/data_sheet.h"
#include "survey/numbers.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/test_survey.h"
#include "ui/soil/jacic_soil_dlg.h"
#include "ui/soil/layer_suggestion_dlg.h"
#include "ui/soil/soil_name_dlg.h"

namespace vosk {
namespace {

// Three beds of four 10 cm rows, Nd 3, 20 and 5: bottoms 0.40, 0.80, 1.20 m.
void SetThreeBeds() {
    // Clearing first matters because rows left over from an earlier test would add beds below 1.20
    // m; row 5, for example, gets 20, "50", "10" and 20.
    ClearBlowRows(TestSurvey());
    for (int r = 1; r <= 12; ++r) {
        // Rows 1 to 4 take 3, rows 5 to 8 take 20 and rows 9 to 12 take 5, which gives the three
        // beds the suggestion is expected to find.
        const int n = r <= 4 ? 3 : r <= 8 ? 20 : 5;
        BlowRow& row = TestSurvey().blow[r];
        row[1] = FormatInteger(n);
        row[2] = FormatInteger(10 * r);
        row[3] = "10";
        row[4] = FormatInteger(n);
    }
}

// Two stored layers, the deeper one first: "A" to 1.00 m, "B" to 3.00 m.
void SetTwoLayers() {
    ClearSoilRows(TestSurvey());
    // The deeper layer sits in row 1 on purpose, so the names can only land as A then B if the
    // dialog orders stored layers by depth rather than by row.
    SoilRow& deep = TestSurvey().soil[1];
    deep[1] = "3.00";
    deep[2] = "B";
    deep[3] = "B3";
    deep[7] = "215";
    SoilRow& shallow = TestSurvey().soil[2];
    shallow[1] = "1.00";
    shallow[2] = "A";
    shallow[3] = "A3";
    shallow[7] = "215";
}

// Every dialog is built over the shared test survey and settings, so whatever the survey holds
// when this is called is what the dialog shows.
template <typename Dialog>
std::unique_ptr<Dialog> Open() {
    auto dialog = std::make_unique<Dialog>(TestSurvey(), Settings());
    dialog->show();
    dialog->activateWindow();
    // qFatal ends the whole run, because clicks sent to a window that never became active would go
    // nowhere and later checks would fail for unrelated reasons.
    if (!QTest::qWaitForWindowActive(dialog.get())) qFatal("dialog not active");
    return dialog;
}

// Clicks the soil dialog's suggestion button; `drive` runs on the
// suggestion while it is open and ends it. Returns whether it ran.
bool Suggest(QPushButton* button, const std::function<void(CLayerSuggestionDlg&)>& drive) {
    // The flag is read after the click returns, which happens only once the suggestion's modal
    // loop has ended.
    bool driven = false;
    // A zero timer fires inside the modal loop that the click starts, so the suggestion is already
    // the active modal widget when the lambda runs.
    QTimer::singleShot(0, [&] {
        auto* s = qobject_cast<CLayerSuggestionDlg*>(QApplication::activeModalWidget());
        // Any other modal, or none at all, leaves the flag false, and the caller's QVERIFY reports
        // that the suggestion never opened.
        if (!s) return;
        test::ModalCloser closer{s};
        // The flag is set before drive runs, because a failing QCOMPARE inside drive only returns
        // from the lambda; the failure is still recorded and the call still counts as having run.
        driven = true;
        drive(*s);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    return driven;
}

QStringList Column(const QTableWidget& table, int column) {
    QStringList texts;
    // Collects one column's texts from top to bottom, in the same order as the table's rows.
    for (int r = 0; r < table.rowCount(); ++r) texts << table.item(r, column)->text();
    return texts;
}

QStringList GridLine(EditableListGrid* grid, int line, int columns) {
    QStringList texts;
    // Lines are counted from 1 and grid rows from 0; a cell with no item reads as an empty string,
    // which is how the unnamed third layer compares equal to "".
    for (int c = 0; c < columns; ++c) texts << (grid->item(line - 1, c) ? grid->item(line - 1, c)->text() : QString());
    return texts;
}

}  // namespace

class LayerSuggestionDlgTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // The suggestion from either soil dialog: 適用 writes the three bottoms
    // with the names in depth order, the survey waits for OK.
    template <typename Dialog>
    void ApplyFromDialog(int depthColumn, int nameColumn, int columns) {
        MessageRecorder messages;
        SetThreeBeds();
        SetTwoLayers();
        // This copy is taken before the dialog opens, so it shows the survey as it was before
        // anything was applied.
        const auto before = std::make_unique<SurveyData>(TestSurvey());
        auto d = Open<Dialog>();
        QCOMPARE(d->SuggestLayersButton()->text(), QString("層区分の提案..."));
        QVERIFY(d->SuggestLayersButton()->isEnabled());
        QVERIFY(Suggest(d->SuggestLayersButton(), [](CLayerSuggestionDlg& s) {
            QCOMPARE(s.windowTitle(), QString("層区分の提案"));
            QVERIFY(s.Graphs()->isVisible());
            // The bottoms come from SetThreeBeds, and column 6 lists the blow rows each layer
            // spans.
            QCOMPARE(Column(*s.LayerTable(), 1), (QStringList{"0.40", "0.80", "1.20"}));
            QCOMPARE(Column(*s.LayerTable(), 6), (QStringList{"1-4", "5-8", "9-12"}));
            QCOMPARE(s.ApplyButton()->text(), QString("適用"));
            QTest::mouseClick(s.ApplyButton(), Qt::LeftButton);
        }));
        EditableListGrid* grid = d->Grid();
        auto line = [&](int l) {
            const QStringList all = GridLine(grid, l, columns);
            // The column constants count from 1, so 1 is subtracted to index the line's texts.
            return QStringList{all[depthColumn - 1], all[nameColumn - 1]};
        };
        QCOMPARE(line(1), (QStringList{"0.40", "A"}));
        QCOMPARE(line(2), (QStringList{"0.80", "B"}));
        QCOMPARE(line(3), (QStringList{"1.20", ""}));
        QCOMPARE(grid->UsedLength(), 3);
        // No line is left current: the entry fields add a layer again.
        QCOMPARE(grid->CurrentLine(), 0);
        QVERIFY(d->AddButton()->isEnabled());
        // Nothing reaches the survey before OK.
        QCOMPARE(FormatDataSheet(TestSurvey(), {}), FormatDataSheet(*before, {}));
        d->OkButton()->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // After OK, column 3 stays with its name: A3 moves with A to 0.40 and B3 with B to 0.80.
        QCOMPARE(TestSurvey().soil[1][1], std::string("0.40"));
        QCOMPARE(TestSurvey().soil[1][3], std::string("A3"));
        QCOMPARE(TestSurvey().soil[2][3], std::string("B3"));
        QCOMPARE(TestSurvey().soil[3][1], std::string("1.20"));
        QCOMPARE(TestSurvey().soil[3][2], std::string(""));
        QVERIFY(messages.texts.empty());
    }

    template <typename Dialog>
    void CancelFromDialog() {
        MessageRecorder messages;
        SetThreeBeds();
        SetTwoLayers();
        auto d = Open<Dialog>();
        // The cells are copied before the suggestion opens, so the comparison below proves that
        // Cancel wrote nothing into any line.
        const CellGrid cells = d->Grid()->Cells();
        QVERIFY(Suggest(d->SuggestLayersButton(), [](CLayerSuggestionDlg& s) {
            QCOMPARE(s.CancelButton()->text(), QString("キャンセル"));
            QTest::mouseClick(s.CancelButton(), Qt::LeftButton);
        }));
        for (int l = 1; l <= cells.Lines(); ++l) QCOMPARE(d->Grid()->Cells().LineTexts(l), cells.LineTexts(l));
        // Nothing changed, so the soil dialog's Cancel asks nothing.
        d->CancelButton()->click();
        QCOMPARE(d->result(), int(QDialog::Rejected));
        QVERIFY(messages.texts.empty());
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        qputenv("VOSK_DRIVES", dir_.filePath("drives").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
        // The settings are loaded once for every test, using a throwaway survey.
        LoadSettings(Settings(), *std::make_unique<SurveyData>(), false);
    }

    // Each test starts from an empty survey, so no blow or soil rows carry over between slots.
    void init() { ClearSurvey(TestSurvey()); }

    void applyFillsTheSimpleGridKeepingNames() {
        ApplyFromDialog<CSoilNameDlg>(soil_column::kDepth, soil_column::kName, kSimpleSoilColumns);
    }
    void applyFillsTheJacicGridKeepingNames() {
        ApplyFromDialog<CJacicSoilDlg>(jacic_column::kDepth, jacic_column::kName, jacic_column::kCount);
    }
    void cancelChangesNothingInTheSimpleGrid() { CancelFromDialog<CSoilNameDlg>(); }
    void cancelChangesNothingInTheJacicGrid() { CancelFromDialog<CJacicSoilDlg>(); }

    void buttonWaitsForBlowRows() {
        SetTwoLayers();
        // With soil rows but no blow rows, both dialogs keep the button disabled; each temporary
        // dialog is destroyed at the end of its statement.
        QVERIFY(!Open<CSoilNameDlg>()->SuggestLayersButton()->isEnabled());
        QVERIFY(!Open<CJacicSoilDlg>()->SuggestLayersButton()->isEnabled());
    }

    void controlsChangeTheSuggestionAtOnce() {
        SetThreeBeds();
        // Built directly with the relation text "nd" and no soil dialog around it, so each control
        // can be changed without going through a modal loop.
        CLayerSuggestionDlg s(TestSurvey(), QStringLiteral("nd"));
        s.show();
        QCOMPARE(s.LayerTable()->rowCount(), 3);
        QCOMPARE(s.MinThicknessBox()->value(), 20);
        QCOMPARE(s.MinThicknessBox()->minimum(), 10);
        QCOMPARE(s.MinThicknessBox()->maximum(), 100);
        // 1.20 m holds no two layers of 70 cm: one layer is left.
        s.MinThicknessBox()->setValue(70);
        QCOMPARE(s.LayerTable()->rowCount(), 1);
        QCOMPARE(Column(*s.LayerTable(), 6), QStringList{"1-12"});
        s.MinThicknessBox()->setValue(10);
        const int atDefault = s.LayerTable()->rowCount();
        // Only the direction of the change is checked: the highest sensitivity never gives fewer
        // layers than at 10 cm, and the lowest never gives more.
        s.SensitivitySlider()->setValue(s.SensitivitySlider()->maximum());
        QVERIFY(s.LayerTable()->rowCount() >= atDefault);
        s.SensitivitySlider()->setValue(s.SensitivitySlider()->minimum());
        QVERIFY(s.LayerTable()->rowCount() <= atDefault);
        QCOMPARE(static_cast<int>(s.Layers().size()), s.LayerTable()->rowCount());
        // The converted N follows the relation given: N = Nd.
        QVERIFY(s.LayerTable()->horizontalHeaderItem(7)->text().contains("nd"));
    }

    // Through the menu: the check window's relation lists the layers, OK
    // stores them as one step that Undo takes back.
    void menuCommandStoresTheSuggestionAsOneUndoStep() {
        MessageRecorder messages;
        // With the relation 2*nd, column 7 should show twice each bed's Nd: 2×3, 2×20 and 2×5.
        Profile().setValue(QStringLiteral("Check/ConvertedN"), QStringLiteral("2*nd"));
        CVoskDoc doc;
        UseDocumentSurvey use(doc.Survey());
        CMainFrame frame(&doc);
        frame.View()->OnInitialUpdate();
        SetThreeBeds();
        SetTwoLayers();
        frame.UpdateCommandUi();
        const std::string before = FormatDataSheet(TestSurvey(), {});
        bool driven = false;
        // The outer timer drives the soil name dialog opened by the menu command, and the nested
        // Suggest drives the suggestion opened from it.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<CSoilNameDlg*>(QApplication::activeModalWidget());
            QVERIFY(d);
            test::ModalCloser closer{d};
            QVERIFY(Suggest(d->SuggestLayersButton(), [](CLayerSuggestionDlg& s) {
                QCOMPARE(Column(*s.LayerTable(), 7), (QStringList{"6.00", "40.00", "10.00"}));
                QTest::mouseClick(s.ApplyButton(), Qt::LeftButton);
            }));
            driven = true;
            d->OkButton()->click();
        });
        frame.Action(command::kSoilName)->trigger();
        QVERIFY(driven);
        QCOMPARE(TestSurvey().soil[3][1], std::string("1.20"));
        // Applying and then pressing OK must record one undo entry, so a single undo brings back
        // the sheet exactly as it was.
        QCOMPARE(doc.UndoStack().count(), 1);
        doc.UndoStack().undo();
        QCOMPARE(FormatDataSheet(TestSurvey(), {}), before);
        // The setting is removed so that later tests in this process see the default relation
        // again.
        Profile().remove(QStringLiteral("Check/ConvertedN"));
    }
};

}  // namespace vosk

// QTEST_MAIN creates the application and runs the private slots in order, calling init before each
// one.
QTEST_MAIN(vosk::LayerSuggestionDlgTest)
#include "layer_suggestion_dlg_test.moc"
