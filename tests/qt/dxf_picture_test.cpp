// The example sheet written as DXF (with the Qt fonts measuring, as the tool
// and the window write it), read back through dxflib and drawn as a picture:
// its ink is where the page drawn directly has ink, and the other way round.
// VOSK_DXF_PICTURE=FILE.png keeps the picture drawn from the DXF to look at,
// and FILE.png.page.png the page drawn directly.

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/cp932.h"
#include "platform/sheet_output.h"
#include "render/report_page.h"
#include "render/site_section.h"
#include "settings/settings_store.h"

namespace vosk {
namespace {

constexpr int kDpi = 96;
constexpr double kPxPerMm = kDpi / 25.4;

// Draws the entities of the first page (x below 210 mm) of a DXF on an A4 picture.
class DxfPainter : public DL_CreationAdapter {
public:
    explicit DxfPainter(QImage& image) : painter_(&image) {
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::TextAntialiasing);
    }
    void processCodeValuePair(unsigned int code, const std::string& value) override {
        if (code == 0) entity_ = value;
        if (code == 40 && entity_ == "POLYLINE") width_ = std::stod(value);
    }
    void addPolyline(const DL_PolylineData& data) override {
        Flush();
        closed_ = data.flags & 1;
        colour_ = attributes.getColor();
    }
    void addVertex(const DL_VertexData& v) override { vertices_.push_back(v); }
    void endSequence() override { Flush(); }
    void addText(const DL_TextData& t) override {
        Flush();
        if (t.apx > 210) return;
        QFont font(QString::fromLatin1(t.style == "GOTHIC" ? "IPAGothic" : "IPAMincho"));
        // Unhinted, as the window draws the sheet's texts on pixels: a hinted
        // face (Windows hints fully) moves strokes a pixel or two.
        font.setHintingPreference(QFont::PreferNoHinting);
        // The height is the character cell (ascent + descent).
        font.setPixelSize(1000);
        QFontMetricsF m(font);
        const double scale = t.height * kPxPerMm / (m.ascent() + m.descent());
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(1000 * scale))));
        QFontMetricsF fm(font);
        const QString text = QString::fromUtf8(Cp932ToUtf8(t.text));
        const double w = fm.horizontalAdvance(text);
        const double dx = t.hJustification == 0 ? 0 : t.hJustification == 1 ? -w / 2 : -w;
        const double dy = t.vJustification == 3 ? fm.ascent() : -fm.descent();
        painter_.save();
        painter_.translate(X(t.apx), Y(t.apy));
        painter_.rotate(-t.angle * 180 / M_PI);
        painter_.setFont(font);
        painter_.setPen(Qt::black);
        painter_.drawText(QPointF(dx, dy), text);
        painter_.restore();
    }
    void Flush() {
        if (vertices_.size() == 2 && vertices_[0].x <= 210) {
            QPen pen(colour_ == 7 ? QColor(Qt::black) : QColor(Qt::gray), std::max(1.0, width_ * kPxPerMm));
            painter_.setPen(pen);
            painter_.setBrush(Qt::NoBrush);
            const DL_VertexData &a = vertices_[0], &b = vertices_[1];
            if (closed_) {
                const double r = (b.x - a.x) / 2 * kPxPerMm;
                painter_.drawEllipse(QPointF(X((a.x + b.x) / 2), Y(a.y)), r, r);
            } else {
                painter_.drawLine(QPointF(X(a.x), Y(a.y)), QPointF(X(b.x), Y(b.y)));
            }
        }
        vertices_.clear();
    }

private:
    static double X(double mm) { return mm * kPxPerMm; }
    static double Y(double mm) { return (297 - mm) * kPxPerMm; }
    QPainter painter_;
    std::string entity_;
    double width_ = 0;
    bool closed_ = false;
    int colour_ = 7;
    std::vector<DL_VertexData> vertices_;
};

// The share of `a`'s dark pixels that have a dark pixel of `b` within `reach`.
double InkFound(const QImage& a, const QImage& b, int reach) {
    long dark = 0, found = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (qGray(a.pixel(x, y)) >= 128) continue;
            ++dark;
            bool near = false;
            for (int dy = -reach; dy <= reach && !near; ++dy)
                for (int dx = -reach; dx <= reach && !near; ++dx) {
                    const int u = x + dx, v = y + dy;
                    near = u >= 0 && v >= 0 && u < b.width() && v < b.height() && qGray(b.pixel(u, v)) < 160;
                }
            found += near;
        }
    return dark ? static_cast<double>(found) / dark : 0;
}

TEST(DxfPictureTest, ExampleSheetDrawnBackFromItsDxf) {
    QTemporaryDir dir;
    qputenv("VOSK_DRIVES", dir.filePath("drives").toUtf8());
    SectionSheet sheet;
    ASSERT_FALSE(ReadSectionSheet(VOSK_SOURCE_DIR "/examples/sample.vkr", sheet));
    SurveyData survey = *sheet.survey;
    LoadSettings(Settings(), survey, false);

    const std::filesystem::path file(dir.filePath("sample.dxf").toStdString());
    std::unique_ptr<PagedOutput> out = OpenDxf(file);
    ASSERT_TRUE(out);
    DrawSheetPages(survey, Settings(), *out);
    ASSERT_TRUE(out->Finish());

    QImage fromDxf(A4SizePx(kDpi), QImage::Format_RGB32);
    fromDxf.fill(Qt::white);
    {
        DxfPainter painter(fromDxf);
        DL_Dxf in;
        ASSERT_TRUE(in.in(file.string(), &painter));
        painter.Flush();
    }
    if (qEnvironmentVariableIsSet("VOSK_DXF_PICTURE")) fromDxf.save(qEnvironmentVariable("VOSK_DXF_PICTURE"));
    const QImage page = RenderPageImage(kDpi, [&](Canvas& c) { DrawSheetPage(c, survey, Settings(), 1); });
    if (qEnvironmentVariableIsSet("VOSK_DXF_PICTURE")) page.save(qEnvironmentVariable("VOSK_DXF_PICTURE") + ".page.png");
    // Every rule and almost every stroke of every text is found again; text
    // strokes may fall a pixel apart where the fonts are hinted differently.
    EXPECT_GT(InkFound(page, fromDxf, 1), 0.97);
    EXPECT_GT(InkFound(fromDxf, page, 1), 0.97);
}

}  // namespace
}  // namespace vosk
