// tall_pages.h - the Level 10 pages that need most of a tall screen, for the
// text scaler (TallPage, runtime/tall_page.h): in line heights (TextHeight + 5)
// of the page's size and pixels, from the top of the screen down to the foot
// of the page's last line. Pages start at y = 5.
#pragma once

#include "runtime/tall_page.h"

inline constexpr TallPage Lesson10TallPages[] = {
    // Page 3: twelve line heights down to the last prose line, then its box.
    {4, 13, 0},
};
