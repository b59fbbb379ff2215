// pagination.cpp - pages over several screens.
//
// ShowPage runs a page's procedure once to measure it, drawing nothing: each
// prose line, typeset item and drawing is a unit with the rows it covers.
// Units that must stand on one screen are joined (the items of a row, a
// sentence that runs on, a line and the row it introduces), and the page is
// split by rows into screens that each end above the footer's band. Then the
// procedure runs once per screen, and each run draws only that screen's
// units, moved up so that the screen's first row starts where the page's
// first line does; a pause runs on the screen where its step was drawn.
#include "runtime/pagination.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/random.h"
#include "graph/graph.h"
#include "runtime/pacing.h"
#include "runtime/page.h"

namespace {

constexpr int NoRow = 1 << 30;

enum class Pass { Direct, Measure, Screen };

struct Unit {
    int top, bottom;        // the rows of its boxes (text boxes, bars, lines)
    int inkTop, inkBottom;  // the rows its ink reaches (descenders too)
};

// What measuring a page found, kept for the runs that draw its screens.
struct Plan {
    std::vector<Unit> units;          // in drawing order
    std::vector<int> joinedTo;        // union-find over units
    std::vector<int> unitScreen;      // the screen each unit is drawn on
    std::vector<int> screenShift;     // rows every position of a screen moves up
    std::vector<int> pauseAfterUnit;  // per pause: the last unit drawn before it
};

// One run of a page's procedure: what it has met so far. A sentence that
// runs on is shown whole on one screen: a prose line that does not end its
// sentence (with ".", "?" or "!"; a colon runs on into what it introduces)
// is joined to its next prose line right below it, or to the first row of
// items or drawing under it, so that no screen ends on half a sentence or on
// a colon with nothing after it.
struct Run {
    int unitsMet = 0;
    int pausesMet = 0;
    int unitDepth = 0;          // units open: pieces inside a unit belong to it
    bool unitShown = true;      // the open unit is drawn on this screen
    bool keepWithLast = false;  // KeepWithPrevious: the next unit joins the last
    int sentenceUnit = -1;      // a unit of the running sentence
    int sentenceNextY = NoRow;  // where its next line starts
    int claimedRow = NoRow;     // the row of items it runs on into, once drawn
};

// The pagination's state, one record.
struct Pagination {
    Pass pass = Pass::Direct;
    int screenNow = 0;
    Plan plan;
    Run run;
};
Pagination pagination;

int Root(int unit) {
    std::vector<int>& joinedTo = pagination.plan.joinedTo;
    while (joinedTo[unit] != unit) unit = joinedTo[unit] = joinedTo[joinedTo[unit]];
    return unit;
}

void Join(int a, int b) {
    if (a >= 0 && b >= 0) pagination.plan.joinedTo[Root(a)] = Root(b);
}

// Drawing on: the rows above the footer's band, moved up for this screen.
void DrawOnScreen() {
    SetOrigin(0, pagination.pass == Pass::Screen ? -pagination.plan.screenShift[pagination.screenNow] : 0);
    SetClipRect(0, 0, GetMaxX(), FooterBand - 1);
}
void DrawNothing() { SetClipRect(0, 0, -1, -1); }

void EndSentence() {
    Run& run = pagination.run;
    run.sentenceUnit = -1, run.sentenceNextY = run.claimedRow = NoRow;
}

// Splits the measured units into screens: units joined, then rows that
// overlap, stand on one screen; a screen takes rows from the top down while
// their ink ends above the footer's band.
void SplitIntoScreens() {
    Plan& plan = pagination.plan;
    struct Block {
        int top, bottom, inkTop, inkBottom;
        std::vector<int> roots;
    };
    std::vector<Block> groups;
    std::vector<int> groupOf(plan.units.size(), -1);
    for (std::size_t i = 0; i < plan.units.size(); ++i) {
        const Unit& u = plan.units[i];
        const int root = Root(static_cast<int>(i));
        if (groupOf[root] < 0) {
            groupOf[root] = static_cast<int>(groups.size());
            groups.push_back({u.top, u.bottom, u.inkTop, u.inkBottom, {root}});
        }
        Block& group = groups[groupOf[root]];
        group.top = std::min(group.top, u.top), group.bottom = std::max(group.bottom, u.bottom);
        group.inkTop = std::min(group.inkTop, u.inkTop), group.inkBottom = std::max(group.inkBottom, u.inkBottom);
    }
    std::sort(groups.begin(), groups.end(), [](const Block& a, const Block& b) { return a.top < b.top; });
    std::vector<Block> blocks;
    for (const Block& group : groups) {
        if (!blocks.empty() && group.top <= blocks.back().bottom) {
            Block& b = blocks.back();
            b.bottom = std::max(b.bottom, group.bottom);
            b.inkTop = std::min(b.inkTop, group.inkTop), b.inkBottom = std::max(b.inkBottom, group.inkBottom);
            b.roots.insert(b.roots.end(), group.roots.begin(), group.roots.end());
        } else {
            blocks.push_back(group);
        }
    }

    plan.screenShift.assign(1, 0);
    std::vector<int> screenOfRoot(plan.units.size(), 0);
    const int firstTop = blocks.empty() ? 5 : blocks.front().top;
    // A block taller than a screen stands alone on its screen, clipped at
    // the band (the lessons' pages have none).
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        if (i > 0 && b.inkBottom - plan.screenShift.back() >= FooterBand) plan.screenShift.push_back(b.top - firstTop);
        for (int root : b.roots) screenOfRoot[root] = static_cast<int>(plan.screenShift.size()) - 1;
    }
    plan.unitScreen.resize(plan.units.size());
    for (std::size_t i = 0; i < plan.units.size(); ++i)
        plan.unitScreen[i] = screenOfRoot[Root(static_cast<int>(i))];
}

