// tall_pages.h - the Level 9 pages that need most of a tall screen, for the
// text scaler (TallPage, runtime/tall_page.h): in line heights (TextHeight + 5)
// of the page's size and pixels, from the top of the screen down to the foot
// of the page's last line. Pages start at y = 5.
#pragma once

#include "runtime/tall_page.h"

inline constexpr TallPage Lesson9TallPages[] = {
    // Page 3: six prose lines and three rows of fractions 8 pixels apart, the
    // last row's denominators two pixels below its bars.
    {4, 12, 26},
    // Page 5: three complex fractions five line heights apart from the
    // second line height; the last lower fraction's denominator.
    {3, 16, 7},
    // Page 4: lines and two rows lowered by three digit widths (a size-3
    // digit is at most 0.6 of a line height wide).
    {3, 15.8, 0},
    // The instructions: the sample's answer row thirteen line heights down
    // and its denominators.
    {3, 15, 2},
};
