// page_script.h - a lesson page's prose written down as a table (its
// `PageScript`) and the check that a page drew it so: the prose texts in
// order, word for word, in Triplex of the page's size, left/top justified,
// each line at x = 5 its LineHeights and extra steps below the line before
// (the header at y = 5); the footer "Press <Enter> to continue:" at the
// bottom left in SmallFont 4; and the page's pauses, in order. The lessons
// differ in which texts count as prose, in the unit of the extra steps
// (pixels or DigitWidths) and in which texts must be in the page's size;
// `ScriptRules` says which. `PagesOn` is the fixture that runs a lesson's
// pages and splits what they drew, and checks their colours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "device/headless/headless.h"
#include "graph/graph.h"
#include "page_reader.h"
#include "runtime/lesson.h"
#include "test_support.h"

namespace page_script {

using device::TraceEvent;
using page_reader::ContinueFooter;
using page_reader::Page;

enum Role { T, F };  // drawn in TextColor or in FigureColor

// A prose text of a page, in the order drawn. Lines (lines > 0, or the header
// with lines == 0) lie at x = 5, `lines` LineHeights and `steps` extra steps
// below the line before; other texts (lines == Placed) are placed by the
// page's own rules.
struct ProseText {
    const char* text;
    int lines, steps;
    Role role = T;
};
const int Placed = -1;

struct PageScript {
    int size;                      // Triplex size of the page
    const char* lineHeightSample;  // LineHeight is measured on it
    std::vector<ProseText> texts;  // every prose text, as the lesson's ScriptRules tell prose
    std::vector<int> pauses;
};

struct ScriptRules {
    bool (*isProse)(const TraceEvent& e);  // which texts of a page the script lists
    enum Step { Pixels, DigitWidths } step;  // the unit of ProseText::steps
    // Which texts must be in the page's Triplex size: only the lines (placed
    // texts may differ), every prose text, or every text but the footer.
    enum Sized { Lines, Prose, EveryText } sized;
};

// The script of an instructions page in Triplex of `size`, its LineHeight
// measured on "Mul": the page's own prose (`opening`, its header first);
// then, for a lesson whose rules take two-character texts for prose
// (`labelsAreProse`), the labels "A:" to "D:" of the sample choices, placed
// by the choices and in FigureColor; then the three lines of the ending
// every instructions page shares, each one LineHeight below the line before.
// Its pauses: after the opening, after the sample choices, and the ending's
// before the letter a pupil would press.
inline PageScript InstructionsScript(int size, std::vector<ProseText> opening, bool labelsAreProse) {
    PageScript script{size, "Mul", std::move(opening), {200, 400, 400}};
    if (labelsAreProse)
        for (const char* label : {"A:", "B:", "C:", "D:"}) script.texts.push_back({label, Placed, 0, F});
    for (const char* line : {"You should work out the problem (on", "a sheet of paper if necessary) and",
                             "press the correct letter key."})
        script.texts.push_back({line, 1, 0});
    return script;
}

// Checks that `page` drew its prose, footer and pauses as `script` says.
inline void ExpectPageFollowsScript(const Page& page, const PageScript& script, const ScriptRules& rules) {
    const page_reader::Metrics m = page_reader::Measure(script.size, script.lineHeightSample);
    const int step = rules.step == ScriptRules::DigitWidths ? m.digitWidth : 1;

    std::vector<TraceEvent> prose;
    for (const TraceEvent& e : page.texts)
        if (rules.isProse(e)) prose.push_back(e);
    ASSERT_EQ(prose.size(), script.texts.size());
    int previousY = 5;
    for (size_t i = 0; i < prose.size(); ++i) {
        const ProseText& want = script.texts[i];
        EXPECT_EQ(prose[i].text, want.text);
        EXPECT_EQ(std::tie(prose[i].font, prose[i].justH, prose[i].justV),
                  std::make_tuple(int(TriplexFont), int(LeftText), int(TopText)))
            << want.text;
        if (want.lines != Placed || rules.sized != ScriptRules::Lines) {
            EXPECT_EQ(prose[i].size, script.size) << want.text;
        }
        if (want.lines == Placed) continue;
        EXPECT_EQ(std::pair(prose[i].x, prose[i].y),
                  std::pair(5, previousY + want.lines * m.lineHeight + want.steps * step))
            << want.text;
        previousY = prose[i].y;
    }

    ASSERT_FALSE(page.texts.empty());
    const TraceEvent& footer = page.texts.back();
    EXPECT_EQ(footer.text, ContinueFooter);
    EXPECT_EQ(std::tie(footer.x, footer.y, footer.justH, footer.justV, footer.font, footer.size),
              std::make_tuple(5, GetMaxY() - 5, int(LeftText), int(BottomText), int(SmallFont), 4));
    EXPECT_EQ(page.pauses, script.pauses);

    if (rules.sized == ScriptRules::EveryText) {
        for (const TraceEvent& e : page.texts)
            EXPECT_EQ(std::tie(e.font, e.size),
                      std::make_tuple(e.text == ContinueFooter ? int(SmallFont) : int(TriplexFont),
                                      e.text == ContinueFooter ? 4 : script.size))
                << e.text;
    }
}

// Checks every page of a lesson against its script, page by page.
inline void ExpectPagesFollowScripts(const std::vector<Page>& pages, const std::vector<PageScript>& scripts,
                                     const ScriptRules& rules) {
    ASSERT_EQ(pages.size(), scripts.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        ExpectPageFollowsScript(pages[p], scripts[p], rules);
    }
}

// Checks a page's colours: a text in TextColor when `isText` says so (the
// footer always is), else in FigureColor (digits, signs, the pressed letter);
// every shape, and every bar's fill, in FigureColor.
template <typename IsText>
void ExpectPageColours(const Page& page, IsText isText, int textColor, int figureColor) {
    for (const TraceEvent& e : page.texts)
        EXPECT_EQ(e.color, isText(e) || e.text == ContinueFooter ? textColor : figureColor) << e.text;
    for (const TraceEvent& s : page.shapes) {
        EXPECT_EQ(s.color, figureColor);
        if (s.kind == TraceEvent::Bar) {
            EXPECT_EQ(s.fillColor, figureColor);
        }
    }
}

// Whether `script` names the text `e` drew as one of its TextColor texts (the
// last entry of that text decides); texts it does not name are figures.
inline bool ScriptSaysText(const PageScript& script, const TraceEvent& e) {
    bool text = false;
    for (const ProseText& t : script.texts)
        if (e.text == t.text) text = t.role == T;
    return text;
}

// Runs a lesson's pages on the adapter of the test's parameter, Enter pressed
// for each, and splits what they drew. Graphics
// stays on so a test can measure text.
template <const Lesson& lesson>
class PagesOn : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        StartHeadless(GetParam());
        headless::PushKeys(std::string(4 * lesson.pages.size(), '\r'));  // a page may take more than one screen
        ShowPages(lesson);
        pages = page_reader::SplitPages();
        ASSERT_EQ(pages.size(), lesson.pages.size());
        textColor = std::min(13, GetMaxColor());
        figureColor = std::max(1, textColor - 1);
    }
    void TearDown() override {
        CloseGraph();
        ResetLessonkit();
    }

    // Checks the colours of every page (ExpectPageColours), a text in
    // TextColor where `isText(p, e)` says so for page `p` (from 0), and the
    // two colours themselves: 13 and 12 with sixteen colours, 3 and 2 with
    // four, and the one colour there is with two.
    template <typename IsText>
    void ExpectEveryPageColoured(IsText isText) {
        const std::map<int, std::pair<int, int>> byColours = {{16, {13, 12}}, {4, {3, 2}}, {2, {1, 1}}};
        EXPECT_EQ(std::pair(textColor, figureColor), byColours.at(GetMaxColor() + 1));
        for (size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE("page " + std::to_string(p + 1));
            ExpectPageColours(
                pages[p], [&](const TraceEvent& e) { return isText(p, e); }, textColor, figureColor);
        }
    }

    // The same, a text in TextColor where its page's script names it so
    // (ScriptSaysText).
    void ExpectEveryPageColoured(const std::vector<PageScript>& scripts) {
        ASSERT_EQ(scripts.size(), pages.size());
        ExpectEveryPageColoured([&](size_t p, const TraceEvent& e) { return ScriptSaysText(scripts[p], e); });
    }

    std::vector<Page> pages;
    int textColor = 0, figureColor = 0;
};

}  // namespace page_script
