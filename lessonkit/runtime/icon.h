// icon.h - a lesson's icon: its level number in light strokes of the
// program's own stroke font on a rounded tile of the lesson's colour. The
// same strokes make the window's icon at run time, the installed pictures
// and the scalable drawing at build time, so every size shows one design.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct IconPoint {
    double x, y;  // in units of the icon's side: 0..1, y down
};

struct IconShape {
    double inset = 0;        // the tile's distance from the icon's edges
    double radius = 0;       // the tile's corner radius
    double strokeWidth = 0;  // the number's pen
    std::vector<std::vector<IconPoint>> strokes;  // the number's pen-down polylines
};

// The icon of the Level `level` lesson: the number as large as the tile
// holds it, centred.
IconShape LessonIconShape(int level);

// The icon drawn `size` pixels square, anti-aliased: 0xAARRGGBB per pixel,
// row by row (not premultiplied; transparent around the tile). `color` is
// the tile's, 0xRRGGBB.
std::vector<uint32_t> DrawIcon(const IconShape& shape, uint32_t color, int size);

// The same icon as a scalable SVG document.
std::string IconSvg(const IconShape& shape, uint32_t color);
