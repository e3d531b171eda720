#include "app/drawing_export_command.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/file_dialogs.h"
#include "platform/message_service.h"
#include "platform/sheet_output.h"
#include "platform/string_table.h"
#include "render/report_page.h"

namespace vosk {
namespace {

// The resolution of a picture of the page, as the tool writes it.
constexpr int kPictureDpi = 96;

// The formats this build writes, in the file dialog's "name|pattern|...||" form.
QString ExportFilter() {
    QString filter;
    for (const QString& entry : DrawingFileFilters().split(QStringLiteral(";;"))) {
        const QString pattern = entry.section(QLatin1Char('('), 1).chopped(1);  // "PDF (*.pdf)" gives "*.pdf"
        filter += entry + QLatin1Char('|') + pattern + QLatin1Char('|');
    }
    return filter + QLatin1Char('|');
}

}  // namespace

bool RunDrawingExport(const SurveyData& survey, const SettingsStore& settings, int currentPage, FileDialogs& dialogs,
                      const QString& documentPath) {
    const QString base = documentPath.isEmpty() ? QStringLiteral("データシート") : QFileInfo(documentPath).completeBaseName();
    const QString initial = documentPath.isEmpty() ? base + QStringLiteral(".pdf")
                                                   : QFileInfo(documentPath).dir().filePath(base + QStringLiteral(".pdf"));
    std::optional<QString> chosen = dialogs.SavePath(ExportFilter(), initial);
    if (!chosen) return false;
    // A name without a suffix of a drawing this build writes becomes a PDF.
    QString path = *chosen;
    if (!DrawingFormatOf(std::filesystem::path(path.toStdU16String()))) path += QStringLiteral(".pdf");
    const std::filesystem::path file(path.toStdU16String());
    const std::optional<DrawingFormat> format = DrawingFormatOf(file);
    bool ok;
    if (*format == DrawingFormat::Pdf || *format == DrawingFormat::Dxf) {
        std::unique_ptr<PagedOutput> out =
            *format == DrawingFormat::Pdf ? OpenSheetPdf(file) : OpenDxf(file);
        ok = out != nullptr;
        if (ok) {
            DrawSheetPages(survey, settings, *out);
            ok = out->Finish();
        }
    } else {
        auto draw = [&](Canvas& canvas) { DrawSheetPage(canvas, survey, settings, currentPage); };
        ok = WriteDrawingPage(file, *format, kPictureDpi, draw);
    }
    if (!ok) ShowMessage(message::kSaveFailed);
    return ok;
}

}  // namespace vosk
