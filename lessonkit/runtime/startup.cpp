// startup.cpp - registering what the program carries, starting graphics,
// the title page and the end of the program.
#include "runtime/startup.h"

#include "graph/console.h"
#include "graph/graph.h"
#include "runtime/page.h"
#include "runtime/spoken.h"

namespace {

struct Registration {
    bool isFont;
    const EmbeddedItem* item;
    const char* label;  // names the item in a failure message
};

// In registration order.
const Registration kRegistrations[] = {
    {false, &CgaDriver, "CGA"},
    {false, &EgaVgaDriver, "EGA/VGA"},
    {false, &HercDriver, "Herc"},
    {false, &AttDriver, "AT&T"},
    {false, &Pc3270Driver, "PC 3270"},
    {true, &GothicFontData, "Gothic"},
    {true, &SansSerifFontData, "SansSerif"},
    {true, &SmallFontData, "Small"},
    {true, &TriplexFontData, "Triplex"},
};

// Room below a page's last line: a descender, the clear rows above the
// footer, the footer's box and the 5 pixels under it.
constexpr int kFooterRoom = 24;

}  // namespace

// In line heights (TextHeight + 5) of the page's size and pixels. Pages start
// at y = 5.
const TextBudget TallestPages[] = {
    // Level 8 page 3 and Level 10 page 3: twelve line heights down to the
    // last prose line, then its box.
    {4, 13, kFooterRoom},
    // Level 8 page 1: eleven lines, three 7-pixel gaps and the candy
    // squares' extra 7 pixels before the last line.
    {4, 12, 28 + kFooterRoom},
    // Level 9 page 3: six prose lines and three rows of fractions 8 pixels
    // apart, the last row's denominators two pixels below its bars.
    {4, 12, 26 + kFooterRoom},
    // Level 8 page 4: seven rows of working two line heights apart from the
    // fourth line height, the last row's size-2 denominators under its bars
    // (a size-2 box is at most 0.9 of a size-3 one).
    {3, 17.9, kFooterRoom - 2},
    // Level 9 page 5: three complex fractions five line heights apart from
    // the second line height; the last lower fraction's denominator.
    {3, 16, 7 + kFooterRoom},
    // Level 9 page 4: lines and two rows lowered by three digit widths
    // (a size-3 digit is at most 0.6 of a line height wide).
    {3, 15.8, kFooterRoom},
    // Level 9 page 6: the sample's answer row thirteen line heights down and
    // its denominators.
    {3, 15, 2 + kFooterRoom},
};
const int TallestPageCount = sizeof TallestPages / sizeof TallestPages[0];

namespace {

// The title page's colours step through the palette, never black.
int NextColor(int color) { return color + 1 > GetMaxColor() ? 1 : color + 1; }

}  // namespace

void StartGraphics() {
    for (const Registration& r : kRegistrations) {
        const int result = r.isFont ? RegisterFont(*r.item) : RegisterDriver(*r.item);
        if (result < 0) FailGraphics(r.label);
    }
    SetTextBudget(TallestPages, TallestPageCount);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    const int code = GraphResult();
    if (code != grOk) {
        WriteLine("Graphics error: " + GraphErrorMsg(code));
        WriteLine("Program aborted...");
        WaitForEnter();
        Halt(1);
    }
    Randomize();
}

void FailGraphics(const std::string& label) {
    WriteLine(label + ": " + GraphErrorMsg(GraphResult()));
    Halt(1);
}

void TitleScreen(const std::string& titleLine) {
    const int x = GetMaxX() / 2;
    int y = GetMaxY() / 3;
    int color = 1;
    ClearSaid();

    SetTextStyle(TriplexFont, HorizDir, 4);
    SetTextJustify(CenterText, CenterText);
    SetColor(color);
    OutTextXY(x, y, titleLine);
    Say(titleLine);

    y = y + TextHeight("F") + 5;
    color = NextColor(color);

    SetTextStyle(GothicFont, HorizDir, 1);  // measured only: a blank band before the credit
    y = y + TextHeight("F") + 8;
    color = NextColor(color);

    SetTextStyle(SansSerifFont, HorizDir, 3);
    SetTextJustify(CenterText, CenterText);
    SetColor(color);
    OutTextXY(x, y, "Merrowin, Ph.D.");
    Say("Merrowin, Ph.D.");

    color = NextColor(color);
    ContinuePrompt(color);  // the footer, Enter and a wipe, as on every page
}

void EndLesson() {
    CloseGraph();
    Halt(0);
}
