#include "platform/dxf_canvas.h"

#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/recording_canvas.h"

namespace vosk {
namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPi = 3.14159265358979323846;
// A circle cut by the clip is drawn as this many chords.
constexpr int kCircleChords = 72;
// The line ending of the file, as the DXF files of Windows programs have it.
constexpr const char* kEol = "\r\n";

// The group codes and values of dxflib's entity writers, gathered into a
// string: the file is then written atomically as a whole, numbers are
// written the same in every locale, and paths with Japanese names work on
// Windows too. The base class's own file is never opened.
class StringWriter : public DL_WriterA {
public:
    explicit StringWriter(std::string& out) : DL_WriterA("", DL_Codes::AC1009), out_(out) {}

    void dxfReal(int gc, double value) const override {
        Code(gc);
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::isfinite(value) ? value : 0.0,
                                       std::chars_format::fixed, 6);
        std::string s(buf, ec == std::errc() ? end : buf);
        // Trailing zeros dropped, one decimal kept: "12.5", "3.0".
        while (s.size() > 2 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
        if (s == "-0.0") s = "0.0";
        out_ += s;
        out_ += kEol;
    }
    void dxfInt(int gc, int value) const override {
        Code(gc);
        out_ += std::to_string(value);
        out_ += kEol;
    }
    void dxfHex(int gc, int value) const override {
        Code(gc);
        char buf[16];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, static_cast<unsigned>(value), 16);
        for (char* c = buf; c != end; ++c) out_ += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        out_ += kEol;
    }
    void dxfString(int gc, const char* value) const override { dxfString(gc, std::string(value ? value : "")); }
    void dxfString(int gc, const std::string& value) const override {
        Code(gc);
        out_ += value;
        out_ += kEol;
    }

private:
    void Code(int gc) const {
        std::string code = std::to_string(gc);
        out_.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
        out_ += code;
        out_ += kEol;
    }
    std::string& out_;
};

constexpr std::array<DrawingLayer, 6> kLayers = {DrawingLayer::Frame, DrawingLayer::Rules,  DrawingLayer::Text,
                                                 DrawingLayer::Graph, DrawingLayer::Soil, DrawingLayer::Section};

// The nearest of the AutoCAD standard colours 1 to 9; black and white are
// colour 7, which CAD programs show black on white and white on black.
int ColourIndex(Colour c) {
    struct Aci {
        int index, r, g, b;
    };
    static constexpr Aci kColours[] = {{1, 255, 0, 0},     {2, 255, 255, 0},   {3, 0, 255, 0},
                                       {4, 0, 255, 255},   {5, 0, 0, 255},     {6, 255, 0, 255},
                                       {7, 0, 0, 0},       {7, 255, 255, 255}, {8, 128, 128, 128},
                                       {9, 192, 192, 192}};
    int best = 7;
    long bestDistance = -1;
    for (const Aci& a : kColours) {
        long dr = ColourRed(c) - a.r, dg = ColourGreen(c) - a.g, db = ColourBlue(c) - a.b;
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = a.index;
    }
    return best;
}

// Gothic faces by their name (ＭＳ ゴシック, MS Gothic, IPAGothic, ...); any
// other face is drawn as Mincho.
bool IsGothicFace(std::string_view faceCp932) {
    std::string utf8 = Cp932ToUtf8(faceCp932);
    std::string lower;
    for (char c : utf8) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.find("gothic") != std::string::npos || utf8.find("ゴシック") != std::string::npos ||
           lower.find("sans") != std::string::npos;
}

// Liang–Barsky: cuts the segment to the rectangle; false when nothing of it
// lies inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double l, double t, double r, double b) {
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - l, r - x1, y1 - t, b - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double u = q[i] / p[i];
        if (p[i] < 0) {
            if (u > t1) return false;
            t0 = std::max(t0, u);
        } else {
            if (u < t0) return false;
            t1 = std::min(t1, u);
        }
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
    x1 = ax, y1 = ay;
    return true;
}

// The width of a one-line text by the plain model: a double-byte character
// is the cell height wide, a single-byte one half of it.
double ModelWidth(std::string_view text, double height) {
    double w = 0;
    for (size_t i = 0; i < text.size(); i += Cp932CharLength(text, i))
        w += Cp932CharLength(text, i) == 2 ? height : height / 2;
    return w;
}

// A TEXT value holds one line: control characters become spaces, and a
// "%%" (which CAD programs read as a control code) is written "%%%%%%".
std::string TextValue(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t n = Cp932CharLength(text, i);
        if (n == 1 && static_cast<unsigned char>(text[i]) < 0x20)
            out += ' ';
        else
            out.append(text.substr(i, n));
        i += n;
    }
    if (out.find("%%") != std::string::npos) {
        std::string escaped;
        for (char c : out) escaped += c == '%' ? std::string("%%%") : std::string(1, c);
        out = escaped;
    }
    return out;
}

}  // namespace