// Whether a pause runs now: on the screen where the step before it is drawn.
bool PauseRunsHere() {
    Plan& plan = pagination.plan;
    Run& run = pagination.run;
    if (pagination.pass == Pass::Measure) {
        plan.pauseAfterUnit.push_back(run.unitsMet - 1);
        return false;
    }
    if (pagination.pass != Pass::Screen) return true;
    const std::size_t pause = static_cast<std::size_t>(run.pausesMet++);
    const int unit = pause < plan.pauseAfterUnit.size() ? plan.pauseAfterUnit[pause] : -1;
    return (unit < 0 ? 0 : plan.unitScreen[unit]) == pagination.screenNow;
}

#ifdef LESSONKIT_CHECKS
// A page is drawn once per screen after it is measured, each run drawing
// the same page: a random number drawn while it is measured would make its
// screens show something else than what was measured.
[[noreturn]] void DrewRandomWhileMeasured() {
    std::fputs("lessonkit: a page drew a random number while it was measured (ShowPage runs a page's procedure "
               "once to measure it and once per screen, so a page must draw the same every time: choose its "
               "random numbers before it is shown)\n",
               stderr);
    std::abort();
}
#endif

// Runs the page's procedure once, in `pass`, from its start.
void RunPage(void (*page)(), Pass pass) {
    pagination.pass = pass;
    pagination.run = Run{};
    SetPauseGate(PauseRunsHere);
    page();
}

}  // namespace

void BeginUnit(int top, int bottom, int inkTop, int inkBottom, bool prose) {
    Run& run = pagination.run;
    Plan& plan = pagination.plan;
    if (run.unitDepth++ > 0) return;
    const int unit = run.unitsMet++;
    if (pagination.pass == Pass::Measure) {
        plan.units.push_back({top, bottom, std::min(top, inkTop), std::max(bottom, inkBottom)});
        plan.joinedTo.push_back(unit);
        if (run.keepWithLast) Join(unit, unit - 1);
        run.keepWithLast = false;
        if (prose) {
            // Only the next line of the running sentence goes on with it.
            if (top == run.sentenceNextY && run.claimedRow == NoRow) Join(unit, run.sentenceUnit);
            else EndSentence();
        } else if (run.sentenceUnit >= 0) {
            const bool below = top >= run.sentenceNextY - LineHeight / 2;
            if (below && (run.claimedRow == NoRow || run.claimedRow == top)) {
                run.claimedRow = top;
                Join(unit, run.sentenceUnit);
            } else {
                EndSentence();
            }
        }
        DrawNothing();
        return;
    }
    run.unitShown = pagination.pass == Pass::Direct ||
                    (unit < static_cast<int>(plan.unitScreen.size()) && plan.unitScreen[unit] == pagination.screenNow);
    if (run.unitShown) DrawOnScreen();
    else DrawNothing();
}

void EndUnit() {
    Run& run = pagination.run;
    if (run.unitDepth == 0 || --run.unitDepth > 0) return;
    if (pagination.pass == Pass::Measure) DrawNothing();
    else DrawOnScreen();
}

void EndProseLine(int y, bool endsSentence) {
    if (pagination.pass != Pass::Measure) return;
    if (endsSentence) {
        EndSentence();
        return;
    }
    pagination.run.sentenceUnit = pagination.run.unitsMet - 1;
    pagination.run.sentenceNextY = y + LineHeight;
}

bool DrawnHere() {
    return pagination.pass == Pass::Direct || (pagination.pass == Pass::Screen && pagination.run.unitShown);
}

bool Measuring() { return pagination.pass == Pass::Measure; }

void PaginationBeginsPage() {
    if (pagination.pass == Pass::Measure) DrawNothing();
    else DrawOnScreen();
    EndSentence();
}

bool PaginationEndsScreen() {
    const bool lastScreen = pagination.pass != Pass::Screen ||
                            pagination.screenNow + 1 == static_cast<int>(pagination.plan.screenShift.size());
    EndSentence();
    pagination.run.unitDepth = 0;
    pagination.run.keepWithLast = false;
    // The footer's wipe pauses as always.
    if (pagination.pass != Pass::Measure) SetPauseGate(nullptr);
    return lastScreen;
}

void ResetPagination() {
    pagination = Pagination{};
    SetPauseGate(nullptr);
}

void KeepWithPrevious() { pagination.run.keepWithLast = true; }

void ShowPage(void (*page)()) {
    pagination.plan = Plan{};
    {
#ifdef LESSONKIT_CHECKS
        struct Watch {
            Watch() { SetRandomWatch(DrewRandomWhileMeasured); }
            ~Watch() { SetRandomWatch(nullptr); }
        } watch;
#endif
        RunPage(page, Pass::Measure);
    }
    SplitIntoScreens();
    const int screens = static_cast<int>(pagination.plan.screenShift.size());
    for (pagination.screenNow = 0; pagination.screenNow < screens; ++pagination.screenNow)
        RunPage(page, Pass::Screen);
    pagination.pass = Pass::Direct;
    pagination.screenNow = 0;
    SetPauseGate(nullptr);
}
