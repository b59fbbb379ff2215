// pagination.cpp - pages over several screens.
//
// ShowPage runs a page's procedure once to measure it, drawing nothing: each
// prose line, typeset item and drawing is a unit with the rows it covers, in
// the order the page draws them. The screens follow that order: each takes
// the units that come next while they fit above the footer's band, so that
// nothing appears on a screen before the step that introduces it. Units that
// must be read together stand on one screen (the items of a row drawn one
// after another, a sentence that runs on, a line and the row it introduces,
// a sample problem and its choices). A later screen first shows again, at
// the top, the rows that its steps go on working on, as far as they were
// drawn: a row that grows to the right, and the first row of a working whose
// rows go on under its "=" column; a working that fits whole on the next
// screen moves there whole. Each screen keeps the page's order of rows from
// the top down, every row moved up by as much as the rows not shown there
// leave room for (x unchanged). Then the procedure runs once per screen, and
// each run draws only that screen's units; a pause runs on the screen where
// its step is drawn.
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
    bool continuesWorking;  // it starts a row that goes on with the working of the unit before it
};

// The rows of a page: units whose boxes share a pixel row stand in one, and
// the rows in the page's order from the top down.
struct Row {
    int top, bottom;
};

// One screen of a page: its own units (from firstUnit to the next screen's
// first), the rows it shows again from earlier screens, and how far each
// row moves up on it.
struct Screen {
    int firstUnit = 0;
    std::vector<int> shift;        // per row
    std::vector<char> shownAgain;  // per row: its units before firstUnit are drawn again
};

// What measuring a page found, kept for the runs that draw its screens.
struct Plan {
    std::vector<Unit> units;          // in drawing order
    std::vector<int> joinedTo;        // union-find over units
    std::vector<Row> rows;            // in the page's order, top down
    std::vector<int> rowOf;           // per unit
    std::vector<int> unitScreen;      // per unit: the screen of its step
    std::vector<Screen> screens;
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
    int unitDepth = 0;              // units open: pieces inside a unit belong to it
    bool unitShown = true;          // the open unit is drawn on this screen
    bool keepWithLast = false;      // KeepWithPrevious: the next unit joins the last
    bool continueWorking = false;   // ContinueWorking: the next unit goes on with it
    int sentenceUnit = -1;          // a unit of the running sentence
    int sentenceNextY = NoRow;      // where its next line starts
    int claimedRow = NoRow;         // the row of items it runs on into, once drawn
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

// Drawing on: the rows above the footer's band, where `row` stands on this
// screen (-1: where the screen's first row of its own does).
void DrawOnScreen(int row = -1) {
    int shift = 0;
    if (pagination.pass == Pass::Screen) {
        const Plan& plan = pagination.plan;
        const Screen& screen = plan.screens[pagination.screenNow];
        if (row < 0 && screen.firstUnit < static_cast<int>(plan.rowOf.size())) row = plan.rowOf[screen.firstUnit];
        if (row >= 0) shift = screen.shift[row];
    }
    SetOrigin(0, -shift);
    SetClipRect(0, 0, GetMaxX(), FooterBand - 1);
}
void DrawNothing() { SetClipRect(0, 0, -1, -1); }

void EndSentence() {
    Run& run = pagination.run;
    run.sentenceUnit = -1, run.sentenceNextY = run.claimedRow = NoRow;
}

// Splitting a measured page into screens.
class Splitter {
public:
    explicit Splitter(Plan& plan) : plan_(plan), count_(static_cast<int>(plan.units.size())) {
        FindRows();
        FindBreaks();
        FindWorkings();
    }

