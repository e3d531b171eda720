// The DXF drawing read back through dxflib's reader and held against the
// recording canvas: every line, circle and text of a page at the same place
// (within 0.1 mm), width and layer; the header, the tables, the clipping and
// the atomic write.

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>

#include "platform/cp932.h"
#include "platform/dxf_canvas.h"
#include "platform/file_io.h"
#include "platform/recording_canvas.h"
#include "render/report_page.h"
#include "render/site_section.h"
#include "render/site_section_drawing.h"
#include "tests/core/test_system.h"

namespace vosk {
namespace {

namespace fs = std::filesystem;

// The paper grid of the sheet's PDF.
constexpr int kDpi = 600;
// Positions are compared in DXF millimetres, so 0.1 mm is about 2.4 device units at 600 dpi.
constexpr double kTolerance = 0.1;  // mm

// Converts device units to millimetres at kDpi: 600 units give 25.4 mm, and 1 unit gives about
// 0.0423 mm.
double Mm(int px) { return px * 25.4 / kDpi; }

// A DXF file as dxflib reads it back.
class DxfReader : public DL_CreationAdapter {
public:
    // One POLYLINE entity, with the VERTEX records that follow it attached in file order.
    struct Polyline {
        std::string layer;
        int colour;
        // The POLYLINE's group 40 value in millimetres, or -1 when the entity carried none.
        double width;
        // Bit 1 of the polyline flags; the canvas writes a whole circle as a closed polyline, and
        // lines and chords as open ones.
        bool closed;
        std::vector<DL_VertexData> vertices;
    };
    struct Text {
        std::string layer;
        DL_TextData data;
    };

    // Sees every raw group pair. It remembers the entity type from each code 0, so a code 40
    // counts as width only inside a POLYLINE. The width is reset at every new POLYLINE so that one
    // entity's width never carries over to the next.
    void processCodeValuePair(unsigned int code, const std::string& value) override {
        if (code == 0) {
            entity_ = value;
            if (value == "POLYLINE") pendingWidth_ = -1;
        } else if (code == 40 && entity_ == "POLYLINE") {
            pendingWidth_ = std::stod(value);
        }
    }
    // Header variables by name, such as $ACADVER and $DWGCODEPAGE; the group code argument is
    // ignored.
    void setVariableString(const std::string& key, const std::string& value, int) override { variables[key] = value; }
    // LAYER table names in the order they are read, with duplicates kept.
    void addLayer(const DL_LayerData& data) override { layers.push_back(data.name); }
    // STYLE table: each style name mapped to its primary font file.
    void addTextStyle(const DL_StyleData& data) override { styles[data.name] = data.primaryFontFile; }
    // Layer and colour come from the adapter's current attributes, that is, from the entity just
    // read.
    void addPolyline(const DL_PolylineData& data) override {
        polylines.push_back(Polyline{attributes.getLayer(), attributes.getColor(), pendingWidth_, (data.flags & 1) != 0, {}});
    }
    // A vertex belongs to the last polyline read; a vertex before any polyline is dropped.
    void addVertex(const DL_VertexData& data) override {
        if (!polylines.empty()) polylines.back().vertices.push_back(data);
    }
    void addText(const DL_TextData& data) override { texts.push_back(Text{attributes.getLayer(), data}); }
    // LINE and CIRCLE entities are only counted: the canvas should write everything as polylines,
    // and ExpectSameDrawing requires this count to stay at zero.
    void addLine(const DL_LineData&) override { ++others; }
    void addCircle(const DL_CircleData&) override { ++others; }

    std::map<std::string, std::string> variables;
    std::vector<std::string> layers;
    std::map<std::string, std::string> styles;
    std::vector<Polyline> polylines;
    std::vector<Text> texts;
    int others = 0;

private:
    // Type name of the entity whose group pairs are being read.
    std::string entity_;
    // Width of the POLYLINE being read, kept until addPolyline stores it.
    double pendingWidth_ = -1;
};

class DxfCanvasTest : public ::testing::Test {
protected:
    // Each test gets an empty folder, default sheet settings and ranges, and default fonts for
    // slots 1 to kSheetFontCount.
    void SetUp() override {
        dir_ = test::FreshTestFolder("vosk-dxf");
        ApplySettingsDefaults(settings.sheet);
        ApplyRangeDefaults(settings.sheet);
        for (int i = 1; i <= kSheetFontCount; ++i) settings.fonts[i] = DefaultFont(i);
        // The line styles the bundled settings give: dashed underlines, solid row rules.
        settings.sheet.underlineWidthPx = 2;
        // 6 units of dash, then 6 of gap, along each underline.
        settings.sheet.underlineDashPx = 6;
        settings.sheet.underlineGapPx = 6;
        settings.sheet.tableRuleWidthPx = 1;
    }
    // Removes the folder with every drawing the test wrote.
    void TearDown() override { fs::remove_all(dir_); }

