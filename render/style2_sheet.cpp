// Style 2, the older layout: one or two blow-count tables, the soil column
// with its names, the depth scale and the fixed 0–5 m, 0–40 Nd graph.

#include <algorithm>
#include <vector>

#include "platform/cp932.h"
#include "render/report_page.h"
#include "survey/numbers.h"

namespace vosk {
namespace {

constexpr Colour kBlack = 0;
// The left table always has 38 rows between L[4] and L[5]. The right one is drawn only for
// two-column data and fills the top 13 of those row heights.
constexpr int kStyle2Rows = 38;
constexpr int kRightTableRows = 13;
// The graph is fixed: 5 m of depth over the block height and Nd 0 to 40 over its width, whatever
// sizes the settings give.
constexpr double kGraphDepthM = 5;
constexpr double kGraphNd = 40;
// Names are handled up to this many bytes.
constexpr size_t kMaxNameBytes = 500;

// A table row rule: solid in the settings' colour when monochrome is 0, otherwise black dashes.
void DrawRowRule(SheetContext& cx, double x1, double x2, double y) {
    const SheetSettings& set = cx.settings.sheet;
    if (set.monochrome == 0)
        DrawLineMm(cx, x1, y, x2, y, set.tableRuleWidthPx, ParseColour(set.tableRuleColour));
    else
        DrawDashedLineMm(cx, x1, y, x2, y, set.tableRuleDashPx, set.tableRuleGapPx, set.tableRuleWidthPx, kBlack);
}

}  // namespace

// Lays out the soil column, depth scale column and graph block from millimetre settings. Its top
// comes from a separate setting when the data needs two tables, which then occupy the top of the
// page. Tables, grid and frame are drawn first, text over them, and the soil column with the
// plotted points last.
void DrawStyle2Sheet(SheetContext& cx) {
    const SheetSettings& set = cx.settings.sheet;
    const HeadingFields& hd = cx.survey.heading;
    const auto& L = cx.lines;
    const double B = ParseDecimal(set.bottomLinePositionMm);
    const double h = (L[5] - L[4]) / kStyle2Rows;
    const bool twoColumns = IsTwoColumnTable(cx.survey);
    const Colour grid1 = ParseColour(set.grid1Colour), grid2 = ParseColour(set.grid2Colour);

    const double X0 = ParseDecimal(set.style2BlockLeftMm);
    const double Y0 = ParseDecimal(twoColumns ? set.style2BlockTopTwoColumnMm : set.style2BlockTopMm);
    const double Ws = ParseDecimal(set.style2SoilColumnWidthMm);
    const double Wk = ParseDecimal(set.style2ScaleColumnWidthMm);
    const double Wg = ParseDecimal(set.style2GraphWidthMm);
    const double Hg = ParseDecimal(set.style2BlockHeightMm);
    const double Gl = X0 + Ws + Wk, Gr = Gl + Wg, Yb = Y0 + Hg;

    // Tables.
    static constexpr double kLeftEdges[5] = {1, 21, 41, 61, 81};
    cx.canvas.SetLayer(DrawingLayer::Frame);
    for (double x : kLeftEdges) DrawLineMm(cx, x, L[0], x, L[5], set.frameLineWidthPx, kBlack);
    for (double y : {L[0], L[4], L[5]}) DrawLineMm(cx, 1, y, 81, y, set.frameLineWidthPx, kBlack);
    cx.canvas.SetLayer(DrawingLayer::Rules);
    for (int r = 1; r <= 37; ++r) DrawRowRule(cx, 1, 81, L[4] + r * h);
    const double y13 = L[4] + 13 * h;
    if (twoColumns) {
        cx.canvas.SetLayer(DrawingLayer::Frame);
        // The right table repeats the left one 97 mm further right and ends at row 13, so it has
        // 12 rules.
        for (double x : kLeftEdges) DrawLineMm(cx, x + 97, L[0], x + 97, y13, set.frameLineWidthPx, kBlack);
        for (double y : {L[0], L[4], y13}) DrawLineMm(cx, 98, y, 178, y, set.frameLineWidthPx, kBlack);
        cx.canvas.SetLayer(DrawingLayer::Rules);
        for (int r = 1; r <= 12; ++r) DrawRowRule(cx, 98, 178, L[4] + r * h);
    }

    // Graph grid and the frame of the soil and graph region.
    cx.canvas.SetLayer(DrawingLayer::Graph);
    // Coarse lines at each metre (a fifth of Hg) run from the soil column's right edge through the
    // scale column and across the graph; fine lines every 0.1 m cross only the graph.
    for (int k = 1; k <= 4; ++k) DrawLineMm(cx, X0 + Ws, Y0 + k * Hg / 5, Gr, Y0 + k * Hg / 5, set.grid1WidthPx, grid1);
    for (int k = 0; k <= 4; ++k)
        for (int j = 1; j <= 9; ++j) {
            double y = Y0 + k * Hg / 5 + j * Hg / 50;
            DrawLineMm(cx, Gl, y, Gr, y, set.grid2WidthPx, grid2);
        }
    // One vertical per Nd (Wg/40), every tenth coarse; j = 0 and 40 are the frame's sides.
    for (int j = 1; j <= 39; ++j) {
        bool coarse = j % 10 == 0;
        double x = Gl + j * Wg / 40;
        DrawLineMm(cx, x, Y0, x, Yb, coarse ? set.grid1WidthPx : set.grid2WidthPx, coarse ? grid1 : grid2);
    }
    cx.canvas.SetLayer(DrawingLayer::Frame);
    // No bottom is drawn under the soil column here; DrawSoilColumn draws each layer's bottom line
    // instead.
    for (double x : {X0, X0 + Ws, Gl, Gr}) DrawLineMm(cx, x, Y0, x, Yb, set.frameLineWidthPx, kBlack);
    DrawLineMm(cx, X0, Y0, X0 + Ws, Y0, set.frameLineWidthPx, kBlack);
    DrawLineMm(cx, Gl, Y0, Gr, Y0, set.frameLineWidthPx, kBlack);
    DrawLineMm(cx, Gl, Yb, Gr, Yb, set.frameLineWidthPx, kBlack);

    // Table headers.
    cx.canvas.SetLayer(DrawingLayer::Text);
    FontMetricsMm f3 = SelectSettingsFont(cx, 3);
    static const std::string kHeader[4][3] = {
        {Cp932Literal("打撃回数"), "N", Cp932Literal("回")},
        {Cp932Literal("貫入深さ"), "h", "cm"},
        {Cp932Literal("貫入量"), Cp932Literal("⊿h=hn-hn-1"), "cm"},
        {"", Cp932Literal("Nd=10N/⊿h"), ""}};
    cx.canvas.SetTextAlign(HAlign::Center, VAlign::Top);
    // Each of the four columns gets three header lines at L[1] to L[3], centred 20 mm apart and
    // repeated 97 mm right for the second table.
    for (int table = 0; table < (twoColumns ? 2 : 1); ++table)
        for (int c = 0; c < 4; ++c)
            for (int line = 0; line < 3; ++line)
                TextOutMm(cx, 11 + 20 * c + 97 * table, L[1 + line], kHeader[c][line]);

    // Special remarks.
    double top = 228.5;
    double step = std::min(1.2 * f3.emHeightMm, (B - top) / 5);
    // When Yb + 4 exceeds 228.5, the remarks move down to Yb + 4 and the step divides the room by
    // 3 instead of 5. For Yb = 230 and B = 270 this gives 36 / 3 = 12 mm, capped at 1.2 em.
    if (Yb + 4 > top) {
        top = Yb + 4;
        step = std::min(1.2 * f3.emHeightMm, (B - top) / 3);
    }
    cx.canvas.SetLayer(DrawingLayer::Frame);
    DrawLineMm(cx, 90.8, top, 180.6, top, set.boxLineWidthPx, kBlack);
    cx.canvas.SetLayer(DrawingLayer::Text);
    cx.canvas.SetTextAlign(HAlign::Left, VAlign::Top);
    static const std::string kSpecial = Cp932Literal("特記事項");
    TextOutMm(cx, 90.8, top + 1, kSpecial);
    for (int k = 1; k <= 3; ++k) TextOutMm(cx, 92.8, top + 1 + k * step, hd[heading::kRemark1 + k - 1]);

    // Table rows of this page: the left table, then the right one.
    SelectSettingsFont(cx, 4);
    cx.canvas.SetTextAlign(HAlign::Right, VAlign::Bottom);
    // A page holds 38 or 51 rows. On page 2 with two tables, the left one shows rows 52 to 89 and
    // the right one rows 90 to 102.
    const int perPage = kStyle2Rows + (twoColumns ? kRightTableRows : 0);
    const int first = (cx.page - 1) * perPage;
    for (int r = 1; r <= kStyle2Rows && first + r <= kBlowRowCount; ++r)
        for (int c = 1; c <= 4; ++c)
            TextOutMm(cx, 19 + 20 * (c - 1), L[4] + r * h - 0.5, FormatTableValue(cx.survey, set, first + r, c, "cm"));
    if (twoColumns)
        for (int r = 1; r <= kRightTableRows && first + kStyle2Rows + r <= kBlowRowCount; ++r)
            for (int c = 1; c <= 4; ++c)
                TextOutMm(cx, 116 + 20 * (c - 1), L[4] + r * h - 0.5,
                          FormatTableValue(cx.survey, set, first + kStyle2Rows + r, c, "cm"));

    // Scale texts of the graph.
    FontMetricsMm f5 = SelectSettingsFont(cx, 5);
    cx.canvas.SetTextAlign(HAlign::Center, VAlign::Top);
    static const std::string kArrow = Cp932Literal("↓"), kNdArrow = Cp932Literal("→Nd");
    TextOutMm(cx, Gl - f5.emWidthMm / 2, Y0, kArrow);
    TextOutMm(cx, Gl - f5.emWidthMm / 2, Y0 + f5.emHeightMm, "h");
    cx.canvas.SetTextAlign(HAlign::Left, VAlign::Top);
    // Depth figures every 0.5 m: i counts tenths of a metre, so i = 15 prints 1.5 at 15/50 of Hg;
    // the 5.0 at the bottom edge is left out.
    for (int i = 0; i <= 45; i += 5) {
        double y = Y0 + i * Hg / 50;
        cx.canvas.SetLayer(DrawingLayer::Graph);
        DrawLineMm(cx, X0 + Ws, y, X0 + Ws + 0.8, y, set.grid1WidthPx, kBlack);
        cx.canvas.SetLayer(DrawingLayer::Text);
        TextOutMm(cx, X0 + Ws + 1.2, y - f5.emHeightMm / 2, i == 0 ? std::string("0") : FormatFixed(i / 10.0, 1));
    }
    cx.canvas.SetTextAlign(HAlign::Left, VAlign::Bottom);
    TextOutMm(cx, Gl, Y0 - f5.emHeightMm / 2, kNdArrow);
    cx.canvas.SetTextAlign(HAlign::Center, VAlign::Bottom);
    // Nd figures 5 to 40 stand on the graph's top edge; 0 is left out where kNdArrow begins.
    for (int v = 5; v <= 40; v += 5) TextOutMm(cx, Gl + v * Wg / 40, Y0, std::to_string(v));

    DrawSoilColumn(cx, Y0, Hg, X0, X0 + Ws, Gl, Gr);
    DrawPageFooter(cx, 1, B);
}

// Walks the soil rows in order. Each row's first field is the layer's bottom depth, so a layer
// runs from the previous bottom (0 m at Y0) down to it, and the first row without a numeric depth
// ends the column. Names are word-wrapped across the layer unless the heading's vertical flag is
// non-zero.
void DrawSoilColumn(SheetContext& cx, double Y0, double Hg, double x0, double x1, double Gl, double Gr) {
    const SheetSettings& set = cx.settings.sheet;
    const double Yb = Y0 + Hg;
    const bool vertical = ParseInteger(cx.survey.heading[heading::kVerticalSoilNames]) != 0;
    cx.canvas.SetLayer(DrawingLayer::Soil);
    cx.canvas.SetTextAlign(HAlign::Left, VAlign::Top);
    double yPrev = Y0;
    static const std::string kA = Cp932Literal("あ");
    for (int r = 1; r <= kSoilRowCount; ++r) {
        const SoilRow& row = cx.survey.soil[r];
        if (IsNumericText(row[1]) != 1) break;
        double y = InterpolateLinear(ParseDecimal(row[1]), 0, kGraphDepthM, Y0, Yb);
        std::string_view name = std::string_view(row[2]).substr(0, kMaxNameBytes);
        if (!vertical) {
            DrawTextInRectMm(cx, x0, yPrev, x1, y, name, kWordBreak | kNoClip);
        } else {
            // The measured height of one full-width character, divided by contentScaleY, gives the
            // size ch that the vertical name is stacked with.
            double ch = DrawTextInRectMm(cx, x0, yPrev, x1, y, kA, kWordBreak | kNoClip | kMeasureOnly) /
                        cx.map.contentScaleY;
            DrawVerticalSoilName(cx, x0, yPrev, x1, y, ch, name, 1);
        }
        DrawLineMm(cx, x0, y, x1, y, std::max(set.grid1WidthPx, 1L), kBlack);
        yPrev = y;
    }

    PlotBlowPoints(cx, PlotArea{Gl, Gr, Y0, Yb, 0, kGraphDepthM, kGraphNd}, "cm");
}

// A name starting with a single-byte character is written across the layer's last lines and split
// after the first / onto two lines. A double-byte name is stacked one character per step down the
// layer's centre, or written across when the layer is too short.
void DrawVerticalSoilName(SheetContext& cx, double x1, double y1, double x2, double y2, double ch,
                          std::string_view name, int mode) {
    if (name.empty()) return;
    name = name.substr(0, kMaxNameBytes);
    cx.canvas.SetTextAlign(HAlign::Left, VAlign::Top);
    if (!IsCp932LeadByte(static_cast<unsigned char>(name[0]))) {
        size_t slash = FindCp932(name, "/");
        if (slash != std::string_view::npos) {
            TextOutMm(cx, x1, y2 - 2 * ch, name.substr(0, slash));
            TextOutMm(cx, x1, y2 - ch, "/" + std::string(name.substr(slash + 1)));
        } else {
            TextOutMm(cx, x1, y2 - ch, name);
        }
        return;
    }
    std::vector<std::string_view> chars = Cp932Characters(name);
    const double n = static_cast<double>(std::max<size_t>(chars.size(), 1));
    const double total = n * ch;
    double yStart = (y1 + y2) / 2 - total / 2;
    // Falls back when the centred stack would start above the layer and the layer is under 0.7 of
    // its height. Six 3 mm characters need 18 mm, so a 10 mm layer falls back. Wrapped text is
    // used if it fits, else one line at the bottom, never above y1.
    if (yStart < y1 && y2 - y1 < 0.7 * total) {
        double needed = DrawTextInRectMm(cx, x1, y1, x2, y2, name, kWordBreak | kNoClip | kMeasureOnly) /
                        cx.map.contentScaleY;
        if (needed < y2 - y1)
            DrawTextInRectMm(cx, x1, y1, x2, y2, name, kWordBreak | kNoClip);
        else
            TextOutMm(cx, x1, std::max(y1, y2 - ch), name);
        return;
    }
    // Characters are squeezed so that n + 1 steps fit the layer: a 15 mm layer with six characters
    // steps 15 / 7 ≈ 2.1 mm instead of 3.
    const double step = std::min(ch, (y2 - y1) / (n + 1));
    yStart = std::max(yStart, y1);
    // Mode 1 starts the stack at most one step below the layer top rather than centred.
    if (mode == 1) yStart = std::min(yStart, y1 + step);
    const double xc = (x1 + x2) / 2;
    static const std::string kLongVowel = Cp932Literal("ー"), kHyphen = Cp932Literal("－"),
                             kBar = Cp932Literal("｜"), kSmallKana = Cp932Literal("ッャュョァィゥェォ");
    for (std::string_view c : chars) {
        // Long-vowel marks and full-width hyphens are drawn as a full-width bar so they run along
        // the vertical text.
        std::string_view glyph = c == kLongVowel || c == kHyphen ? std::string_view(kBar) : c;
        // Small kana are matched only as two-byte characters and are shifted right by 1.8 ch.
        bool small = c.size() == 2 && FindCp932(kSmallKana, c) != std::string_view::npos;
        double shift = small ? 1.8 * ch : 0;
        DrawTextInRectMm(cx, xc - ch / 2 + shift, yStart, xc + 0.4 * ch, yStart, glyph, kWordBreak | kNoClip);
        yStart += step;
    }
}

}  // namespace vosk
