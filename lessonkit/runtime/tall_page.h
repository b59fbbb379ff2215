// tall_page.h - what a lesson tells the text scaler about a page that needs
// most of a tall screen.
#pragma once

// A page that needs most of a tall screen, as its lesson tells the text
// scaler: from the top of the screen (pages start at y = 5) down to the foot
// of its last line, `lines` line heights (TextHeight + 5) of Triplex `size`
// and `pixels` more. A lesson with such pages lists them in its folder's
// tall_pages.h as `LessonNTallPages`; the build combines those of every
// listed lesson (ListedTallPages, lesson_list.h).
// In the translations, whose prose is broken by measured width, the page may
// take more lines: `translatedLines` in the longest of them (0: as many as in
// English).
struct TallPage {
    int size;
    double lines;
    int pixels;
    double translatedLines = 0;
};
