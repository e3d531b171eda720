// Every text of the settings and data dialogs shows whole on one line, at
// the default font and at 125 % scaling (the test runs at both).

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <memory>

#include "entry/heading_form.h"
#include "platform/message_service.h"
#include "settings/digits_rules.h"
#include "settings/layout_rules.h"
#include "settings/line_style_rules.h"
#include "settings/settings_store.h"
#include "ui/entry/blow_check_dlg.h"
#include "ui/entry/heading_dlg.h"
#include "ui/entry/page_footer_dlg.h"
#include "ui/section/section_view.h"
#include "ui/site/site_panel.h"
#include "ui/settings/digits_dlg.h"
#include "ui/settings/enter_key_dlg.h"
#include "ui/settings/layout_dlg.h"
#include "ui/settings/line_style_dlg.h"
#include "ui/settings/settings_services.h"
#include "ui/settings/setup_dlg.h"

namespace vosk {

class DialogLayoutTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Labels and buttons: the text fits the width and takes one line.
    // Combo boxes: every item fits beside the arrow.
    static void CheckTextsWhole(QDialog& dialog) {
        // The dialog is shown and exposed before any check, because isVisible is false for every
        // child of a hidden dialog and the geometry being compared is only laid out once it is
        // shown.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            const QString text = label->text();
            // Multi-line texts are skipped because horizontalAdvance measures the whole string as
            // a single line; hidden and empty labels have nothing to measure.
            if (!label->isVisible() || text.isEmpty() || text.contains('\n')) continue;
            const QFontMetrics fm(label->font());
            // For example, a text needing 120 px in a 110 px contents rect fails, and the failure
            // message is the text itself, so the report names the label.
            QVERIFY2(label->contentsRect().width() >= fm.horizontalAdvance(text), qPrintable(text));
            // A wrapping label can be wide enough and still break, so its height at the current
            // width must stay below two line spacings, which only one line satisfies.
            if (label->wordWrap())
                QVERIFY2(label->heightForWidth(label->contentsRect().width()) < 2 * fm.lineSpacing(), qPrintable(text));
        }
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            if (!button->isVisible() || button->text().isEmpty()) continue;
            // minimumSizeHint includes the button's text plus its margins, so any narrower width
            // would cut the text.
            QVERIFY2(button->width() >= button->minimumSizeHint().width(), qPrintable(button->text()));
        }
        for (QComboBox* combo : dialog.findChildren<QComboBox*>()) {
            if (!combo->isVisible() || combo->count() == 0) continue;
            // Its size hint makes room for the longest item beside the arrow,
            // and a typed text fits its field.
            QVERIFY2(combo->width() >= combo->sizeHint().width(), qPrintable(combo->objectName()));
            // An editable combo also needs its current text, plus two spaces of margin, to fit the
            // edit field.
            if (QLineEdit* edit = combo->lineEdit())
                QVERIFY2(edit->width() >= QFontMetrics(edit->font()).horizontalAdvance(combo->currentText() + "  "),
                         qPrintable(combo->objectName() + ": " + combo->currentText()));
        }
        // Rejecting closes this dialog so the next one is checked on its own.
        dialog.reject();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Sets VOSK_DRIVES to a path inside the temporary directory before settings are loaded;
        // dir_ lives as long as the test object, so the path stays valid for every slot.
        qputenv("VOSK_DRIVES", dir_.filePath("drives").toUtf8());
        MessageRecorder quiet;
        SurveyData survey;
        // Settings are loaded once here, before the other slots, which all build their dialogs
        // from Settings().
        LoadSettings(Settings(), survey, false);
    }

    void everyDialogShowsItsTextsWhole() {
        MessageRecorder quiet;
        HeadingFields heading;
        heading[heading::kFooterBefore] = " -";
        heading[heading::kFooterAfter] = " -";
        auto survey = std::make_unique<SurveyData>();
        // Each entry is a factory, so a dialog is built only when its turn comes and is destroyed
        // at the end of its iteration, before the next one is made.
        const std::function<std::unique_ptr<QDialog>()> dialogs[] = {
            [&] { return std::make_unique<CHeadingDlg>(LoadHeadingForm(heading), Settings()); },
            [&] { return std::make_unique<CPageFooterDlg>(LoadFooterForm(heading), 210, 297, Settings()); },
            [] { return std::make_unique<CDigitsDlg>(LoadDigitsForm(Settings().sheet), Settings()); },
            [] { return std::make_unique<CLayoutDlg>(LoadLayoutForm(Settings().sheet), Settings()); },
            [] {
                return std::make_unique<CLineStyleDlg>(LoadLineStyleForm(Settings().sheet), Settings(),
                                                       DefaultSettingsServices());
            },
            [] { return std::make_unique<CEnterKeyDlg>(1); },
            [] { return std::make_unique<CSetupDlg>(QStringLiteral("C"), QStringLiteral("\\Tarvogx\\Vosk2")); },
            [&] { return std::make_unique<CBlowCheckDlg>(*survey, QStringLiteral("nd/1.5")); },
            // The site's panel and section, which live in the window, in a dialog of their own here.
            [] {
                // The panel and section view are widgets rather than dialogs, so they are placed
                // in a plain QDialog; the layout reparents both to it, and they are deleted with
                // it.
                auto holder = std::make_unique<QDialog>();
                auto* layout = new QHBoxLayout(holder.get());
                layout->addWidget(new SitePanel);
                layout->addWidget(new SectionView(Settings()));
                return holder;
            },
        };
        for (const auto& make : dialogs) {
            std::unique_ptr<QDialog> dialog = make();
            CheckTextsWhole(*dialog);
            // QVERIFY returns only from CheckTextsWhole, not from this slot, so the failure is
            // detected here; the failing dialog's title is logged and the loop stops.
            if (QTest::currentTestFailed()) {
                qWarning() << "in" << dialog->windowTitle();
                return;
            }
        }
    }

    // "貫入量" and its unit stand on one line, in both columns.
    void digitsDialogKeepsTheIncrementCaptionOnOneLine() {
        CDigitsDlg dialog(LoadDigitsForm(Settings().sheet), Settings());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        int captions = 0;
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            if (label->text() != QStringLiteral("貫入量")) continue;
            ++captions;
            bool unitBeside = false;
            // A unit counts as beside the caption when their centres differ by under 4 px
            // vertically, they share a parent and the unit lies to the right; for example, centres
            // at y 50 and 53 pass, while 50 and 54 fail.
            for (QLabel* unit : dialog.findChildren<QLabel*>())
                if ((unit->text() == "mm" || unit->text() == "cm") &&
                    std::abs(unit->geometry().center().y() - label->geometry().center().y()) < 4 &&
                    unit->parentWidget() == label->parentWidget() && unit->x() > label->x())
                    unitBeside = true;
            QVERIFY(unitBeside);
        }
        // Exactly two captions are expected, one in each column, each with its own unit.
        QCOMPARE(captions, 2);
    }

    // The stray caption above the two columns is gone.
    void layoutDialogHasNoCaptionAboveItsColumns() {
        CLayoutDlg dialog(LoadLayoutForm(Settings().sheet), Settings());
        // The dialog is never shown, because only the label texts are compared, not their
        // geometry.
        for (QLabel* label : dialog.findChildren<QLabel*>()) QVERIFY(label->text() != QStringLiteral("様式1　様式2"));
    }
};

}  // namespace vosk

// QTEST_MAIN supplies main() with a QApplication; the moc include is needed because Q_OBJECT is
// declared in this .cpp file.
QTEST_MAIN(vosk::DialogLayoutTest)
#include "dialog_layout_test.moc"
