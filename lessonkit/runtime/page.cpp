// page.cpp - a page's start: its quantities (one record, PageNow), its
// colours, its first cursor and font, and what is measured in that font.
// What goes on which screen is the pagination's (pagination.cpp), the prose
// lines and typeset items the typesetting's (typeset.cpp, prose.cpp), the
// footer and its wait footer.cpp's.
#include "runtime/page.h"

#include "graph/graph.h"
#include "runtime/pagination.h"
#include "runtime/spoken.h"
#include "runtime/typeset.h"

PageQuantities PageNow;

void BeginPage(int size) {
    PageNow = PageQuantities{};
    TextColor = 13;
    if (TextColor > GetMaxColor()) TextColor = GetMaxColor();
    FigureColor = TextColor - 1;
    if (FigureColor < 1) FigureColor = 1;
    TextCursor = {5, 5};
    if (!Measuring()) ClearSaid();
    ResetTypesetting();
    // The footer's band, from two rows above the footer's box to the bottom
    // of the screen, stays clear of the page.
    FooterBand = FooterTop() - FooterClearance;
    PaginationBeginsPage();
    SetTextStyle(TriplexFont, HorizDir, size);
    SetTextJustify(LeftText, TopText);
    SetColor(TextColor);
    // Measure in the header's font now, so that nothing of the previous page
    // (which may have used another size) survives; pages measure again where
    // they change font or size.
    MeasureLineHeight("L");
    MeasureDigits("0");
}

void MeasureLineHeight(const std::string& sample) { LineHeight = TextHeight(sample) + 5; }

void MeasureDigits(const std::string& digit) {
    HalfLine = TextHeight("W") / 2;
    DigitWidth = TextWidth(digit);
}
