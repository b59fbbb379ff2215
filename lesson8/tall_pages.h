// tall_pages.h - the Level 8 pages that need most of a tall screen, for the
// text scaler (TallPage, runtime/tall_page.h): in line heights (TextHeight + 5)
// of the page's size and pixels, from the top of the screen down to the foot
// of the page's last line. Pages start at y = 5.
#pragma once

#include "runtime/tall_page.h"

inline constexpr TallPage Lesson8TallPages[] = {
    // Page 3: twelve line heights down to the last prose line, then its box.
    {4, 13, 0},
    // Page 1: eleven lines, three 7-pixel gaps and the candy squares' extra
    // 7 pixels before the last line; in German the story takes a line more.
    {4, 12, 28, 13},
    // Page 4: seven rows of working two line heights apart from the fourth
    // line height, the last row's size-2 denominators under its bars (a
    // size-2 box is at most 0.9 of a size-3 one).
    {3, 17.9, -2},
};