std::string DxfLayerName(DrawingLayer layer) {
    switch (layer) {
        case DrawingLayer::Frame: return Cp932Literal("枠線");
        case DrawingLayer::Rules: return Cp932Literal("罫線");
        case DrawingLayer::Text: return Cp932Literal("文字");
        case DrawingLayer::Graph: return Cp932Literal("グラフ");
        case DrawingLayer::Soil: return Cp932Literal("土質");
        case DrawingLayer::Section: return Cp932Literal("断面");
    }
    return "0";
}

DxfCanvas::DxfCanvas(int dpiX, int dpiY, double pageWidthMm, double pageHeightMm, Canvas* measure)
    : dpiX_(dpiX > 0 ? dpiX : 96),
      dpiY_(dpiY > 0 ? dpiY : 96),
      pageWidthMm_(pageWidthMm),
      pageHeightMm_(pageHeightMm),
      measure_(measure) {}

DxfCanvas::~DxfCanvas() = default;

void DxfCanvas::NextPage() {
    if (pages_ > 0) originMm_ += pageWidthMm_ + kDxfPageGapMm;
    ++pages_;
    clip_.reset();
}

double DxfCanvas::Xmm(double x) const { return originMm_ + x * kMmPerInch / dpiX_; }
double DxfCanvas::Ymm(double y) const { return pageHeightMm_ - y * kMmPerInch / dpiY_; }
double DxfCanvas::WidthMm(int widthPx) const { return std::max(widthPx, 0) * kMmPerInch / dpiX_; }

void DxfCanvas::AddSegment(double x1, double y1, double x2, double y2, int widthPx, Colour colour) {
    if (clip_ && !ClipSegment(x1, y1, x2, y2, clip_->left, clip_->top, clip_->right, clip_->bottom)) return;
    lines_.push_back(Polyline{layer_, ColourIndex(colour), WidthMm(widthPx), false,
                              {{Xmm(x1), Ymm(y1), 0}, {Xmm(x2), Ymm(y2), 0}}});
}

void DxfCanvas::DrawLine(int x1, int y1, int x2, int y2, int widthPx, Colour colour) {
    if (widthPx <= 0) return;
    AddSegment(x1, y1, x2, y2, widthPx, colour);
}

void DxfCanvas::DrawCircle(int cx, int cy, int radius, int widthPx, Colour colour) {
    if (radius <= 0) return;
    const bool inside = !clip_ || (cx - radius >= clip_->left && cx + radius <= clip_->right &&
                                   cy - radius >= clip_->top && cy + radius <= clip_->bottom);
    if (inside) {
        // Two half circles: a closed polyline keeps the pen's width, which a
        // CIRCLE of R12 has not.
        const double r = radius * kMmPerInch / dpiY_;
        lines_.push_back(Polyline{layer_, ColourIndex(colour), WidthMm(widthPx), true,
                                  {{Xmm(cx) - r, Ymm(cy), 1}, {Xmm(cx) + r, Ymm(cy), 1}}});
        return;
    }
    for (int k = 0; k < kCircleChords; ++k) {
        double a0 = 2 * kPi * k / kCircleChords, a1 = 2 * kPi * (k + 1) / kCircleChords;
        AddSegment(cx + radius * std::cos(a0), cy + radius * std::sin(a0), cx + radius * std::cos(a1),
                   cy + radius * std::sin(a1), widthPx, colour);
    }
}

bool DxfCanvas::SelectFont(const FontRequest& font) {
    if (measure_ && !measure_->SelectFont(font)) return false;
    if (font.heightPx == 0) return false;
    font_ = font;
    gothic_ = IsGothicFace(font.face);
    return true;
}

void DxfCanvas::SetTextAlign(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    if (measure_) measure_->SetTextAlign(h, v);
}