    // `dxf` written to a file and read back.
    std::unique_ptr<DxfReader> ReadBack(const DxfCanvas& dxf) {
        // Uses EXPECT rather than ASSERT so a failed write or parse still returns a reader; the
        // checks that follow then report what is missing.
        fs::path file = dir_ / "drawing.dxf";
        EXPECT_TRUE(WriteFileAtomically(file, dxf.ToDxf()));
        auto reader = std::make_unique<DxfReader>();
        DL_Dxf in;
        EXPECT_TRUE(in.in(file.string(), reader.get()));
        return reader;
    }

    // A survey of both styles: 45 blow rows (two pages of style 1), soil
    // layers with names that wrap in the soil column, texts with blanks.
    std::unique_ptr<SurveyData> Survey(bool style2) {
        // The heading is normalised with the company name before the fields below are set.
        auto survey = std::make_unique<SurveyData>();
        NormaliseHeading(*survey, settings.sheet.companyName);
        // "1" selects style 2 and "0" style 1.
        survey->heading[heading::kSheetStyle] = style2 ? "1" : "0";
        survey->heading[heading::kSurveyName1] = Cp932Literal("市道３号線 改良工事");
        survey->heading[heading::kPointNumber] = "No.3";
        // An empty datum kind makes the elevation text start with a blank, which exercises the
        // trimming of blanks in ExpectSameDrawing.
        survey->heading[heading::kDatumKind] = "";  // " 12.40m": a leading blank
        survey->heading[heading::kElevation] = "12.40";
        // r % 7 + 1 makes columns 1 and 4 cycle through 1 to 7; column 2 climbs by 10 per row.
        for (int r = 1; r <= 45; ++r) {
            survey->blow[r][1] = std::to_string(r % 7 + 1);
            survey->blow[r][2] = std::to_string(r * 10);
            survey->blow[r][3] = "10";
            survey->blow[r][4] = std::to_string(r % 7 + 1);
        }
        // A remark in column 5 of row 3 only.
        survey->blow[3][5] = Cp932Literal("礫あり");
        // Depth and name pairs for three soil layers, stored in soil rows 1 to 3.
        const char* soils[][2] = {{"0.8", "盛土(砂質土)"}, {"2.1", "シルト混じり細砂"}, {"4.5", "粘土"}};
        for (int r = 0; r < 3; ++r) {
            survey->soil[r + 1][1] = soils[r][0];
            survey->soil[r + 1][2] = Cp932Literal(soils[r][1]);
        }
        return survey;
    }

