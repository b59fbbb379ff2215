// startup.cpp - registering what the program carries, starting graphics,
// the title page and the end of the program.
#include "runtime/startup.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/random.h"
#include "console/terminal.h"
#include "graph/graph.h"
#include "runtime/language.h"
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

std::vector<TextBudget> TextBudgetFor(const std::vector<TallPage>& tallPages, const std::string& language) {
    std::vector<TextBudget> budget;
    budget.reserve(tallPages.size());
    for (const TallPage& page : tallPages) {
        const double lines = language == "en" ? page.lines : std::max(page.lines, page.translatedLines);
        budget.push_back({page.size, lines, page.pixels + kFooterRoom});
    }
    return budget;
}

namespace {

// The title page's colours step through the palette, never black.
int NextColor(int color) { return color + 1 > GetMaxColor() ? 1 : color + 1; }

}  // namespace

void StartGraphics(const std::vector<TallPage>& tallPages) {
    ChooseLanguage();
    for (const Registration& r : kRegistrations) {
        const int result = r.isFont ? RegisterFont(*r.item) : RegisterDriver(*r.item);
        if (result < 0) FailGraphics(r.label);
    }
    const std::vector<TextBudget> budget = TextBudgetFor(tallPages, CurrentLanguage());
    SetTextBudget(budget.data(), static_cast<int>(budget.size()));
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    const int code = GraphResult();
    if (code != grOk) {
        // Without a display (or with LESSONKIT_ADAPTER=none) no box could
        // be shown on it.
        WriteStartFailure("Graphics error: " + GraphErrorMsg(code) + "\nProgram aborted...\n", code != grNotDetected);
        WaitForEnter();
        Halt(1);
    }
    Randomize();
}

void FailGraphics(const std::string& label) {
    WriteStartFailure(label + ": " + GraphErrorMsg(GraphResult()) + "\n", true);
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