void DxfCanvas::AddText(double x, double y, HAlign h, VAlign v, std::string_view text) {
    const double heightPx = std::abs(font_.heightPx);
    const double angle = font_.angleDegrees * kPi / 180;
    const double ux = std::cos(angle), uy = -std::sin(angle);  // along the baseline, device y down
    // Blanks at either end are dropped (readers strip them from TEXT
    // values); the anchor moves by their width where the alignment needs it.
    size_t lead = 0, trail = 0;
    while (lead < text.size() && text[lead] == ' ') ++lead;
    while (trail < text.size() - lead && text[text.size() - 1 - trail] == ' ') ++trail;
    std::string_view body = text.substr(lead, text.size() - lead - trail);
    if (body.empty()) return;
    double shift = h == HAlign::Left ? lead * heightPx / 2
                 : h == HAlign::Right ? -(trail * heightPx / 2)
                                      : (lead - static_cast<double>(trail)) * heightPx / 4;
    x += ux * shift;
    y += uy * shift;

    if (clip_) {
        // The middle of the text's box must lie inside the clip.
        double w = ModelWidth(body, heightPx);
        double along = h == HAlign::Left ? w / 2 : h == HAlign::Right ? -w / 2 : 0;
        double down = v == VAlign::Top ? heightPx / 2 : -heightPx / 2;
        // "Down" is perpendicular to the baseline: (−uy, ux) in device units.
        double mx = x + ux * along - uy * down, my = y + uy * along + ux * down;
        if (mx < clip_->left || mx > clip_->right || my < clip_->top || my > clip_->bottom) return;
    }
    texts_.push_back(Text{layer_, ColourIndex(font_.colour), Xmm(x), Ymm(y), heightPx * kMmPerInch / dpiY_,
                          font_.angleDegrees, h == HAlign::Left ? 0 : h == HAlign::Center ? 1 : 2,
                          v == VAlign::Top ? 3 : 1, gothic_, TextValue(body)});
}

void DxfCanvas::TextOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    AddText(x, y, hAlign_, vAlign_, text);
}

int DxfCanvas::MeasureHeight(int width, std::string_view text, unsigned flags) {
    flags = (flags | kMeasureOnly) & (kWordBreak | kExternalLeading | kMeasureOnly | kNoClip);
    return measure_ ? measure_->DrawTextInRect(0, 0, std::max(width, 0), 0, text, flags)
                    : RecordingCanvas::ModelTextHeight(font_.heightPx, width, text, flags);
}

int DxfCanvas::DrawTextInRect(int left, int top, int right, int bottom, std::string_view text, unsigned flags) {
    if (text.empty()) return 0;
    const int width = right - left;
    const int height = MeasureHeight(width, text, flags);
    if (flags & kMeasureOnly) return height;

    // The lines as the measure lays them out: paragraphs at their breaks,
    // each filled while it still takes one line.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') end += Cp932CharLength(text, end);
        std::string_view paragraph = text.substr(start, end - start);
        if (!(flags & kWordBreak) || paragraph.empty()) {
            lines.emplace_back(paragraph);
        } else {
            std::vector<std::string_view> chars = Cp932Characters(paragraph);
            const int oneLine = MeasureHeight(width, chars[0], flags);
            size_t i = 0;
            while (i < chars.size()) {
                size_t j = i + 1;
                std::string line(chars[i]);
                while (j < chars.size()) {
                    std::string longer = line + std::string(chars[j]);
                    if (MeasureHeight(width, longer, flags) > oneLine) break;
                    line = std::move(longer);
                    ++j;
                }
                // A word of single-byte letters is carried to the next line
                // whole, from its last blank, as the layout wraps words.
                if (j < chars.size() && chars[j] != " " && chars[j].size() == 1) {
                    size_t k = j;
                    while (k > i + 1 && chars[k - 1] != " " && chars[k - 1].size() == 1) --k;
                    if (k > i + 1 && chars[k - 1] == " ") {
                        line.clear();
                        for (size_t c = i; c < k; ++c) line += chars[c];
                        j = k;
                    }
                }
                lines.push_back(std::move(line));
                i = j;
                while (i < chars.size() && chars[i] == " ") ++i;  // blanks at a break go
            }
        }
        if (end >= text.size()) break;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }

    const int lineHeight = lines.empty() ? 0 : height / static_cast<int>(lines.size());
    std::optional<Rect> saved = clip_;
    if (!(flags & kNoClip)) {
        Rect r{static_cast<double>(left), static_cast<double>(top), static_cast<double>(right),
               static_cast<double>(bottom)};
        if (clip_)
            r = Rect{std::max(r.left, clip_->left), std::max(r.top, clip_->top), std::min(r.right, clip_->right),
                     std::min(r.bottom, clip_->bottom)};
        clip_ = r;
    }
    for (size_t i = 0; i < lines.size(); ++i)
        AddText(left, top + static_cast<double>(i) * lineHeight, HAlign::Left, VAlign::Top, lines[i]);
    clip_ = saved;
    return height;
}

void DxfCanvas::ClipRect(int left, int top, int right, int bottom) {
    Rect r{static_cast<double>(std::min(left, right)), static_cast<double>(std::min(top, bottom)),
           static_cast<double>(std::max(left, right)), static_cast<double>(std::max(top, bottom))};
    if (clip_)
        r = Rect{std::max(r.left, clip_->left), std::max(r.top, clip_->top), std::min(r.right, clip_->right),
                 std::min(r.bottom, clip_->bottom)};
    clip_ = r;
}

void DxfCanvas::ResetClip() { clip_.reset(); }