    // Every recorded line, circle and text of `rec` is in `read` in the
    // order drawn, where the DXF canvas puts it: what a clip cuts is there
    // as far as it lies inside the clip, what lies wholly outside is not.
    static void ExpectSameDrawing(const RecordingCanvas& rec, const DxfReader& read, double pageHeightMm,
                                  double originMm = 0) {
        // Maps device units to DXF millimetres. x is shifted by the page's origin, and y is
        // flipped because DXF y grows upward. For example, 600 units gives x = 25.4 and, on a 297
        // mm page, y = 271.6.
        auto x = [&](double px) { return originMm + px * 25.4 / kDpi; };
        auto y = [&](double px) { return pageHeightMm - px * 25.4 / kDpi; };
        // Open polylines (lines and chords) and closed ones (whole circles) are split into two
        // lists. Each list keeps file order, so one cursor per list walks it alongside the
        // recorded ops.
        std::vector<const DxfReader::Polyline*> lines, circles;
        for (const auto& p : read.polylines) (p.closed ? circles : lines).push_back(&p);
        // Polylines in drawing order, closed ones (whole circles) among them.
        size_t line = 0, circle = 0, text = 0;
        // recordedTexts counts only texts with letters; cut and left are reported as test
        // properties and are not asserted.
        int recordedTexts = 0, cut = 0, left = 0;
        struct Box {
            double l, t, r, b;
        };
        // Current clip in device units, the intersection of all Clip ops since the last Unclip;
        // empty means unclipped.
        std::optional<Box> clip;
        // Edges count as inside. Without a clip, everything is inside.
        auto inside = [&](double px, double py) {
            return !clip || (px >= clip->l && px <= clip->r && py >= clip->t && py <= clip->b);
        };
        // Whether a DXF point (mm) lies in the clip, within the tolerance.
        auto insideMm = [&](double mx, double my) {
            // The flipped y swaps the roles of top and bottom: the clip's top edge gives the
            // largest DXF y.
            if (!clip) return true;
            return mx >= x(clip->l) - kTolerance && mx <= x(clip->r) + kTolerance && my <= y(clip->t) + kTolerance &&
                   my >= y(clip->b) - kTolerance;
        };
        // Ops are walked in drawing order, and each one consumes the next matching entity from its
        // list.
        for (const DrawOp& op : rec.ops()) {
            const std::string layer = DxfLayerName(op.layer);
            if (op.kind == DrawOp::Clip) {
                // Corners are normalised so that l ≤ r and t ≤ b, with t the smaller device y.
                Box b{double(std::min(op.x1, op.x2)), double(std::min(op.y1, op.y2)), double(std::max(op.x1, op.x2)),
                      double(std::max(op.y1, op.y2))};
                // A nested clip narrows the current one. (0,0,200,250) followed by
                // (100,100,400,200) gives (100,100,200,200).
                clip = clip ? Box{std::max(b.l, clip->l), std::max(b.t, clip->t), std::min(b.r, clip->r),
                                  std::min(b.b, clip->b)}
                            : b;
                continue;
            }
            if (op.kind == DrawOp::Unclip) {
                clip.reset();
                continue;
            }
            // Reached only with a clip set, because inside is always true without one.
            if (op.kind == DrawOp::Line && !(inside(op.x1, op.y1) && inside(op.x2, op.y2))) {
                // A line counts as wholly outside when both of its ends lie beyond the same edge
                // of the clip.
                const bool outside = (op.x1 < clip->l && op.x2 < clip->l) || (op.x1 > clip->r && op.x2 > clip->r) ||
                                     (op.y1 < clip->t && op.y2 < clip->t) || (op.y1 > clip->b && op.y2 > clip->b);
                if (outside) {
                    ++left;
                    continue;
                }
                // Cut: a piece of the same line, inside the clip.
                ASSERT_LT(line, lines.size());
                // The piece takes the next open polyline. Each of its vertices must lie in the
                // clip and on the recorded line.
                const DxfReader::Polyline& p = *lines[line++];
                for (const auto& v : p.vertices) {
                    EXPECT_TRUE(insideMm(v.x, v.y));
                    // The 2D cross product, divided by the line's length, gives each vertex's
                    // perpendicular distance from the recorded line in millimetres.
                    const double cross = (x(op.x2) - x(op.x1)) * (v.y - y(op.y1)) - (y(op.y2) - y(op.y1)) * (v.x - x(op.x1));
                    EXPECT_NEAR(cross / std::hypot(x(op.x2) - x(op.x1), y(op.y2) - y(op.y1)), 0, kTolerance);
                }
                ++cut;
                continue;
            }
            // A circle whose bounding square is not wholly inside the clip.
            if (op.kind == DrawOp::Circle && !(inside(op.x1 - op.radius, op.y1 - op.radius) &&
                                                inside(op.x1 + op.radius, op.y1 + op.radius))) {
                // Wholly outside when the bounding square clears one edge entirely.
                const bool outside = op.x1 + op.radius < clip->l || op.x1 - op.radius > clip->r ||
                                     op.y1 + op.radius < clip->t || op.y1 - op.radius > clip->b;
                if (outside) {
                    ++left;
                    continue;
                }
                // Cut: chords on the circle, inside the clip.
                int chords = 0;
                // Takes the following open polylines as long as every vertex of each lies on the
                // circle, within the tolerance of its radius. The first polyline that does not
                // ends the chords.
                while (line < lines.size()) {
                    const DxfReader::Polyline& p = *lines[line];
                    auto onCircle = [&](const DL_VertexData& v) {
                        return std::fabs(std::hypot(v.x - x(op.x1), v.y - y(op.y1)) - Mm(op.radius)) < kTolerance;
                    };
                    if (!std::all_of(p.vertices.begin(), p.vertices.end(), onCircle)) break;
                    for (const auto& v : p.vertices) EXPECT_TRUE(insideMm(v.x, v.y));
                    ++line, ++chords;
                }
                // A cut circle must leave at least one chord.
                EXPECT_GT(chords, 0);
                ++cut;
                continue;
            }
            // An unclipped line is one open polyline with exactly two vertices, in the order
            // drawn.
            if (op.kind == DrawOp::Line) {
                ASSERT_LT(line, lines.size());
                const DxfReader::Polyline& p = *lines[line++];
                ASSERT_EQ(p.vertices.size(), 2u);
                EXPECT_NEAR(p.vertices[0].x, x(op.x1), kTolerance);
                EXPECT_NEAR(p.vertices[0].y, y(op.y1), kTolerance);
                EXPECT_NEAR(p.vertices[1].x, x(op.x2), kTolerance);
                EXPECT_NEAR(p.vertices[1].y, y(op.y2), kTolerance);
                // The width is converted like a length: 2 units give about 0.0847 mm.
                EXPECT_NEAR(p.width, Mm(op.width), 1e-3);
                EXPECT_EQ(p.layer, layer);
            } else if (op.kind == DrawOp::Circle) {
                ASSERT_LT(circle, circles.size());
                // A whole circle is two vertices at the ends of a horizontal diameter, each with
                // bulge 1 (a half circle). The centre is their midpoint, and the radius is half
                // their span, with the left vertex first.
                const DxfReader::Polyline& p = *circles[circle++];
                ASSERT_EQ(p.vertices.size(), 2u);
                EXPECT_NEAR((p.vertices[0].x + p.vertices[1].x) / 2, x(op.x1), kTolerance);
                EXPECT_NEAR(p.vertices[0].y, y(op.y1), kTolerance);
                EXPECT_NEAR((p.vertices[1].x - p.vertices[0].x) / 2, Mm(op.radius), kTolerance);
                EXPECT_DOUBLE_EQ(p.vertices[0].bulge, 1);
                EXPECT_EQ(p.layer, layer);
            } else if (op.kind == DrawOp::Text) {
                // Leading and trailing blanks are not written; an all-blank text is skipped
                // without consuming an entity.
                std::string_view t = op.text;
                const size_t lead = t.find_first_not_of(' ');
                if (lead == std::string_view::npos) continue;  // blanks draw nothing
                // Number of blanks after the last letter.
                const size_t trail = t.size() - 1 - t.find_last_not_of(' ');
                ++recordedTexts;
                ASSERT_LT(text, read.texts.size());
                const DxfReader::Text& d = read.texts[text++];
                EXPECT_EQ(d.data.text, std::string(t.substr(lead, t.size() - lead - trail)));
                // Blanks dropped at the aligned end move the anchor by half the height each.
                const double half = op.font.heightPx / 2.0;
                // Left alignment moves the anchor by the blanks before the letters, right
                // alignment by those after, and centring by half their difference. For a
                // left-aligned " 12.40m" at a height of 40, this is 1 × 20 = 20 units to the
                // right.
                const double shift = op.hAlign == HAlign::Left    ? lead * half
                                   : op.hAlign == HAlign::Right ? -(trail * half)
                                                                : (static_cast<double>(lead) - trail) * half / 2;
                EXPECT_NEAR(d.data.apx, x(op.x1 + shift), kTolerance) << d.data.text;
                EXPECT_NEAR(d.data.apy, y(op.y1), kTolerance) << d.data.text;
                EXPECT_NEAR(d.data.height, Mm(op.font.heightPx), 1e-3);
                // The alignment's integer value is written as the DXF horizontal justification.
                EXPECT_EQ(d.data.hJustification, static_cast<int>(op.hAlign));
                // DXF vertical justification: 3 is top, and 1 is bottom for every other alignment.
                EXPECT_EQ(d.data.vJustification, op.vAlign == VAlign::Top ? 3 : 1);
                EXPECT_NEAR(d.data.angle, op.font.angleDegrees * M_PI / 180, 1e-6);  // dxflib's are radians
                EXPECT_EQ(d.layer, layer);
            } else if (op.kind == DrawOp::TextBox) {
                // Broken into lines as the plain model breaks them: the
                // first at the box's top left, the lines' letters the text's.
                const int lines = RecordingCanvas::ModelTextHeight(op.font.heightPx, op.x2 - op.x1, op.text,
                                                                   static_cast<unsigned>(op.width)) /
                                  op.font.heightPx;
                std::string joined;
                for (int k = 0; k < lines; ++k) {
                    ASSERT_LT(text, read.texts.size());
                    const DxfReader::Text& d = read.texts[text++];
                    EXPECT_NEAR(d.data.apx, x(op.x1), kTolerance);
                    EXPECT_NEAR(d.data.apy, y(op.y1 + k * op.font.heightPx), kTolerance);
                    EXPECT_EQ(d.layer, layer);
                    joined += d.data.text;
                }
                std::string expected = op.text;
                std::erase(expected, ' ');
                std::erase(joined, ' ');
                EXPECT_EQ(joined, expected);
                ++recordedTexts;
            }
        }
        // Requires enough texts that a nearly empty drawing cannot pass.
        EXPECT_GT(recordedTexts, 20);
        RecordProperty("cut", cut);
        RecordProperty("left out", left);
        // Every entity read back must have been matched, so none is extra.
        EXPECT_EQ(line, lines.size());
        EXPECT_EQ(circle, circles.size());
        EXPECT_EQ(text, read.texts.size());
        EXPECT_EQ(read.others, 0);
    }

