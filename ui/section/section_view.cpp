#include "ui/section/section_view.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "platform/message_service.h"
#include "platform/qt_canvas.h"
#include "platform/sheet_output.h"
#include "platform/string_table.h"
#include "render/site_section_drawing.h"
#include "settings/settings_store.h"
#include "ui/widgets/file_dialog.h"

namespace vosk {
namespace {

QString U(const std::string& utf8) { return QString::fromStdString(utf8); }

// The section page written to `path` by its suffix as the tool's section
// command tells it (an unknown one as PDF): PDF or DXF on the paper grid,
// SVG or PNG at the section's picture resolution. False (after the message)
// when it could not be written; the previous file is left as it was.
bool SaveSectionFile(const SiteSection& section, const SettingsStore& settings, const QString& path) {
    const std::filesystem::path file(path.toStdU16String());
    auto draw = [&](Canvas& canvas) { DrawSiteSection(canvas, section, settings); };
    const bool ok = WriteDrawingPage(file, DrawingFormatOf(file).value_or(DrawingFormat::Pdf), kSectionPictureDpi,
                                     draw, PageOrientation::Landscape);
    if (!ok) ShowMessage(message::kSaveFailed);
    return ok;
}

// The section page printed on `printer`, landscape; false (after the
// message) when the printer could not be started.
bool PrintSection(const SiteSection& section, const SettingsStore& settings, QPrinter& printer) {
    printer.setFullPage(true);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage(message::kDeviceError);
        return false;
    }
    // Drawn on the paper grid and scaled to the printer, as the sheet is.
    painter.setTransform(QTransform::fromScale(static_cast<double>(printer.logicalDpiX()) / kPaperDpi,
                                               static_cast<double>(printer.logicalDpiY()) / kPaperDpi));
    QtCanvas canvas(&painter, kPaperDpi, kPaperDpi);
    DrawSiteSection(canvas, section, settings);
    painter.end();
    return true;
}

}  // namespace

SectionPreview::SectionPreview(const SettingsStore& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
    setMinimumSize(297, 210);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SectionPreview::Show(const SiteSection* section) {
    shown_ = section != nullptr;
    section_ = section ? *section : SiteSection{};
    update();
}

void SectionPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    // The page as large as fits, centred.
    const double scale = std::min((width() - 8) / kSectionPageWidthMm, (height() - 8) / kSectionPageHeightMm);
    if (!(scale > 0)) return;
    const int dpi = std::max(1, static_cast<int>(std::floor(scale * 25.4)));
    const QSize page(static_cast<int>(kSectionPageWidthMm * dpi / 25.4), static_cast<int>(kSectionPageHeightMm * dpi / 25.4));
    painter.translate((width() - page.width()) / 2, (height() - page.height()) / 2);
    painter.fillRect(QRect(QPoint(0, 0), page), shown_ ? Qt::white : palette().color(QPalette::Window));
    if (!shown_) return;
    painter.setClipRect(QRect(QPoint(0, 0), page));
    QtCanvas canvas(&painter, dpi, dpi);
    DrawSiteSection(canvas, section_, settings_);
}