std::string DxfCanvas::ToDxf() const {
    std::string out;
    StringWriter dw(out);
    DL_Dxf dxf;
    // dxflib takes the version of the entities it writes from the file it
    // opens; the empty name opens none and leaves the version set to R12.
    delete dxf.out("", DL_Codes::AC1009);

    const int pages = std::max(pages_, 1);
    const double width = pages * pageWidthMm_ + (pages - 1) * kDxfPageGapMm;
    dxf.writeHeader(dw);
    dw.dxfString(9, "$DWGCODEPAGE");
    dw.dxfString(3, "ANSI_932");
    for (const char* name : {"$EXTMIN", "$LIMMIN"}) {
        dw.dxfString(9, name);
        dw.dxfReal(10, 0.0);
        dw.dxfReal(20, 0.0);
    }
    for (const char* name : {"$EXTMAX", "$LIMMAX"}) {
        dw.dxfString(9, name);
        dw.dxfReal(10, width);
        dw.dxfReal(20, pageHeightMm_);
    }
    dw.sectionEnd();

    dw.sectionTables();
    dxf.writeVPort(dw);
    dw.tableLinetypes(1);
    dxf.writeLinetype(dw, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    dw.tableEnd();
    dw.tableLayers(static_cast<int>(kLayers.size()) + 1);
    dxf.writeLayer(dw, DL_LayerData("0", 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    for (DrawingLayer layer : kLayers)
        dxf.writeLayer(dw, DL_LayerData(DxfLayerName(layer), 0), DL_Attributes("", 7, 0, "CONTINUOUS", 1.0));
    dw.tableEnd();
    dw.tableStyle(3);
    dxf.writeStyle(dw, DL_StyleData("STANDARD", 0, 0.0, 1.0, 0.0, 0, 2.5, "txt", ""));
    dxf.writeStyle(dw, DL_StyleData("MINCHO", 0, 0.0, 1.0, 0.0, 0, 2.5, "msmincho.ttc", ""));
    dxf.writeStyle(dw, DL_StyleData("GOTHIC", 0, 0.0, 1.0, 0.0, 0, 2.5, "msgothic.ttc", ""));
    dw.tableEnd();
    dw.sectionEnd();

    dw.sectionBlocks();
    dw.sectionEnd();

    dw.sectionEntities();
    for (const Polyline& p : lines_) {
        DL_Attributes attributes(DxfLayerName(p.layer), p.colour, 0, "CONTINUOUS", 1.0);
        dxf.writePolyline(dw, DL_PolylineData(static_cast<int>(p.vertices.size()), 0, 0, p.closed ? 1 : 0), attributes);
        // The default start and end width of the polyline's segments.
        dw.dxfReal(40, p.widthMm);
        dw.dxfReal(41, p.widthMm);
        for (const Vertex& v : p.vertices) dxf.writeVertex(dw, DL_VertexData(v.x, v.y, 0, v.bulge));
        dxf.writePolylineEnd(dw);
        dw.dxfString(8, attributes.getLayer());  // the sequence's end on its polyline's layer
    }
    for (const Text& t : texts_) {
        DL_Attributes attributes(DxfLayerName(t.layer), t.colour, 0, "CONTINUOUS", 1.0);
        dxf.writeText(dw,
                      DL_TextData(t.x, t.y, 0, t.x, t.y, 0, t.heightMm, 1.0, 0, t.hJust, t.vJust, t.text,
                                  t.gothic ? "GOTHIC" : "MINCHO", t.angle * kPi / 180),  // dxflib takes radians
                      attributes);
    }
    dw.sectionEnd();
    dw.dxfEOF();
    return out;
}

struct DxfOutput::Impl {
    Impl(const std::filesystem::path& path, int dpi, double w, double h, Canvas* measure)
        : file(path), canvas(dpi, dpi, w, h, measure), open(file.IsOpen() && dpi > 0) {}
    AtomicFile file;
    DxfCanvas canvas;
    bool open;
    bool finished = false;
};

DxfOutput::DxfOutput(const std::filesystem::path& path, int dpi, double pageWidthMm, double pageHeightMm,
                     Canvas* measure)
    : impl_(std::make_unique<Impl>(path, dpi, pageWidthMm, pageHeightMm, measure)) {}

DxfOutput::~DxfOutput() = default;

bool DxfOutput::IsOpen() const { return impl_->open && !impl_->finished; }

Canvas* DxfOutput::BeginPage() {
    if (!IsOpen()) return nullptr;
    impl_->canvas.NextPage();
    return &impl_->canvas;
}

bool DxfOutput::Finish() {
    if (!IsOpen()) return false;
    impl_->finished = true;
    if (impl_->canvas.PageCount() == 0) return false;
    std::string bytes = impl_->canvas.ToDxf();
    return impl_->file.Write(bytes) && impl_->file.Commit();
}

}  // namespace vosk
