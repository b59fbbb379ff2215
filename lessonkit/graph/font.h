// font.h - stroked fonts: parsing an embedded font image, measuring and
// drawing text with it at a scale chosen for the screen mode.
//
// A font image is a header line "lessonkit-font NAME" (NAME one of TRIP,
// LITT, SANS, GOTH) followed by the glyphs of printable ASCII in the Hershey
// text format. Glyph coordinates are font units; a Scale maps them to pixels.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace strokefont {

struct Point { int x, y; };

struct Glyph {
    int left = 0, right = 0;                  // advance is right - left (units)
    std::vector<std::vector<Point>> strokes;  // pen-down polylines (units)
};

struct Font {
    int number = 0;            // TriplexFont, SmallFont, SansSerifFont or GothicFont
    Glyph glyphs[96];          // ' ' .. '\x7f'
    int top = 0, bottom = 0;   // ink extent of the whole font, in units (y down)
};

// Parses an image. On failure returns false and says why in `error`.
bool Parse(const unsigned char* data, std::size_t size, Font& out, std::string& error);

// Pixels per font unit, horizontally and vertically.
struct Scale { double sx = 1, sy = 1; };

// The scale of text size 1..4 (4 the normal size) on a screen of the given
// size whose pixels have the shape `pixelAspect` (width / height).
Scale ScaleFor(const Font& font, int size, int screenW, int screenH, double pixelAspect);

int TextWidth(const Font& font, Scale scale, const std::string& text);
int TextHeight(const Font& font, Scale scale);

// Draws `text` with its box's top left at (x, y): every stroke segment is
// handed to `line` in pixels, and all of them lie inside the box of
// TextWidth x TextHeight.
using LineFn = void (*)(void* ctx, int x1, int y1, int x2, int y2);
void Draw(const Font& font, Scale scale, int x, int y, const std::string& text, LineFn line, void* ctx);

}  // namespace strokefont
