/*
 * Runs the settings menu's commands against one SettingsStore and the open document. Each command
 * builds its dialog on the stack and runs it modally under parent_. For layout, line style, digits
 * and Enter key, an accepted dialog's form is copied back into settings_.sheet and Sys.ndx is
 * saved through SaveSheetSettings. Dialogs that take Services() get the services passed to
 * SetServices, or the defaults when none were set. Failures reach the user only as messages, since
 * no command returns a result.
 */
#include "app/settings_commands.h"

#include <QUrl>

#include "app/vosk_doc.h"
#include "platform/drive_map.h"
#include "platform/message_service.h"
#include "platform/string_table.h"
#include "settings/digits_rules.h"
#include "settings/layout_rules.h"
#include "settings/line_style_rules.h"
#include "settings/setup_rules.h"
#include "settings/settings_store.h"
#include "ui/settings/digits_dlg.h"
#include "ui/settings/enter_key_dlg.h"
#include "ui/settings/font_set_dlg.h"
#include "ui/settings/guide_dlg.h"
#include "ui/settings/layout_dlg.h"
#include "ui/settings/line_style_dlg.h"
#include "ui/settings/master_list_dlg.h"
#include "ui/settings/settings_services.h"
#include "ui/settings/setup_dlg.h"
#include "ui/widgets/field_guard.h"

namespace vosk {

SettingsCommands::SettingsCommands(CVoskDoc& doc, SettingsStore& settings, QWidget* parent)
    : doc_(doc), settings_(settings), parent_(parent) {}

// A null services_ falls back to DefaultSettingsServices, so callers always get a reference and
// never a pointer to check.
SettingsServices& SettingsCommands::Services() const { return services_ ? *services_ : DefaultSettingsServices(); }

// Saves Sys.ndx, or says which file could not be written.
void SettingsCommands::SaveSheetSettings() const {
    // On failure the message lists the one path that could not be written, converted to UTF-8 for
    // display.
    if (!SaveSettings(settings_, settings_.sysPath))
        ShowMessage(SaveFailedText({PathToUtf8(RealPath(settings_.sysPath))}));
}

void SettingsCommands::OnEngineers() {
    CEngineerMasterDlg dialog(settings_, parent_);
    dialog.exec();
}

void SettingsCommands::OnRemarks() {
    CRemarkMasterDlg dialog(settings_, parent_);
    dialog.exec();
}

void SettingsCommands::OnLayout() {
    CLayoutDlg dialog(LoadLayoutForm(settings_.sheet), settings_, parent_);
    // Saving needs both an accepted dialog and a zero result from StoreLayoutForm; a cancel or any
    // non-zero result skips the save of Sys.ndx.
    if (dialog.exec() == QDialog::Accepted && StoreLayoutForm(dialog.Form(), settings_.sheet) == 0) SaveSheetSettings();
}

void SettingsCommands::OnLineStyle() {
    CLineStyleDlg dialog(LoadLineStyleForm(settings_.sheet), settings_, Services(), parent_);
    if (dialog.exec() == QDialog::Accepted && StoreLineStyleForm(dialog.Form(), settings_.sheet) == 0)
        SaveSheetSettings();
}

void SettingsCommands::OnDigits() {
    CDigitsDlg dialog(LoadDigitsForm(settings_.sheet), settings_, parent_);
    if (dialog.exec() == QDialog::Accepted) {
        // Unlike layout and line style, the result of StoreDigitsForm is not checked, so every
        // accepted digits dialog leads to a save.
        StoreDigitsForm(dialog.Form(), settings_.sheet);
        SaveSheetSettings();
    }
}

void SettingsCommands::OnFontSet(int dpiY) {
    CFontSetDlg dialog(settings_, dpiY, Services(), parent_);
    dialog.exec();
}

void SettingsCommands::OnEnterKey() {
    CEnterKeyDlg dialog(settings_.sheet.enterKeyMode, parent_);
    // With no choice selected (a setting outside the three) OK keeps it.
    if (dialog.exec() == QDialog::Accepted && dialog.Mode() >= 0) {
        settings_.sheet.enterKeyMode = dialog.Mode();
        SaveSheetSettings();
    }
}

void SettingsCommands::OnSetup() {
    CSetupDlg dialog(FieldToQString(settings_.installDrive), FieldToQString(settings_.installFolderPath), parent_);
    if (dialog.exec() != QDialog::Accepted) return;
    std::optional<InstallLocation> location;
    FieldText drive, folder;
    // Both fields must pass TakeFieldText before the location is checked. If either fails,
    // location stays empty, nothing is changed, and this method shows no message of its own.
    if (TakeFieldText(dialog.Drive(), FieldKind::Heading, nullptr, drive) &&
        TakeFieldText(dialog.Folder(), FieldKind::Heading, nullptr, folder)) {
        location = CheckInstallLocation(drive, folder);
        if (!location) ShowMessage(std::string(kBadPathText));
    }
    // ChangeInstallLocation also gets the open survey. If it fails, the message names the location
    // file rather than the chosen folder.
    if (location && !ChangeInstallLocation(settings_, doc_.Survey(), *location))
        ShowMessage(SaveFailedText({PathToUtf8(RealPath(LocationFileWindowsPath()))}));
}

void SettingsCommands::OnGuide() {
    CGuideDlg dialog(settings_, Services(), parent_);
    dialog.exec();
}

void SettingsCommands::OnUserGuide() {
    const std::filesystem::path page = UserGuideFile();
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; every such case is
    // reported as file-not-found with the page's path.
    if (!std::filesystem::is_regular_file(page, ec)) {
        ShowMessage(message::kFileNotFound, PathToUtf8(page));
        return;
    }
    // The local path is turned into a file URL for Services().OpenUrl; a false return is reported
    // as kCannotRun.
    if (!Services().OpenUrl(QUrl::fromLocalFile(QString::fromStdString(PathToUtf8(page))))) ShowMessage(message::kCannotRun);
}

}  // namespace vosk