    void Split() {
        plan_.unitScreen.assign(count_, 0);
        plan_.screens.clear();
        if (count_ == 0) {
            plan_.screens.push_back(LayOut(0, 0));
            return;
        }
        int first = 0;
        do {
            int end = LastFitting(first);
            if (end < count_) end = KeepWorkingWhole(first, end);
            for (int u = first; u < end; ++u) plan_.unitScreen[u] = static_cast<int>(plan_.screens.size());
            plan_.screens.push_back(LayOut(first, end));
            first = end;
        } while (first < count_);
    }

private:
    // Rows: units whose boxes overlap, in the page's order from the top.
    void FindRows() {
        std::vector<int> order(count_);
        for (int u = 0; u < count_; ++u) order[u] = u;
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return plan_.units[a].top < plan_.units[b].top; });
        plan_.rows.clear();
        plan_.rowOf.assign(count_, 0);
        for (int u : order) {
            const Unit& unit = plan_.units[u];
            if (!plan_.rows.empty() && unit.top <= plan_.rows.back().bottom)
                plan_.rows.back().bottom = std::max(plan_.rows.back().bottom, unit.bottom);
            else
                plan_.rows.push_back({unit.top, unit.bottom});
            plan_.rowOf[u] = static_cast<int>(plan_.rows.size()) - 1;
        }
    }

    // Where a screen may end: not inside a group of joined units, nor
    // between two units of one row drawn one after the other.
    void FindBreaks() {
        canBreak_.assign(count_ + 1, 1);
        for (int u = 1; u < count_; ++u)
            if (plan_.rowOf[u] == plan_.rowOf[u - 1]) canBreak_[u] = 0;
        std::vector<int> firstOf(count_, -1), lastOf(count_, -1);
        for (int u = 0; u < count_; ++u) {
            const int root = Root(u);
            if (firstOf[root] < 0) firstOf[root] = u;
            lastOf[root] = u;
        }
        for (int root = 0; root < count_; ++root)
            for (int u = firstOf[root] + 1; firstOf[root] >= 0 && u <= lastOf[root]; ++u) canBreak_[u] = 0;
    }

    // The first row of each row's working: a row that goes on under the "="
    // column of the row before it belongs to that row's working.
    void FindWorkings() {
        const int rows = static_cast<int>(plan_.rows.size());
        std::vector<int> parent(rows, -1);
        for (int u = 1; u < count_; ++u)
            if (plan_.units[u].continuesWorking && plan_.rowOf[u] != plan_.rowOf[u - 1])
                parent[plan_.rowOf[u]] = plan_.rowOf[u - 1];
        head_.resize(rows);
        for (int r = 0; r < rows; ++r) {
            int h = r;
            for (int steps = 0; parent[h] >= 0 && steps < rows; ++steps) h = parent[h];
            head_[r] = h;
        }
    }

    // The screen whose own units are those from `first` to `end`: the rows
    // they go on working on are shown again, as far as they were drawn, and
    // every row shown keeps its place in the page's order, moved up to the
    // top with the gap to the row above it; where rows not shown lie
    // between, the widest of the gaps between them.
    Screen LayOut(int first, int end) const {
        const int rows = static_cast<int>(plan_.rows.size());
        Screen screen;
        screen.firstUnit = first;
        screen.shift.assign(rows, 0);
        screen.shownAgain.assign(rows, 0);
        if (first == 0) return screen;  // the first screen: the page as it is written
        std::vector<char> drawn(rows, 0), shown(rows, 0);
        for (int u = 0; u < first; ++u) drawn[plan_.rowOf[u]] = 1;
        for (int u = first; u < end; ++u) {
            const int row = plan_.rowOf[u], head = head_[row];
            shown[row] = 1;
            if (drawn[row]) screen.shownAgain[row] = 1;
            if (drawn[head]) screen.shownAgain[head] = shown[head] = 1;
        }
        const std::vector<Row>& r = plan_.rows;
        int above = -1, bottom = 0;
        for (int row = 0; row < rows; ++row) {
            if (!shown[row]) continue;
            int top = r.front().top;
            if (above >= 0) {
                int gap = 0;
                for (int between = above + 1; between <= row; ++between)
                    gap = std::max(gap, r[between].top - r[between - 1].bottom);
                top = bottom + gap;
            }
            screen.shift[row] = r[row].top - top;
            bottom = r[row].bottom - screen.shift[row];
            above = row;
        }
        return screen;
    }

    // Whether the units from `first` to `end`, with the rows they show
    // again, stand above the footer's band on a screen of their own.
    bool Fits(int first, int end) const {
        const Screen screen = LayOut(first, end);
        for (int u = 0; u < end; ++u) {
            const int row = plan_.rowOf[u];
            if (u < first && !screen.shownAgain[row]) continue;
            if (plan_.units[u].inkBottom - screen.shift[row] >= FooterBand) return false;
        }
        return true;
    }

    // The end of the screen whose own units start at `first`: the last place
    // a screen may end while what it holds fits (at least one step on, so
    // that every unit is drawn somewhere: clipped at the band, if it must).
    int LastFitting(int first) const {
        int end = first + 1;
        while (!canBreak_[end]) ++end;
        for (int next = end + 1; next <= count_; ++next) {
            if (!canBreak_[next]) continue;
            if (!Fits(first, next)) break;
            end = next;
        }
        return end;
    }

    // A screen that would end inside a working ends before it instead when
    // the working, from its first row, fits whole on the next screen.
    int KeepWorkingWhole(int first, int end) const {
        const int head = head_[plan_.rowOf[end]];
        int start = -1, last = -1;
        for (int u = 0; u < count_; ++u) {
            if (head_[plan_.rowOf[u]] != head) continue;
            if (start < 0) start = u;
            last = u;
        }
        while (start > first && !canBreak_[start]) --start;
        if (start <= first || start >= end) return end;
        int stop = last + 1;
        while (!canBreak_[stop]) ++stop;
        return Fits(start, stop) ? start : end;
    }

    Plan& plan_;
    const int count_;
    std::vector<char> canBreak_;  // per unit index: a screen may start there
    std::vector<int> head_;       // per row: the first row of its working
};

void SplitIntoScreens() { Splitter(pagination.plan).Split(); }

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
        plan.units.push_back({top, bottom, std::min(top, inkTop), std::max(bottom, inkBottom), run.continueWorking});
        run.continueWorking = false;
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
    int row = -1;
    if (pagination.pass == Pass::Direct) {
        run.unitShown = true;
    } else {
        const Screen& screen = plan.screens[pagination.screenNow];
        const bool known = unit < static_cast<int>(plan.units.size());
        if (known) row = plan.rowOf[unit];
        run.unitShown = known && (plan.unitScreen[unit] == pagination.screenNow ||
                                  (unit < screen.firstUnit && screen.shownAgain[row]));
    }
    if (run.unitShown) DrawOnScreen(row);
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
                            pagination.screenNow + 1 == static_cast<int>(pagination.plan.screens.size());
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

void ContinueWorking() { pagination.run.continueWorking = true; }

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
    const int screens = static_cast<int>(pagination.plan.screens.size());
    for (pagination.screenNow = 0; pagination.screenNow < screens; ++pagination.screenNow)
        RunPage(page, Pass::Screen);
    pagination.pass = Pass::Direct;
    pagination.screenNow = 0;
    SetPauseGate(nullptr);
}
