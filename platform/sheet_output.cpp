/*
 * Writes pages drawn by a PageDraw callback as PNG, SVG, PDF or DXF files. Each writer first
 * renders into memory (an image, a buffer or the DXF output) and only then passes the bytes to an
 * AtomicFile and commits it, so an early failure returns false before anything is committed. PDF
 * is paged: PdfOutput begins its painter on the first BeginPage, starts a new page on each later
 * one, and writes the buffer in Finish. The DXF output measures texts with a Qt canvas painting on
 * a 1×1 image. WriteDrawingPage picks the writer for a format.
 */
#include "platform/sheet_output.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#ifdef VOSK_SVG_OUTPUT
#include <QSvgGenerator>
#endif
#include <cmath>
#include <string_view>

#include "platform/dxf_canvas.h"
#include "platform/file_io.h"
#include "platform/qt_canvas.h"

namespace vosk {
namespace {

constexpr double kMmPerInch = 25.4;

// Commit runs only when Write succeeded.
bool WriteBytes(AtomicFile& file, const QByteArray& bytes) {
    return file.Write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))) && file.Commit();
}

}  // namespace

// At 600 dpi: 210 × 600 / 25.4 = 4960.6 gives 4961 and 297 × 600 / 25.4 = 7015.7 gives 7016;
// landscape swaps them to 7016 × 4961.
QSize A4SizePx(int dpi, PageOrientation orientation) {
    QSize size(static_cast<int>(std::lround(210.0 * dpi / kMmPerInch)),
               static_cast<int>(std::lround(297.0 * dpi / kMmPerInch)));
    return orientation == PageOrientation::Landscape ? size.transposed() : size;
}

QImage RenderPageImage(int dpi, const PageDraw& draw, PageOrientation orientation) {
    if (dpi <= 0) return QImage();
    QImage image(A4SizePx(dpi, orientation), QImage::Format_RGB32);
    // Allocation can fail for a huge DPI; the null image is returned as is.
    if (image.isNull()) return image;
    // RGB32 pixels start undefined, so the page is made white before drawing.
    image.fill(Qt::white);
    // The image's logical DPI is what the canvas reports and the PNG keeps.
    int dotsPerMeter = static_cast<int>(std::lround(dpi / (kMmPerInch / 1000.0)));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    QtCanvas canvas(&painter);
    draw(canvas);
    return image;
}

bool WritePagePng(const std::filesystem::path& path, int dpi, const PageDraw& draw, PageOrientation orientation) {
    // The file is opened before rendering, so an unwritable path fails without drawing anything.
    AtomicFile file(path);
    if (!file.IsOpen()) return false;
    QImage image = RenderPageImage(dpi, draw, orientation);
    if (image.isNull()) return false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory first, so a failed encode leaves the file uncommitted.
    if (!image.save(&buffer, "PNG")) return false;
    return WriteBytes(file, buffer.data());
}

#ifdef VOSK_SVG_OUTPUT
bool SvgOutputAvailable() { return true; }

bool WritePageSvg(const std::filesystem::path& path, int dpi, const PageDraw& draw, PageOrientation orientation) {
    if (dpi <= 0) return false;
    AtomicFile file(path);
    if (!file.IsOpen()) return false;
    QBuffer buffer;
    QSize size = A4SizePx(dpi, orientation);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(dpi);  // gives the drawing its A4 size in millimetres
        generator.setSize(size);
        // A view box equal to the pixel size keeps drawing units 1:1 with device pixels.
        generator.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&generator)) return false;
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        {
            // The canvas is destroyed before painter.end() is called.
            QtCanvas canvas(&painter);
            draw(canvas);
        }
        if (!painter.end()) return false;
    }
    return WriteBytes(file, buffer.data());
}
#else
bool SvgOutputAvailable() { return false; }

bool WritePageSvg(const std::filesystem::path&, int, const PageDraw&, PageOrientation) { return false; }
#endif

// Members are destroyed in reverse: the painter ends before the writer and
// the buffer it writes into go away.
struct PdfOutput::Impl {
    Impl(const std::filesystem::path& path, int dpi, PageOrientation orientation) : file(path) {
        // Open only when the file opened, the DPI is positive and the buffer opened; otherwise no
        // writer is made and BeginPage and Finish refuse.
        open = file.IsOpen() && dpi > 0 && buffer.open(QIODevice::WriteOnly);
        if (!open) return;
        writer = std::make_unique<QPdfWriter>(&buffer);
        writer->setResolution(dpi);
        writer->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4),
                        orientation == PageOrientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0)));
        writer->setCreator(QStringLiteral("Vosk"));
    }

    AtomicFile file;
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    std::unique_ptr<QtCanvas> canvas;
    bool open = false;
    bool finished = false;
    int pages = 0;
};

PdfOutput::PdfOutput(const std::filesystem::path& path, int dpi, PageOrientation orientation)
    : impl_(std::make_unique<Impl>(path, dpi, orientation)) {}

PdfOutput::~PdfOutput() = default;

// Once Finish has run, the output counts as closed even if that Finish failed.
bool PdfOutput::IsOpen() const { return impl_->open && !impl_->finished; }