SectionView::SectionView(const SettingsStore& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
    setObjectName(QStringLiteral("sectionView"));
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    firstDrawn_ = new QSpinBox;
    firstDrawn_->setObjectName(QStringLiteral("firstDrawn"));
    firstDrawn_->setRange(1, 1);
    auto* firstLabel = new QLabel(QStringLiteral("断面図の最初の地点:"));
    firstLabel->setBuddy(firstDrawn_);
    // Letters of their own: P and S open the 地点 and 設定 menus of the window.
    print_ = new QPushButton(QStringLiteral("印刷(&I)..."));
    print_->setObjectName(QStringLiteral("printSection"));
    save_ = new QPushButton(QStringLiteral("断面図の保存(&D)..."));
    save_->setObjectName(QStringLiteral("saveSection"));
    bar->addWidget(firstLabel);
    bar->addWidget(firstDrawn_);
    bar->addStretch();
    bar->addWidget(print_);
    bar->addWidget(save_);
    column->addLayout(bar);
    drawnNote_ = new QLabel;
    drawnNote_->setObjectName(QStringLiteral("drawnNote"));
    column->addWidget(drawnNote_);
    note_ = new QLabel;
    note_->setWordWrap(true);
    note_->setObjectName(QStringLiteral("note"));
    column->addWidget(note_);
    preview_ = new SectionPreview(settings_);
    column->addWidget(preview_, 1);
    connect(print_, &QPushButton::clicked, this, &SectionView::OnPrint);
    connect(save_, &QPushButton::clicked, this, &SectionView::OnSave);
    connect(firstDrawn_, &QSpinBox::valueChanged, this, [this] {
        if (!filling_) Show(site_);
    });
}

size_t SectionView::FirstDrawn() const { return static_cast<size_t>(firstDrawn_->value() - 1); }

bool SectionView::Show(const Site* site, const QString& folder) {
    site_ = site;
    folder_ = folder;
    const size_t count = site ? site->Count() : 0;
    // The section draws kMaxSectionPoints from the point chosen.
    filling_ = true;
    const int lastFirst = std::max(1, static_cast<int>(count) - kMaxSectionPoints + 1);
    firstDrawn_->setRange(1, lastFirst);
    firstDrawn_->setEnabled(lastFirst > 1);
    filling_ = false;
    if (count > static_cast<size_t>(kMaxSectionPoints)) {
        const size_t first = FirstDrawn() + 1;
        drawnNote_->setText(QStringLiteral("断面図には %1〜%2 地点目を描きます (全 %3 地点、一度に %4 地点まで)")
                                .arg(first)
                                .arg(std::min(count, first + kMaxSectionPoints - 1))
                                .arg(count)
                                .arg(kMaxSectionPoints));
    } else {
        drawnNote_->clear();
    }
    SiteSection section;
    SectionRefusal r = site ? site->Build(section, FirstDrawn()) : SectionRefusal{SectionRefusal::NoPoints, {}, {}};
    if (r) {
        // An empty site is no fault: the page just stays empty.
        note_->setText(r.kind == SectionRefusal::NoPoints ? QStringLiteral("データシートを追加してください")
                                                           : U(r.text));
        preview_->Show(nullptr);
        return false;
    }
    note_->setText(U(DatumWarning(section)));
    preview_->Show(&section);
    return true;
}

bool SectionView::SectionForOutput(SiteSection& section) {
    SectionRefusal r = site_ ? site_->Build(section, FirstDrawn()) : SectionRefusal{SectionRefusal::NoPoints, {}, {}};
    if (r) ShowMessage(r.text.empty() ? std::string("データシートを追加してください") : r.text);
    return !r;
}

bool SectionView::SaveTo(const QString& path) {
    SiteSection section;
    if (!SectionForOutput(section)) return false;
    return SaveSectionFile(section, settings_, path);
}

bool SectionView::PrintTo(QPrinter& printer) {
    SiteSection section;
    if (!SectionForOutput(section)) return false;
    return PrintSection(section, settings_, printer);
}

void SectionView::OnSave() {
    SiteSection section;
    if (!SectionForOutput(section)) return;
    // PDF, SVG, PNG and DXF, as this build writes them.
    // Beside the site file, not wherever the program was started from.
    const QString start = QDir(folder_).filePath(QStringLiteral("断面図.pdf"));
    auto dialog = MakeSaveFileDialog(this, QStringLiteral("断面図の保存"), start, DrawingFileFilters());
    const QStringList files = RunFileDialog(*dialog);
    if (files.isEmpty()) return;
    SaveSectionFile(section, settings_, files.first());
}

void SectionView::OnPrint() {
    SiteSection section;
    if (!SectionForOutput(section)) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    PrintSection(section, settings_, printer);
}

}  // namespace vosk
