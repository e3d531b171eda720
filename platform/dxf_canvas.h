#pragma once
// The drawing as an AutoCAD R12 ASCII DXF, for the engineer's CAD program:
// one drawing unit is a millimetre of the paper, the page's origin at its
// lower left corner and y up; texts stay CP932 ($DWGCODEPAGE ANSI_932).
// Lines are polylines with the width the sheet gives them; texts are TEXT
// entities with their height, alignment and angle, in a Mincho or a Gothic
// text style by their face. Every entity lies on the layer of its kind
// (枠線, 罫線, 文字, グラフ, 土質, 断面), as the drawing says through SetLayer.
//
// Clipping: a line is cut where it leaves the clip rectangle. A text cannot
// be cut, so it is kept when the middle of its box lies inside the clip and
// left out otherwise: what a reader sees of it on paper is most of it, or
// little of it.
//
// Several pages lie side by side from left to right, kDxfPageGapMm apart,
// on one drawing.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace vosk {

inline constexpr double kDxfPageGapMm = 10;

// The layer names of the drawing layers, CP932.
std::string DxfLayerName(DrawingLayer layer);

class DxfCanvas : public Canvas {
public:
    // A page of `pageWidthMm` × `pageHeightMm` drawn in device units of
    // `dpiX` × `dpiY`. Texts laid out in a rectangle are broken into lines
    // as `measure` lays them out (not owned; it must stay alive while this
    // canvas draws), or by the plain model of the recording canvas without
    // one.
    DxfCanvas(int dpiX, int dpiY, double pageWidthMm, double pageHeightMm, Canvas* measure = nullptr);
    ~DxfCanvas() override;

    int DpiX() const override { return dpiX_; }
    int DpiY() const override { return dpiY_; }
    void DrawLine(int x1, int y1, int x2, int y2, int widthPx, Colour colour) override;
    void DrawCircle(int cx, int cy, int radius, int widthPx, Colour colour) override;
    bool SelectFont(const FontRequest& font) override;
    void SetTextAlign(HAlign h, VAlign v) override;
    void TextOut(int x, int y, std::string_view text) override;
    int DrawTextInRect(int left, int top, int right, int bottom, std::string_view text, unsigned flags) override;
    void ClipRect(int left, int top, int right, int bottom) override;
    void ResetClip() override;
    void SetLayer(DrawingLayer layer) override { layer_ = layer; }

    // Starts the next page to the right of the last one (the first page at
    // the origin), unclipped.
    void NextPage();
    int PageCount() const { return pages_; }

    // The whole drawing as the bytes of a DXF file.
    std::string ToDxf() const;

private:
    struct Vertex {
        double x, y, bulge;
    };
    struct Polyline {
        DrawingLayer layer;
        int colour;  // AutoCAD colour index
        double widthMm;
        bool closed;
        std::vector<Vertex> vertices;
    };
    struct Text {
        DrawingLayer layer;
        int colour;
        double x, y;  // the alignment point
        double heightMm;
        double angle;
        int hJust, vJust;
        bool gothic;
        std::string text;
    };
    struct Rect {
        double left, top, right, bottom;  // device units
    };

    double Xmm(double x) const;
    double Ymm(double y) const;
    double WidthMm(int widthPx) const;
    void AddSegment(double x1, double y1, double x2, double y2, int widthPx, Colour colour);
    void AddText(double x, double y, HAlign h, VAlign v, std::string_view text);
    int MeasureHeight(int width, std::string_view text, unsigned flags);

    int dpiX_, dpiY_;
    double pageWidthMm_, pageHeightMm_;
    Canvas* measure_;
    FontRequest font_;
    bool gothic_ = false;  // the face selected is drawn in the GOTHIC style
    HAlign hAlign_ = HAlign::Left;
    VAlign vAlign_ = VAlign::Top;
    DrawingLayer layer_ = DrawingLayer::Frame;
    std::optional<Rect> clip_;
    int pages_ = 0;
    double originMm_ = 0;
    std::vector<Polyline> lines_;
    std::vector<Text> texts_;
};

// Pages drawn into one DXF file, written atomically by Finish (a failed
// write leaves the previous file as it was).
class DxfOutput : public PagedOutput {
public:
    DxfOutput(const std::filesystem::path& path, int dpi, double pageWidthMm, double pageHeightMm,
              Canvas* measure = nullptr);
    ~DxfOutput() override;
    // False when the file cannot be written (unwritable folder, bad DPI).
    bool IsOpen() const;
    Canvas* BeginPage() override;
    bool Finish() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vosk
