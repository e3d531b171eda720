/*
 * Keeps each drawing call as a DrawOp tagged with the current layer, so Replay can draw the same
 * calls again on another canvas. Font and alignment are state: SelectFont and SetTextAlign only
 * change it, and each text op copies the state at the time it is recorded. Text heights come from
 * the optional measuring canvas when one is given, otherwise from ModelTextHeight. A measuring
 * canvas is only kept in step with the state and asked for heights; it is never drawn on.
 */
#include "platform/recording_canvas.h"

#include "platform/cp932.h"

namespace vosk {

void RecordingCanvas::DrawLine(int x1, int y1, int x2, int y2, int widthPx, Colour colour) {
    DrawOp op{DrawOp::Line};
    op.x1 = x1, op.y1 = y1, op.x2 = x2, op.y2 = y2, op.width = widthPx, op.colour = colour;
    op.layer = layer_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::DrawCircle(int cx, int cy, int radius, int widthPx, Colour colour) {
    DrawOp op{DrawOp::Circle};
    op.x1 = cx, op.y1 = cy, op.radius = radius, op.width = widthPx, op.colour = colour;
    op.layer = layer_;
    ops_.push_back(std::move(op));
}

bool RecordingCanvas::SelectFont(const FontRequest& font) {
    // When the measuring canvas refuses the font, the recorder keeps its old font as well, so
    // recorded texts and measured heights stay in the same font.
    if (measure_ && !measure_->SelectFont(font)) return false;
    font_ = font;
    return true;
}

void RecordingCanvas::SetTextAlign(HAlign h, VAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    // Forwarded so the measuring canvas measures with the same alignment.
    if (measure_) measure_->SetTextAlign(h, v);
}

void RecordingCanvas::TextOut(int x, int y, std::string_view text) {
    DrawOp op{DrawOp::Text};
    op.x1 = x, op.y1 = y, op.hAlign = hAlign_, op.vAlign = vAlign_, op.text = text, op.font = font_;
    op.colour = font_.colour;
    op.layer = layer_;
    ops_.push_back(std::move(op));
}

// Walks the text one character at a time and counts lines: a newline starts a new one, and with
// kWordBreak so does a character that would pass `width`, unless it is the first on its line, so a
// too-wide character still takes one line. With font height 20, width 50 and "abcdef", each byte
// is 10 wide; the sixth finds x = 50, 50 + 10 > 50, so there are 2 lines and the height is 40.
int RecordingCanvas::ModelTextHeight(int fontHeight, int width, std::string_view text, unsigned flags) {
    // Empty text has no lines, not one.
    if (text.empty()) return 0;
    int lines = 1;
    int x = 0;
    for (size_t i = 0; i < text.size();) {
        bool wide = Cp932CharLength(text, i) == 2;
        int w = wide ? fontHeight : fontHeight / 2;
        if (text[i] == '\n') {
            ++lines;
            x = 0;
        } else {
            if ((flags & kWordBreak) && x > 0 && x + w > width) {
                ++lines;
                x = 0;
            }
            x += w;
        }
        // Steps over both bytes of a double-byte character.
        i += wide ? 2 : 1;
    }
    return lines * fontHeight;
}

int RecordingCanvas::DrawTextInRect(int left, int top, int right, int bottom, std::string_view text, unsigned flags) {
    // The measuring canvas gets kMeasureOnly added, so it only measures; the model is given the
    // rectangle's width.
    int height = measure_ ? measure_->DrawTextInRect(left, top, right, bottom, text, flags | kMeasureOnly)
                          : ModelTextHeight(font_.heightPx, right - left, text, flags);
    // A measure-only call records nothing and only returns the height.
    if (!(flags & kMeasureOnly)) {
        DrawOp op{DrawOp::TextBox};
        op.x1 = left, op.y1 = top, op.x2 = right, op.y2 = bottom, op.text = text, op.font = font_;
        // The flags ride in the width field; Replay casts them back to unsigned.
        op.width = static_cast<int>(flags);
        op.colour = font_.colour;
        op.layer = layer_;
    ops_.push_back(std::move(op));
    }
    return height;
}

void RecordingCanvas::ClipRect(int left, int top, int right, int bottom) {
    DrawOp op{DrawOp::Clip};
    op.x1 = left, op.y1 = top, op.x2 = right, op.y2 = bottom;
    op.layer = layer_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::ResetClip() {
    DrawOp op{DrawOp::Unclip};
    op.layer = layer_;
    ops_.push_back(std::move(op));
}

void RecordingCanvas::Replay(Canvas& target) const {
    for (const DrawOp& op : ops_) {
        // The layer is set before every op, since consecutive ops may have been drawn on different
        // layers.
        target.SetLayer(op.layer);
        switch (op.kind) {
            case DrawOp::Line: target.DrawLine(op.x1, op.y1, op.x2, op.y2, op.width, op.colour); break;
            case DrawOp::Circle: target.DrawCircle(op.x1, op.y1, op.radius, op.width, op.colour); break;
            case DrawOp::Text:
                // Font and alignment are sent again for each text because the target's current
                // state may differ from the one recorded.
                target.SelectFont(op.font);
                target.SetTextAlign(op.hAlign, op.vAlign);
                target.TextOut(op.x1, op.y1, op.text);
                break;
            case DrawOp::TextBox:
                // Only the font is sent again here; the box's flags come back from the width
                // field.
                target.SelectFont(op.font);
                target.DrawTextInRect(op.x1, op.y1, op.x2, op.y2, op.text, static_cast<unsigned>(op.width));
                break;
            case DrawOp::Clip: target.ClipRect(op.x1, op.y1, op.x2, op.y2); break;
            case DrawOp::Unclip: target.ResetClip(); break;
        }
    }
}

}  // namespace vosk
