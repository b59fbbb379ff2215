// footer.cpp - the footer that ends every screen of a page: its band, kept
// clear while the page is drawn, the prompt, the wait for Enter (or a tap),
// and the wipe or, where the page goes on, a clear screen.
#include "console/keyboard.h"
#include "console/random.h"
#include "console/taps.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/pagination.h"
#include "runtime/spoken.h"

int FooterTop() {
    SetTextStyle(SmallFont, HorizDir, 4);
    return GetMaxY() - 5 - TextHeight("P") + 1;
}

void ContinuePrompt(int color) {
    const bool lastScreen = PaginationEndsScreen();
    if (Measuring()) return;  // measuring only: nothing is shown or awaited
    SetOrigin(0, 0);
    SetClipRect(0, 0, GetMaxX(), GetMaxY());
    TextCursor = {5, GetMaxY() - 5};
    FooterBand = GetMaxY() + 1;
    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, BottomText);
    SetColor(color);
    OutTextXY(5, GetMaxY() - 5, Tr("Press <Enter> to continue:"));
    Say(TextWords(Tr("Press <Enter> to continue:")));
    WaitAtFooter();
    if (lastScreen) {
        WipeScreen(Random(5));
        return;
    }
    // The page goes on on a clear screen, without a wipe.
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
}

void WaitAtFooter() {
    SayStep();
    // While the footer waits, a tap anywhere on the screen is Enter.
    SetTapTargets({{0, 0, GetMaxX(), GetMaxY(), '\r'}});
    WaitForEnter();
    SetTapTargets({});
}
