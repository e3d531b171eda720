/*
 * Runs DeliverSite, and runs it a second time with replace set when the target exists and the user
 * answers Yes. A window-modal progress dialog with 中止 is shown only for more than one point.
 * Either the refusal or the report with its warnings ends the run.
 */
#include "ui/section/delivery_run.h"

#include <QProgressDialog>
#include <QString>
#include <memory>

#include "platform/drive_map.h"
#include "platform/message_service.h"
#include "platform/sheet_output.h"
#include "site/delivery.h"
#include "site/site.h"

namespace vosk {

bool RunDelivery(const Site& site, const QString& dir, int firstSite, const SettingsStore& settings, QWidget* parent) {
    DeliveryOptions options;
    options.dir = dir.toStdString();
    options.firstSite = firstSite;
    std::unique_ptr<QProgressDialog> progress;
    // With a single point, neither the dialog nor the progress callback is set up.
    if (site.Count() > 1) {
        progress = std::make_unique<QProgressDialog>(QStringLiteral("電子納品を書いています..."),
                                                     QStringLiteral("中止"), 0, static_cast<int>(site.Count()), parent);
        progress->setWindowModality(Qt::WindowModal);
        // The dialog only appears if the run lasts more than 500 ms.
        progress->setMinimumDuration(500);
        // The callback returns false once 中止 has been pressed.
        options.progress = [&progress](size_t done, size_t) {
            progress->setValue(static_cast<int>(done));
            return !progress->wasCanceled();
        };
    }
    DeliveryResult r = DeliverSite(site, options, settings, OpenSheetPdf);
    if (r.kind == DeliveryResult::TargetExists) {
        if (ShowMessage(r.text + "\n置き換えますか？", MessageButtons::YesNo) != MessageAnswer::Yes) return false;
        options.replace = true;
        // The second run reuses the same options, and so the same progress dialog.
        r = DeliverSite(site, options, settings, OpenSheetPdf);
    }
    // The dialog is closed before any message box is shown.
    progress.reset();
    // Any kind other than Delivered shows its text and reports that nothing was delivered.
    if (r.kind != DeliveryResult::Delivered) {
        ShowMessage(r.text);
        return false;
    }
    // Named with the system's separators, as the warnings after it name the sheets.
    std::string text = "電子納品を書きました: " + PathToUtf8(PathFromUtf8(options.dir).make_preferred()) + " (" +
                       std::to_string(site.Count()) + " 地点)";
    for (const std::string& w : r.warnings) text += "\n" + w;
    ShowMessage(text);
    return true;
}

}  // namespace vosk
