// text.cpp - the graphics library's stroked text: the font, size and
// justification in force, the text scale for the screen (sized for the tall
// pages the program names), measuring text and drawing it.
#include <algorithm>

#include "graph/graph_state.h"

using namespace graph_internal;

namespace {

// The font in force, or null when it is not registered.
const strokefont::Font* CurrentFont() {
    const DrawState& d = G().draw;
    if (d.font < 0 || d.font > 4 || !G().fontRegistered[d.font]) return nullptr;
    return &G().fonts[d.font];
}

}  // namespace

namespace graph_internal {

void UpdateScale() {
    const device::Framebuffer& screen = G().screen;
    if (const strokefont::Font* font = CurrentFont())
        G().draw.scale = strokefont::ScaleFor(*font, G().draw.size, screen.width, screen.height, screen.pixelAspect,
                                              G().budget.data(), static_cast<int>(G().budget.size()));
}

}  // namespace graph_internal

namespace {

void TextLine(void* ctx, int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, *static_cast<uint8_t*>(ctx)); }

struct InkRows {
    int top = 1 << 30, bottom = -(1 << 30);
};

void NoteInkRows(void* ctx, int, int y1, int, int y2) {
    InkRows& rows = *static_cast<InkRows*>(ctx);
    rows.top = std::min({rows.top, y1, y2});
    rows.bottom = std::max({rows.bottom, y1, y2});
}

}  // namespace

void SetTextStyle(int font, int /*direction*/, int size) {
    if (font < 1 || font > 4 || !G().fontRegistered[font]) {
        Fail(grFontNotFound);
        return;
    }
    G().draw.font = font;
    G().draw.size = std::clamp(size, 1, 4);
    UpdateScale();
}

void SetTextBudget(const TextBudget* pages, int count) {
    G().budget.clear();
    for (int i = 0; i < count && pages != nullptr; ++i)
        G().budget.push_back({pages[i].size, pages[i].lines, pages[i].pixels});
}

void SetTextJustify(int horiz, int vert) {
    G().draw.justH = horiz;
    G().draw.justV = vert;
}

int TextWidth(const std::string& text) {
    const strokefont::Font* font = CurrentFont();
    return font ? strokefont::TextWidth(*font, G().draw.scale, text) : 0;
}

namespace {

// The top of the box of a text `h` rows high placed at y by the
// justification in force.
int BoxTop(int y, int h) {
    if (G().draw.justV == CenterText) return y - h / 2;
    if (G().draw.justV == BottomText) return y - h + 1;
    return y;
}

}  // namespace

void TextInkRows(int y, const std::string& text, int& top, int& bottom) {
    top = bottom = y;
    const strokefont::Font* font = CurrentFont();
    if (font == nullptr) return;
    InkRows ink;
    strokefont::Draw(*font, G().draw.scale, 0, BoxTop(y, strokefont::TextHeight(*font, G().draw.scale)), text,
                     NoteInkRows, &ink);
    if (ink.top > ink.bottom) return;  // no ink: blanks only
    top = ink.top, bottom = ink.bottom;
}

int TextHeight(const std::string& /*text*/) {
    const strokefont::Font* font = CurrentFont();
    return font ? strokefont::TextHeight(*font, G().draw.scale) : 0;
}

void OutTextXY(int x, int y, const std::string& text) {
    const strokefont::Font* font = CurrentFont();
    if (!G().active || font == nullptr || DrawingOff()) return;
    ToScreen(x, y);
    const int w = strokefont::TextWidth(*font, G().draw.scale, text);
    const int h = strokefont::TextHeight(*font, G().draw.scale);
    int left = x;
    if (G().draw.justH == CenterText) left = x - w / 2;
    if (G().draw.justH == RightText) left = x - w + 1;
    const int top = BoxTop(y, h);

    device::TraceEvent e = Event(device::TraceEvent::Text);
    e.x = x, e.y = y, e.left = left, e.top = top;
    e.text = text;
    e.textW = w, e.textH = h;
    device::Trace(e);

    uint8_t color = Ink(G().draw.color);
    strokefont::Draw(*font, G().draw.scale, left, top, text, TextLine, &color);
    Changed();
}

