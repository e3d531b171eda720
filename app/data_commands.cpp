/*
 * Runs the Data menu's dialogs on the bound document's survey and turns any change into one undo
 * step. Edit copies the survey and its formatted datasheet text, runs the dialog lambda, and
 * records the copy as the step only when the formatted text differs afterwards. Grid dialogs go
 * through RunGridDialog, which writes a trial store of the grid to the recovery copy after each
 * table edit and sets keptInProgress_. That flag lets Edit reset the recovery copy when the dialog
 * ends with the survey unchanged. The converted-N relation lives in the profile under one key,
 * read by the soil-name dialogs and the check dialog and written only by the check dialog.
 */
#include "app/data_commands.h"

#include <QString>
#include <memory>

#include "app/profile.h"
#include "app/vosk_doc.h"
#include "entry/blow_rules.h"
#include "entry/heading_form.h"
#include "platform/message_service.h"
#include "settings/settings_store.h"
#include "survey/data_sheet.h"
#include "ui/entry/blow_check_dlg.h"
#include "ui/entry/blow_data_dlg.h"
#include "ui/entry/heading_dlg.h"
#include "ui/entry/page_footer_dlg.h"
#include "ui/soil/jacic_soil_dlg.h"
#include "ui/soil/soil_name_dlg.h"
#include "ui/widgets/grid_dialog.h"

namespace vosk {
namespace {

// Written by OnCheckData when the check dialog accepts a relation, and read by ConvertedNRelation.
const QString kConvertedNKey = QStringLiteral("Check/ConvertedN");

}  // namespace

// When the profile has no value under the key, the default relation is returned as a QString built
// from its UTF-8 bytes.
QString ConvertedNRelation() {
    return Profile().value(kConvertedNKey, QString::fromUtf8(kDefaultRelation.data(), kDefaultRelation.size())).toString();
}

// Only references are kept, so the document, settings and switches must outlive this object; the
// frame builds a new one for each document it binds.
DataCommands::DataCommands(CVoskDoc& doc, SettingsStore& settings, AutoCalcSwitches& autoCalc, QWidget* parent)
    : doc_(doc), settings_(settings), autoCalc_(autoCalc), parent_(parent) {}

// Comparing the formatted text rather than the struct means that an edit which leaves the saved
// text unchanged produces no undo step.
template <typename Run>
void DataCommands::Edit(const QString& name, Run run) {
    // What the survey would be saved as, to tell whether the dialog changed
    // it, and the survey itself for the step back.
    auto before = std::make_unique<SurveyData>(doc_.Survey());
    const std::string beforeText = FormatDataSheet(*before, {});
    // The flag is cleared before each run, so a trial copy kept by an earlier dialog cannot cause
    // a reset after this one.
    keptInProgress_ = false;
    run();
    // Recording a change takes precedence. keptInProgress_ only matters when the survey ended
    // unchanged, for example when a grid was typed into and then cancelled.
    if (FormatDataSheet(doc_.Survey(), {}) != beforeText)
        doc_.RecordChange(name, std::move(before));
    else if (keptInProgress_)
        doc_.ResetRecovery();  // the copy goes back to the survey as it is
}

void DataCommands::OnHeading() {
    // The dialog works on a form loaded from the heading fields, and only an accepted dialog
    // writes the form back into the survey.
    Edit(QStringLiteral("見出し"), [this] {
        SurveyData& survey = doc_.Survey();
        CHeadingDlg dialog(LoadHeadingForm(survey.heading), settings_, parent_);
        if (dialog.exec() == QDialog::Accepted) StoreHeadingForm(dialog.Form(), survey.heading);
    });
}

void DataCommands::OnPageFooter() {
    Edit(QStringLiteral("ページ"), [this] {
        SurveyData& survey = doc_.Survey();
        // The paper size in the settings is refreshed before the dialog is constructed, because
        // the dialog is given the width and height in millimetres as plain values.
        DetectPaperSize(settings_);
        CPageFooterDlg dialog(LoadFooterForm(survey.heading), settings_.paperWidthMm, settings_.paperHeightMm,
                              settings_, parent_);
        if (dialog.exec() == QDialog::Accepted) StoreFooterForm(dialog.Form(), survey.heading);
    });
}

// The context object of the connection is the dialog itself, so the connection goes away when the
// dialog is destroyed at the end of the caller's lambda.
void DataCommands::RunGridDialog(GridDialog& dialog) {
    // A table typed for an hour survives a crash before OK: every change
    // of the grid keeps what OK would store as the recovery copy.
    QObject::connect(&dialog, &GridDialog::TableEdited, &dialog, [this, &dialog] {
        // The trial store goes into a copy of the survey, so the document itself is untouched
        // until the dialog's own OK.
        auto inProgress = std::make_unique<SurveyData>(doc_.Survey());
        // A trial store: its reports are for the real OK.
        MessageRecorder silent;
        // Only a store that succeeds replaces the recovery copy; a failed trial leaves the earlier
        // copy and the flag as they were.
        if (dialog.StoreInto(*inProgress)) {
            doc_.KeepRecoveryOf(*inProgress);
            keptInProgress_ = true;
        }
    });
    dialog.exec();
}

void DataCommands::OnBlowData(int line) {
    Edit(QStringLiteral("測定データ"), [this, line] {
        CBlowDataDlg dialog(doc_.Survey(), autoCalc_, settings_, parent_);
        dialog.Grid()->GoToLine(line);
        RunGridDialog(dialog);
    });
}

// This dialog is not run through Edit. Each jump it makes to a blow row goes through OnBlowData,
// so each such edit becomes its own undo step.
void DataCommands::OnCheckData() {
    CBlowCheckDlg dialog(doc_.Survey(), ConvertedNRelation(), parent_);
    QObject::connect(&dialog, &CBlowCheckDlg::RelationAccepted, &dialog,
                     [](const QString& relation) { Profile().setValue(kConvertedNKey, relation); });
    // After the blow-data dialog closes, Refresh lets the check window show the survey as it now
    // is.
    QObject::connect(&dialog, &CBlowCheckDlg::BlowRowRequested, &dialog, [this, &dialog](int row) {
        OnBlowData(row);
        dialog.Refresh();
    });
    dialog.exec();
}

void DataCommands::OnJacicSoilName() {
    Edit(QStringLiteral("JACIC土質名"), [this] {
        CJacicSoilDlg dialog(doc_.Survey(), settings_, parent_);
        // The relation is set before RunGridDialog starts the modal loop, so the dialog has it
        // from the first paint.
        dialog.SetConvertedNRelation(ConvertedNRelation());
        RunGridDialog(dialog);
    });
}

void DataCommands::OnSoilName() {
    Edit(QStringLiteral("土質名"), [this] {
        CSoilNameDlg dialog(doc_.Survey(), settings_, parent_);
        dialog.SetConvertedNRelation(ConvertedNRelation());
        RunGridDialog(dialog);
    });
}

}  // namespace vosk