int PdfOutput::PageCount() const { return impl_->pages; }

Canvas* PdfOutput::BeginPage() {
    Impl& d = *impl_;
    if (!IsOpen()) return nullptr;
    // The first page comes from beginning the painter on the writer; later ones come from newPage.
    // Any failure closes the output, so later calls get null.
    if (d.pages == 0) {
        if (!d.painter.begin(d.writer.get())) {
            d.open = false;
            return nullptr;
        }
        d.canvas = std::make_unique<QtCanvas>(&d.painter);
    } else {
        if (!d.writer->newPage()) {
            d.open = false;
            return nullptr;
        }
        d.canvas->ResetClip();  // each page starts unclipped
    }
    ++d.pages;
    return d.canvas.get();
}

bool PdfOutput::Finish() {
    Impl& d = *impl_;
    if (!IsOpen()) return false;
    // Marked first, so a second Finish returns false even after a failure.
    d.finished = true;
    // The canvas handed out by BeginPage stops being valid here.
    d.canvas.reset();
    // With no page begun nothing is committed.
    if (d.pages == 0) return false;
    if (!d.painter.end()) return false;
    return WriteBytes(d.file, d.buffer.data());
}

std::unique_ptr<PagedOutput> OpenSheetPdf(const std::filesystem::path& path) {
    return std::make_unique<PdfOutput>(path, kPaperDpi);
}

namespace {

// The DXF output with the Qt canvas it measures texts with: a painter on a
// small image, drawing nothing, on the paper grid. Members are destroyed in
// reverse: the output before the canvas it measures with.
class MeasuredDxfOutput : public PagedOutput {
public:
    // Members are built in declaration order: the image, a painter on it, the measuring canvas at
    // the paper DPI, then the DXF output, with the page size in millimetres swapped for landscape.
    MeasuredDxfOutput(const std::filesystem::path& path, PageOrientation orientation)
        : image_(1, 1, QImage::Format_RGB32), painter_(&image_), measure_(&painter_, kPaperDpi, kPaperDpi),
          output_(path, kPaperDpi, orientation == PageOrientation::Landscape ? 297 : 210,
                  orientation == PageOrientation::Landscape ? 210 : 297, &measure_) {}
    bool IsOpen() const { return output_.IsOpen(); }
    Canvas* BeginPage() override { return output_.BeginPage(); }
    bool Finish() override { return output_.Finish(); }

private:
    QImage image_;
    QPainter painter_;
    QtCanvas measure_;
    DxfOutput output_;
};

}  // namespace

std::unique_ptr<PagedOutput> OpenDxf(const std::filesystem::path& path, PageOrientation orientation) {
    auto out = std::make_unique<MeasuredDxfOutput>(path, orientation);
    if (!out->IsOpen()) return nullptr;
    return out;
}

std::optional<DrawingFormat> DrawingFormatOf(const std::filesystem::path& path) {
    // The suffix is compared in lower case, so "Sheet.PDF" gives Pdf.
    const QString suffix = QString::fromStdU16String(path.extension().u16string()).toLower();
    if (suffix == QLatin1String(".pdf")) return DrawingFormat::Pdf;
    if (suffix == QLatin1String(".png")) return DrawingFormat::Png;
    // SVG is told only when this build writes it; otherwise the suffix gives no format.
    if (suffix == QLatin1String(".svg") && SvgOutputAvailable()) return DrawingFormat::Svg;
    if (suffix == QLatin1String(".dxf")) return DrawingFormat::Dxf;
    return std::nullopt;
}

QString DrawingFileFilters() {
    QStringList filters{QStringLiteral("PDF (*.pdf)")};
    if (SvgOutputAvailable()) filters << QStringLiteral("SVG (*.svg)");
    filters << QStringLiteral("PNG (*.png)");
    filters << QStringLiteral("DXF (*.dxf)");
    // Entries are joined with ";;", the separator of Qt file dialog filters.
    return filters.join(QStringLiteral(";;"));
}

bool WriteDrawingPage(const std::filesystem::path& path, DrawingFormat format, int pictureDpi, const PageDraw& draw,
                      PageOrientation orientation) {
    switch (format) {
        case DrawingFormat::Png: return WritePagePng(path, pictureDpi, draw, orientation);
        case DrawingFormat::Svg: return WritePageSvg(path, pictureDpi, draw, orientation);
        case DrawingFormat::Pdf:
        case DrawingFormat::Dxf: {
            // PDF and DXF share the paged path: one page, then Finish.
            std::unique_ptr<PagedOutput> out = format == DrawingFormat::Pdf
                                                   ? std::make_unique<PdfOutput>(path, kPaperDpi, orientation)
                                                   : OpenDxf(path, orientation);
            if (!out) return false;
            // When no page can be begun, drawing is skipped and the result is whatever Finish
            // reports.
            if (Canvas* canvas = out->BeginPage()) draw(*canvas);
            return out->Finish();
        }
    }
    // Reached only for a value outside the listed formats.
    return false;
}

}  // namespace vosk