    fs::path dir_;
    SettingsStore settings;
};

// Page 1 of each style is drawn twice, into a recording and into an A4 portrait DXF canvas.
// NextPage must come before drawing on the DXF canvas.
TEST_F(DxfCanvasTest, SheetOfEitherStyleHoldsWhatTheRecordingHolds) {
    for (bool style2 : {false, true}) {
        SCOPED_TRACE(style2 ? "style 2" : "style 1");
        auto survey = Survey(style2);
        RecordingCanvas rec(kDpi, kDpi);
        DrawSheetPage(rec, *survey, settings, 1);
        DxfCanvas dxf(kDpi, kDpi, 210, 297);
        dxf.NextPage();
        DrawSheetPage(dxf, *survey, settings, 1);
        auto read = ReadBack(dxf);
        // 297 is the page height used to flip y.
        ExpectSameDrawing(rec, *read, 297);
        // Every kind of the sheet has its entities: frame, rules, texts, graph
        // (grid and Nd points) and, on style 2, the soil column.
        for (DrawingLayer layer : {DrawingLayer::Frame, DrawingLayer::Rules, DrawingLayer::Text, DrawingLayer::Graph}) {
            const std::string name = DxfLayerName(layer);
            EXPECT_TRUE(std::any_of(read->polylines.begin(), read->polylines.end(),
                                    [&](const auto& p) { return p.layer == name; }) ||
                        std::any_of(read->texts.begin(), read->texts.end(), [&](const auto& t) { return t.layer == name; }))
                << Cp932ToUtf8(name);
        }
        // Soil texts must appear on style 2 and nowhere else.
        const std::string soil = DxfLayerName(DrawingLayer::Soil);
        EXPECT_EQ(std::any_of(read->texts.begin(), read->texts.end(), [&](const auto& t) { return t.layer == soil; }),
                  style2);
        // Texts lie on the text layer or (soil names) on the soil layer only.
        for (const auto& t : read->texts) EXPECT_TRUE(t.layer == DxfLayerName(DrawingLayer::Text) || t.layer == soil);
    }
}

// The whole survey goes through DxfOutput into one file. Page 2 is also recorded on its own, then
// compared with the DXF entities that lie right of page 1 plus the gap.
TEST_F(DxfCanvasTest, PagesLieSideBySide) {
    auto survey = Survey(false);
    PageState state;
    // Style 1 takes two pages for the 45 blow rows.
    ASSERT_EQ(CountSheetPages(*survey, state), 2);
    RecordingCanvas second(kDpi, kDpi);
    DrawSheetPage(second, *survey, settings, 2);

    fs::path file = dir_ / "pages.dxf";
    DxfOutput out(file, kDpi, 210, 297);
    ASSERT_TRUE(out.IsOpen());
    DrawSheetPages(*survey, settings, out);
    // Finish must succeed for the file to be read.
    ASSERT_TRUE(out.Finish());
    DxfReader read;
    DL_Dxf in;
    ASSERT_TRUE(in.in(file.string(), &read));
    // The second page's entities are those 220 mm to the right and beyond.
    DxfReader secondPage;
    // A polyline is sorted by its first vertex, and a text by its anchor.
    for (const auto& p : read.polylines)
        if (p.vertices.at(0).x >= 210 + kDxfPageGapMm) secondPage.polylines.push_back(p);
    for (const auto& t : read.texts)
        if (t.data.apx >= 210 + kDxfPageGapMm) secondPage.texts.push_back(t);
    // Page 1 must also have entities, so not everything may lie on page 2.
    EXPECT_GT(read.polylines.size(), secondPage.polylines.size());
    EXPECT_GT(read.texts.size(), secondPage.texts.size());
    // The origin shifts every expected x by page 2's offset.
    ExpectSameDrawing(second, secondPage, 297, 210 + kDxfPageGapMm);
}

TEST_F(DxfCanvasTest, SectionHoldsWhatTheRecordingHolds) {
    // One survey point with 12 blow rows and two soil layers. Only its name and elevation differ
    // between the three points.
    auto point = [](const std::string& elevation, const std::string& name) {
        auto s = std::make_shared<SurveyData>();
        s->heading[heading::kPointNumber] = name;
        s->heading[heading::kDatumKind] = "TP";
        s->heading[heading::kElevation] = elevation;
        for (int k = 1; k <= 12; ++k) {
            s->blow[k][1] = std::to_string(k);
            s->blow[k][2] = std::to_string(10 * k);
            s->blow[k][3] = "10";
            s->blow[k][4] = std::to_string(2 * k);
        }
        s->soil[1][1] = "0.40";
        s->soil[1][2] = "A";
        s->soil[2][1] = "1.20";
        s->soil[2][2] = "B";
        return s;
    };
    SiteSection section;
    SectionOptions options;
    options.at = {0, 12, 30};
    // BuildSiteSection must return false here before anything is drawn.
    ASSERT_FALSE(BuildSiteSection({{"a.vkr", point("3.5", "No.1")}, {"b.vkr", point("2.8", "No.2")},
                                   {"c.vkr", point("3.1", "No.3")}},
                                  options, section));
    RecordingCanvas rec(kDpi, kDpi);
    DrawSiteSection(rec, section, settings);
    // Landscape page: 297 mm wide and 210 mm high, so y is flipped on 210.
    DxfCanvas dxf(kDpi, kDpi, 297, 210);
    dxf.NextPage();
    DrawSiteSection(dxf, section, settings);
    auto read = ReadBack(dxf);
    ExpectSameDrawing(rec, *read, 210);
    const std::string sectionLayer = DxfLayerName(DrawingLayer::Section);
    // The section layer needs more than 10 polylines.
    EXPECT_GT(std::count_if(read->polylines.begin(), read->polylines.end(),
                            [&](const auto& p) { return p.layer == sectionLayer; }),
              10);
}

TEST_F(DxfCanvasTest, HeaderTablesAndJapaneseTexts) {
    DxfCanvas dxf(kDpi, kDpi, 210, 297);
    dxf.NextPage();
    // The third field is the angle in degrees, as the rotated text's check below shows. The first
    // is the height: 100 units give 4.233 mm.
    FontRequest mincho{100, Cp932Literal("ＭＳ 明朝"), 0, 0};
    FontRequest gothic{100, Cp932Literal("ＭＳ ゴシック"), 90, 0x0000FF};
    dxf.SelectFont(mincho);
    dxf.SetLayer(DrawingLayer::Text);
    // 600 units is one inch, so the anchor lands at x 25.4 mm and y 297 − 25.4 mm.
    dxf.TextOut(600, 600, Cp932Literal("簡易動的コーン貫入試験"));
    dxf.SelectFont(gothic);
    // Centre and bottom are read back as horizontal 1 and vertical 1.
    dxf.SetTextAlign(HAlign::Center, VAlign::Bottom);
    dxf.TextOut(1200, 1200, "Nd 100%%");
    const std::string bytes = dxf.ToDxf();
    // Checks the raw bytes: the code page variable, its group code 3 and its value, with CRLF line
    // ends.
    EXPECT_NE(bytes.find("$DWGCODEPAGE\r\n  3\r\nANSI_932\r\n"), std::string::npos);
    // The Japanese text must be stored as the CP932 bytes that were drawn.
    EXPECT_NE(bytes.find(Cp932Literal("簡易動的コーン貫入試験")), std::string::npos) << "CP932 as drawn";

    auto read = ReadBack(dxf);
    EXPECT_EQ(read->variables["$ACADVER"], "AC1009");
    EXPECT_EQ(read->variables["$DWGCODEPAGE"], "ANSI_932");
    // Every drawing layer is in the LAYER table, including Soil and Section, which this drawing
    // never uses.
    for (DrawingLayer layer : {DrawingLayer::Frame, DrawingLayer::Rules, DrawingLayer::Text, DrawingLayer::Graph,
                               DrawingLayer::Soil, DrawingLayer::Section})
        EXPECT_NE(std::find(read->layers.begin(), read->layers.end(), DxfLayerName(layer)), read->layers.end());
    EXPECT_EQ(Cp932ToUtf8(DxfLayerName(DrawingLayer::Graph)), "グラフ");
    // Each selected font appears as a named text style.
    EXPECT_TRUE(read->styles.count("MINCHO") && read->styles.count("GOTHIC"));

    ASSERT_EQ(read->texts.size(), 2u);
    const DL_TextData& title = read->texts[0].data;
    EXPECT_EQ(Cp932ToUtf8(title.text), "簡易動的コーン貫入試験");
    EXPECT_EQ(title.style, "MINCHO");
    EXPECT_NEAR(title.apx, 25.4, 1e-6);
    EXPECT_NEAR(title.apy, 297 - 25.4, 1e-6);
    EXPECT_NEAR(title.height, 100 * 25.4 / kDpi, 1e-6);
    const DL_TextData& rotated = read->texts[1].data;
    EXPECT_EQ(rotated.style, "GOTHIC");
    EXPECT_NEAR(rotated.angle, M_PI / 2, 1e-6);
    EXPECT_EQ(rotated.hJustification, 1);
    EXPECT_EQ(rotated.vJustification, 1);
    // The two percent signs drawn read back as six.
    EXPECT_EQ(rotated.text, "Nd 100%%%%%%") << "\"%%\" is a control code in CAD programs";
}

TEST_F(DxfCanvasTest, ClippedLinesAreCutAtTheClip) {
    // The clip is x 100..200, y 100..200 device units (4.233..8.467 mm).
    struct Case {
        const char* what;
        int x1, y1, x2, y2;
        std::vector<double> expected;  // x1, y1, x2, y2 in device units; empty: nothing drawn
    };
    // The clip ends up at (100,100) to (200,200). "past a corner" runs along x + y = 190, while
    // the nearest clip corner has x + y = 200, so that line misses the box.
    const Case cases[] = {
        {"across", 50, 150, 250, 150, {100, 150, 200, 150}},
        {"in from the top", 150, 0, 150, 150, {150, 100, 150, 150}},
        {"inside", 120, 120, 180, 190, {120, 120, 180, 190}},
        {"outside", 0, 0, 90, 300, {}},
        {"diagonal through the corners", 0, 0, 300, 300, {100, 100, 200, 200}},
        {"past a corner", 0, 190, 190, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DxfCanvas dxf(kDpi, kDpi, 210, 297);
        dxf.NextPage();
        // The two clips intersect to x 100..200 and y 100..200.
        dxf.ClipRect(0, 0, 200, 250);
        dxf.ClipRect(100, 100, 400, 200);  // intersected with the first
        dxf.DrawLine(c.x1, c.y1, c.x2, c.y2, 6, 0);
        dxf.ResetClip();
        // Runs from 0 to 300 units, wider than the old clip, so its end at 12.7 mm proves that
        // ResetClip took effect.
        dxf.DrawLine(0, 0, 300, 0, 6, 0);  // drawn whole once the clip is gone
        auto read = ReadBack(dxf);
        // Cases where nothing is drawn leave only the final unclipped line.
        ASSERT_EQ(read->polylines.size(), c.expected.empty() ? 1u : 2u);
        if (!c.expected.empty()) {
            const auto& v = read->polylines[0].vertices;
            // Expected device units are scaled to millimetres, and y is flipped on the 297 mm
            // page.
            EXPECT_NEAR(v[0].x, Mm(1) * c.expected[0], 1e-4);
            EXPECT_NEAR(v[0].y, 297 - Mm(1) * c.expected[1], 1e-4);
            EXPECT_NEAR(v[1].x, Mm(1) * c.expected[2], 1e-4);
            EXPECT_NEAR(v[1].y, 297 - Mm(1) * c.expected[3], 1e-4);
        }
        EXPECT_NEAR(read->polylines.back().vertices[1].x, Mm(300), 1e-4);
    }
}

TEST_F(DxfCanvasTest, ClippedCirclesAndTexts) {
    DxfCanvas dxf(kDpi, kDpi, 210, 297);
    dxf.NextPage();
    // A height of 40 makes each letter 20 units wide for the clip test, which keeps a text whose
    // middle lies in the clip. Left-aligned "AB" at 1990 spans 1990..2030, with its middle at
    // 2010.
    dxf.SelectFont(FontRequest{40, "", 0, 0});
    dxf.ClipRect(1000, 1000, 2000, 2000);
    dxf.DrawCircle(1500, 1500, 100, 2, 0);  // inside: one closed polyline
    dxf.DrawCircle(1000, 1500, 100, 2, 0);  // across the left edge: the inner half, in chords
    dxf.DrawCircle(500, 500, 100, 2, 0);    // outside: nothing
    dxf.TextOut(1100, 1100, "inside");
    dxf.TextOut(1990, 1500, "AB");         // its middle (2010) outside: left out
    dxf.SetTextAlign(HAlign::Right, VAlign::Top);
    dxf.TextOut(1010, 1500, "ABCD");        // middle at 970: left out
    dxf.TextOut(1050, 1500, "AB");          // middle at 1030: kept though it starts at 1010
    auto read = ReadBack(dxf);
    ASSERT_FALSE(read->polylines.empty());
    // The first circle lies wholly inside, so the first polyline is closed.
    EXPECT_TRUE(read->polylines[0].closed);
    size_t chords = 0;
    // Every later polyline is a chord of the circle on the left edge and lies within x 1000..1100.
    // The outside circle adds none.
    for (size_t i = 1; i < read->polylines.size(); ++i) {
        for (const auto& v : read->polylines[i].vertices) {
            EXPECT_GE(v.x, Mm(1000) - 1e-6);
            EXPECT_LE(v.x, Mm(1100) + 1e-6);
        }
        ++chords;
    }
    EXPECT_GE(chords, 30u);  // about half of the circle
    // Only "inside" and the right-aligned "AB" survive the clip.
    ASSERT_EQ(read->texts.size(), 2u);
    EXPECT_EQ(read->texts[0].data.text, "inside");
    EXPECT_EQ(read->texts[1].data.text, "AB");
    // The right-aligned anchor stays at 1050 even though the text starts at 1010.
    EXPECT_NEAR(read->texts[1].data.apx, Mm(1050), 1e-4);
}

// Each line is 100 units high, so three lines return 300. Measure-only draws nothing, which is why
// only six texts are read back.
TEST_F(DxfCanvasTest, TextInARectangleBreaksAsTheMeasureDoes) {
    DxfCanvas dxf(kDpi, kDpi, 210, 297);
    dxf.NextPage();
    dxf.SelectFont(FontRequest{100, "", 0, 0});
    // Four and a half double-byte characters fit in 450 units: "シルト混" / "じり細砂(" / "砂)".
    const std::string name = Cp932Literal("シルト混じり細砂(砂)");  // "(" half as wide
    EXPECT_EQ(dxf.DrawTextInRect(0, 0, 450, 1000, name, kWordBreak | kMeasureOnly), 300);
    // From 100 to 550 is again 450 units wide, so the text breaks as in the measure.
    EXPECT_EQ(dxf.DrawTextInRect(100, 200, 550, 1000, name, kWordBreak | kNoClip), 300);
    // Explicit breaks, and words of letters carried whole.
    EXPECT_EQ(dxf.DrawTextInRect(0, 1000, 450, 2000, "sand\r\nclay stone", kWordBreak | kNoClip), 300);
    auto read = ReadBack(dxf);
    std::vector<std::string> lines;
    for (const auto& t : read->texts) lines.push_back(Cp932ToUtf8(t.data.text));
    EXPECT_EQ(lines, (std::vector<std::string>{"シルト混", "じり細砂(", "砂)", "sand", "clay", "stone"}));
    // The second line of the second call is anchored at its box's left, one line below the box's
    // top: 200 + 100 = 300 units.
    EXPECT_NEAR(read->texts[1].data.apx, Mm(100), 1e-4);
    EXPECT_NEAR(read->texts[1].data.apy, 297 - Mm(300), 1e-4);
    EXPECT_EQ(read->texts[1].data.vJustification, 3);
}

// A DxfOutput that finishes without a page must leave the file already there untouched. One in a
// missing folder fails at every step.
TEST_F(DxfCanvasTest, AFailedWriteLeavesThePreviousFile) {
    const fs::path file = dir_ / "kept.dxf";
    ASSERT_TRUE(WriteFileAtomically(file, "previous"));
    {
        DxfOutput out(file, kDpi, 210, 297);
        ASSERT_TRUE(out.IsOpen());
        EXPECT_FALSE(out.Finish()) << "no page was drawn";
    }
    // value_or("") makes a missing file fail the comparison.
    EXPECT_EQ(ReadFileBytes(file).value_or(""), "previous");
    DxfOutput nowhere(dir_ / "no" / "such" / "folder.dxf", kDpi, 210, 297);
    EXPECT_FALSE(nowhere.IsOpen());
    // BeginPage gives no canvas when the output never opened.
    EXPECT_EQ(nowhere.BeginPage(), nullptr);
    EXPECT_FALSE(nowhere.Finish());
}

}  // namespace
}  // namespace vosk
