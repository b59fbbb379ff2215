// The quiz: the wrong choices and the order of their random draws, drawing an
// answer value, the answer row, the key loop (accepted letters, wrong tries,
// echo and feedback, keys typed ahead), scoring, clearing between questions,
// the page colours and the score page with its rating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "device/keybuffer.h"
#include "console/random.h"
#include "graph/graph.h"
#include "runtime/page.h"
#include "runtime/quiz.h"
#include "test_support.h"

namespace {

using device::TraceEvent;

bool operator==(const AnswerValue& a, const AnswerValue& b) {
    return a.whole == b.whole && a.numerator == b.numerator && a.denominator == b.denominator;
}

std::string Show(const AnswerValue& v) {
    return std::to_string(v.whole) + " " + std::to_string(v.numerator) + "/" + std::to_string(v.denominator);
}

// ---- the choices ----

// The choices as the rules give them, replaying the same draws: the slot,
// then one step for A, B and C and two for D, wrong slots only.
Question ReplayChoices(uint32_t seed, const AnswerValue& answer) {
    RandSeed(seed);
    Question q;
    q.answer = answer;
    q.CorrectSlot = Random(4) + 1;
    for (int slot = 1; slot <= 4; ++slot) {
        AnswerValue v = answer;
        if (slot != q.CorrectSlot) {
            switch (slot) {
                case 1: v.whole += Random(2) + 1; break;
                case 2: v.denominator += Random(2) + 1; break;
                case 3: {
                    const int r = Random(2) + 1;
                    v.numerator += r, v.denominator += r;
                    break;
                }
                case 4:
                    v.whole += Random(2) + 1;
                    v.denominator += Random(2) + 1;
                    break;
            }
        }
        q.Choices[slot - 1] = v;
    }
    return q;
}

Question Choose(uint32_t seed, const AnswerValue& answer) {
    RandSeed(seed);
    Question q;
    q.answer = answer;
    MakeChoices(q);
    return q;
}

TEST(Choices, FollowTheSlotRulesWithTheDrawsInOrder) {
    const AnswerValue answers[] = {{0, 5, 6}, {1, 7, 9}, {0, 8, 9}, {4, 1, 3}, {7, 96, 97}};
    std::set<int> slotsSeen;
    for (const AnswerValue& answer : answers)
        for (uint32_t seed = 0; seed < 300; ++seed) {
            SCOPED_TRACE(Show(answer) + " seed " + std::to_string(seed));
            const Question expected = ReplayChoices(seed, answer);
            const int nextExpected = Random(1 << 30);
            const Question q = Choose(seed, answer);
            EXPECT_EQ(Random(1 << 30), nextExpected) << "a different number of draws";
            ASSERT_EQ(q.CorrectSlot, expected.CorrectSlot);
            slotsSeen.insert(q.CorrectSlot);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(Show(q.Choices[i]), Show(expected.Choices[i])) << "slot " << i + 1;

            // The right answer in its slot only, and four different values.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(q.Choices[i] == answer, i + 1 == q.CorrectSlot);
            for (int i = 0; i < 4; ++i)
                for (int j = i + 1; j < 4; ++j) EXPECT_FALSE(q.Choices[i] == q.Choices[j]);
        }
    EXPECT_EQ(slotsSeen, (std::set<int>{1, 2, 3, 4}));
}

TEST(Choices, ShowTheValuesAPupilSees) {
    std::set<std::string> seenC, seenA, seenB, seenD;
    for (uint32_t seed = 0; seed < 400; ++seed) {
        const Question five6 = Choose(seed, {0, 5, 6});
        if (five6.CorrectSlot != 3) seenC.insert(Show(five6.Choices[2]));
        const Question mixed = Choose(seed, {1, 7, 9});
        if (mixed.CorrectSlot == 3) {
            seenA.insert(Show(mixed.Choices[0]));
            seenB.insert(Show(mixed.Choices[1]));
            seenD.insert(Show(mixed.Choices[3]));
            EXPECT_EQ(Show(mixed.Choices[2]), "1 7/9");
        }
    }
    EXPECT_EQ(seenC, (std::set<std::string>{"0 6/7", "0 7/8"}));
    EXPECT_EQ(seenA, (std::set<std::string>{"2 7/9", "3 7/9"}));
    EXPECT_EQ(seenB, (std::set<std::string>{"1 7/10", "1 7/11"}));
    EXPECT_EQ(seenD, (std::set<std::string>{"2 7/10", "2 7/11", "3 7/10", "3 7/11"}));
}

// ---- drawing one value ----

TEST(AnswerValueDrawing, PlacesDigitsAndBarsByDigitCount) {
    StartHeadless("vga");
    BeginPage(4);
    const int lh = LineHeight, dw = DigitWidth, hl = HalfLine;
    SetFillStyle(SolidFill, TextColor);
    struct Drawn {
        std::string text;
        int x, y;  // in digit widths from the start and pixels from the row top
    };
    struct Case {
        AnswerValue value;
        std::vector<Drawn> texts;
        int barDigits;
        int fractionAt;  // digit widths
    };
    const int below = lh + 2;
    const Case cases[] = {
        {{0, 5, 6}, {{"5", 0, 0}, {"6", 0, below}}, 1, 0},
        {{1, 7, 9}, {{"1", 0, hl}, {"7", 1, 0}, {"9", 1, below}}, 1, 1},
        {{3, 7, 11}, {{"3", 0, hl}, {"7", 1, 0}, {"1", 1, below}, {"1", 2, below}}, 2, 1},
        {{0, 10, 11}, {{"1", 0, 0}, {"0", 1, 0}, {"1", 0, below}, {"1", 1, below}}, 2, 0},
        {{6, 98, 99}, {{"6", 0, hl}, {"9", 1, 0}, {"8", 2, 0}, {"9", 1, below}, {"9", 2, below}}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.value));
        headless::ClearRecord();
        const int x = 100, y = 150;
        EXPECT_EQ(DrawAnswerValue(x, y, c.value), x + c.fractionAt * dw);
        const std::vector<TraceEvent> texts = Texts(), bars = Events(TraceEvent::Bar);
        ASSERT_EQ(texts.size(), c.texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.texts[i].text);
            EXPECT_EQ(texts[i].x, x + c.texts[i].x * dw);
            EXPECT_EQ(texts[i].y, y + c.texts[i].y);
        }
        ASSERT_EQ(bars.size(), 1u);
        const int fx = x + c.fractionAt * dw;
        EXPECT_EQ(bars[0].x1, fx);
        EXPECT_EQ(bars[0].y1, y + lh);
        EXPECT_EQ(bars[0].x2, fx + c.barDigits * dw);
        EXPECT_EQ(bars[0].y2, y + lh + 2);
        EXPECT_EQ(bars[0].fillColor, TextColor);
    }
}

// ---- the whole quiz ----

// A small question source: each question reseeds the generator with its own
// seed (so the test knows the correct slot and the choices in advance) and
// gives a fixed answer; the problem row is a fixed expression.
struct TestSource {
    std::vector<AnswerValue> answers;
    std::vector<uint32_t> seeds;
    int asked = 0;
    ProblemLayout layout;
    void (*onGenerate)(int question) = nullptr;  // called before each question
} gSource;

AnswerValue TestGenerate() {
    const int n = gSource.asked++;
    if (gSource.onGenerate) gSource.onGenerate(n);
    RandSeed(gSource.seeds[n % gSource.seeds.size()]);
    return gSource.answers[n % gSource.answers.size()];
}

ProblemLayout TestDrawProblem(int y) {
    SetColor(TextColor);
    SetFillStyle(SolidFill, TextColor);
    const int top = y + 2 * LineHeight;
    ExprCursor = {20, top};
    DrawItems("1 1/6 - 5/6 =");
    AnswerBlank(ExprCursor.x, top + LineHeight + HalfLine + 5);
    gSource.layout = {{ExprCursor.x, top + HalfLine}, top + 3 * LineHeight};
    return gSource.layout;
}

const QuestionSource kTestSource{TestGenerate, TestDrawProblem};

class Quiz : public ::testing::Test {
protected:
    void Start(const std::string& adapter, std::vector<AnswerValue> answers = {{1, 7, 9}}) {
        StartHeadless(adapter);
        gSource = TestSource{};
        gSource.answers = std::move(answers);
        gSource.seeds = {11, 22, 33, 44, 55};
        // The quiz font, for the test's own measurements.
        SetTextStyle(TriplexFont, HorizDir, 4);
        lh = TextHeight("L") + 5, dw = TextWidth("0"), hl = TextHeight("W") / 2;
    }

    // What question n (from 0) will ask.
    Question Expected(int n) const {
        return Choose(gSource.seeds[n % gSource.seeds.size()], gSource.answers[n % gSource.answers.size()]);
    }
    std::string Upper(int n) const { return DigitText(9 + Expected(n).CorrectSlot); }
    std::string Lower(int n) const { return DigitText(13 + Expected(n).CorrectSlot); }
    // A letter of another slot than the correct one.
    std::string OtherLetter(int n) const { return DigitText(9 + Expected(n).CorrectSlot % 4 + 1); }

    // Runs the quiz to its end; returns the exit code.
    int Run() { return ExitCodeOf([] { RunQuiz(kTestSource); }); }

    // The record split into the five questions: each part runs up to and
    // including the question's clearing bar.
    std::vector<std::vector<TraceEvent>> Questions() const {
        std::vector<std::vector<TraceEvent>> parts(1);
        for (const headless::Recorded& r : headless::Record()) {
            if (parts.size() > 5) break;
            parts.back().push_back(r.event);
            const TraceEvent& e = r.event;
            if (e.kind == TraceEvent::Bar && e.x1 == 5 && e.y1 == 2 * lh && e.fillColor == 0) parts.emplace_back();
        }
        parts.pop_back();
        return parts;
    }

    static int CountText(const std::vector<TraceEvent>& events, const std::string& text) {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const TraceEvent& e) {
            return e.kind == TraceEvent::Text && e.text == text;
        }));
    }

    // The texts of the score page, from "Your score was" on.
    static std::vector<TraceEvent> ScorePage() {
        const std::vector<TraceEvent> all = Texts();
        auto your = std::find_if(all.begin(), all.end(), [](const TraceEvent& e) { return e.text == "Your score was"; });
        return {your, all.end()};
    }

    int lh = 0, dw = 0, hl = 0;
};

TEST_F(Quiz, BothCasesAreAcceptedAndEveryOtherCodeIsAWrongTry) {
    Start("vga");
    const std::string fkey = std::string(1, '\0') + Upper(4);  // a function key whose scan code is the letter
    const std::vector<std::string> keys = {
        Upper(0),                            // right first
        Lower(1),                            // right first, lower case
        "3" + Upper(2),                      // a digit
        "\r" + OtherLetter(3) + Lower(3),    // Enter and another slot's letter
        std::string("\0H", 2) + fkey + Upper(4),  // an arrow key and a function key: two codes each
    };
    const int wrongTries[] = {0, 0, 1, 2, 4};
    for (const std::string& k : keys) headless::PushKeys(k);
    headless::PushKeys("\r");
    ASSERT_EQ(Run(), 0);

    const auto questions = Questions();
    ASSERT_EQ(questions.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("question " + std::to_string(n + 1));
        EXPECT_EQ(CountText(questions[n], "Sorry...try again"), wrongTries[n]);
        EXPECT_EQ(CountText(questions[n], "Great Job!!!"), 1);
        int keysRead = 0, pauses = 0;
        for (const TraceEvent& e : questions[n]) {
            keysRead += e.kind == TraceEvent::Key;
            pauses += e.kind == TraceEvent::Pause && e.hundredths == 200;
        }
        EXPECT_EQ(keysRead, wrongTries[n] + 1);
        EXPECT_EQ(pauses, wrongTries[n] + 1);
    }
    // One buzz per wrong try, two beeps per question.
    int buzzes = 0, beeps = 0;
    for (const headless::Tone& t : headless::Tones()) (t.hertz == 120 ? buzzes : beeps) += 1;
    EXPECT_EQ(buzzes, 7);
    EXPECT_EQ(beeps, 10);
    EXPECT_FALSE(headless::SpeakerOn());
    const std::vector<TraceEvent> score = ScorePage();
    ASSERT_EQ(score.size(), 6u);
    EXPECT_EQ(score[2].text, "2");  // two right first keys
    EXPECT_EQ(score[4].text, "Better Try Again.");
}

// The record of each answer, as the device is given it: the problem as
// written on the screen and in the words a screen reader hears, the first key (a letter in upper case, nothing
// for a key without a character), the right letter and value, the tries, and
// the times from the choices' drawing to the first key and to the right one.
TEST_F(Quiz, ReportsEachAnswerAsItWasTyped) {
    Start("vga", {{1, 7, 9}, {0, 1, 2}});
    struct Case {
        std::string keys;
        std::string firstKey;
        int tries;
    };
    const Case cases[] = {
        {"", "", 2},  // question 1: another slot's letter, then the right one, typed later (below)
        {Lower(1), Upper(1), 1},
        {"3" + Upper(2), "3", 2},
        {"\r" + Lower(3), "", 2},
        {std::string("\0H", 2) + Upper(4), "", 3},
    };
    // The first question's keys come at known times: a wrong letter 5 s after
    // the start, the right one 4 s later.
    const uint32_t start = headless::Now();
    headless::ScheduleKeys(start + 500, OtherLetter(0));
    headless::ScheduleKeys(start + 900, Upper(0));
    std::string rest;
    for (const Case& c : cases) rest += c.keys;
    headless::ScheduleKeys(start + 1000, rest + "\r");
    ASSERT_EQ(Run(), 0);

    const std::vector<device::AnswerRecord>& answers = headless::ReportedAnswers();
    ASSERT_EQ(answers.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("question " + std::to_string(n + 1));
        const device::AnswerRecord& a = answers[n];
        EXPECT_EQ(a.number, n + 1);
        EXPECT_EQ(a.problem, "1 1/6 - 5/6 =");
        EXPECT_EQ(a.problemWords, "1 and 1 over 6 minus 5 over 6 equals blank");
        EXPECT_EQ(a.firstKey, n == 0 ? OtherLetter(0) : cases[n].firstKey);
        EXPECT_EQ(a.firstRight, n == 1);
        EXPECT_EQ(a.rightLetter, Upper(n));
        EXPECT_EQ(a.rightAnswer, n % 2 == 0 ? "1 7/9" : "1/2");
        EXPECT_EQ(a.rightAnswerWords, n % 2 == 0 ? "1 and 7 over 9" : "1 over 2");
        EXPECT_EQ(a.tries, cases[n].tries);
        EXPECT_LE(a.latencyCentis, a.elapsedCentis);
    }
    // The keys arrive at their times exactly; the choices were drawn a few
    // clock readings (the start's) after the start.
    EXPECT_NEAR(static_cast<int>(answers[0].latencyCentis), 500, 10);
    EXPECT_EQ(answers[0].elapsedCentis - answers[0].latencyCentis, 400u);
}

// Checks, each time the quiz waits for a key, that the answer cell and the
// feedback row are empty and the header is on screen.
struct WaitCheck {
    int lh = 0, dw = 0;
    int wideEcho = 0;  // the widest echo the script types
    int quizKeys = 0;  // reads before the score page
    int reads = 0;
};

void CheckWhileWaiting(void* ctx) {
    auto* check = static_cast<WaitCheck*>(ctx);
    if (check->reads++ >= check->quizKeys) return;
    const device::Framebuffer* fb = headless::Screen();
    ASSERT_NE(fb, nullptr);
    auto ink = [&](int x1, int y1, int x2, int y2) {
        int count = 0;
        for (int y = std::max(y1, 0); y <= std::min(y2, fb->height - 1); ++y)
            for (int x = std::max(x1, 0); x <= std::min(x2, fb->width - 1); ++x)
                count += fb->pixels[static_cast<std::size_t>(y) * fb->width + x] != 0;
        return count;
    };
    const AnswerCell cell = gSource.layout.Cell;
    const int feedback = gSource.layout.answerRowY + 3 * check->lh;
    EXPECT_EQ(ink(cell.x, cell.y, cell.x + std::max(check->dw, check->wideEcho), cell.y + check->lh), 0)
        << "answer cell at key " << check->reads;
    EXPECT_EQ(ink(0, feedback - 8, fb->width - 1, feedback + check->lh + 8), 0)
        << "feedback row at key " << check->reads;
    EXPECT_GT(ink(5, 5, fb->width - 1, check->lh), 0) << "header at key " << check->reads;
}

// Names a black bar by the area it clears: the answer cell (at least a digit
// wide, one line high), the feedback row with 8 pixels above and below, or
// everything below the header.
std::string Clearing(const TraceEvent& bar) {
    const AnswerCell cell = gSource.layout.Cell;
    const int feedback = gSource.layout.answerRowY + 3 * LineHeight;
    if (bar.x1 == cell.x && bar.y1 == cell.y && bar.x2 >= cell.x + DigitWidth && bar.y2 == cell.y + LineHeight)
        return "clear cell";
    if (bar.x1 == 5 && bar.y1 == feedback - 8 && bar.x2 == GetMaxX() && bar.y2 == feedback + LineHeight + 8)
        return "clear feedback";
    if (bar.x1 == 5 && bar.y1 == 2 * LineHeight && bar.x2 == GetMaxX() && bar.y2 == GetMaxY()) return "clear question";
    return "clear " + std::to_string(bar.x1) + "," + std::to_string(bar.y1) + " " + std::to_string(bar.x2) + "," +
           std::to_string(bar.y2);
}

TEST_F(Quiz, EchoAndFeedbackShowDuringThePauseAndAreGoneBeforeTheNextKey) {
    Start("vga");
    // Wide letters that are wrong in every question.
    std::string wrong = "WMmw@";
    WaitCheck check{lh, dw, 0, 0, 0};
    for (char c : wrong) check.wideEcho = std::max(check.wideEcho, TextWidth(std::string(1, c)));
    ASSERT_GT(check.wideEcho, dw);
    for (int n = 0; n < 5; ++n) headless::PushKeys(wrong.substr(n, 1) + Upper(n));
    check.quizKeys = 10;
    headless::PushKeys("\r");
    headless::SetKeyWaitHook(CheckWhileWaiting, &check);
    ASSERT_EQ(Run(), 0);
    headless::SetKeyWaitHook(nullptr, nullptr);

    // In each question: the echo at the cell, then the feedback, then the
    // two-second pause, and only then the bars that clear both.
    const auto questions = Questions();
    ASSERT_EQ(questions.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("question " + std::to_string(n + 1));
        const std::vector<TraceEvent>& q = questions[n];
        std::vector<std::string> steps;
        bool seenKey = false;
        for (const TraceEvent& e : q) {
            if (e.kind == TraceEvent::Key) seenKey = true;
            if (!seenKey) continue;
            if (e.kind == TraceEvent::Key) steps.push_back("key");
            if (e.kind == TraceEvent::Text && e.x == gSource.layout.Cell.x && e.y == gSource.layout.Cell.y)
                steps.push_back("echo " + e.text);
            if (e.kind == TraceEvent::Text && e.x == 5) steps.push_back(e.text);
            if (e.kind == TraceEvent::Pause && e.hundredths == 200) steps.push_back("pause");
            if (e.kind == TraceEvent::Bar && e.fillColor == 0) steps.push_back(Clearing(e));
        }
        const std::vector<std::string> expected = {
            "key", "echo " + wrong.substr(n, 1), "Sorry...try again", "pause", "clear cell", "clear feedback",
            "key", "echo " + Upper(n),           "Great Job!!!",      "pause", "clear question"};
        EXPECT_EQ(steps, expected);
    }
}

void CheckClearedBelowHeader(int question) {
    if (question == 0) return;
    const device::Framebuffer* fb = headless::Screen();
    ASSERT_NE(fb, nullptr);
    const int lh = LineHeight;
    int header = 0, below = 0;
    for (int y = 0; y < fb->height; ++y)
        for (int x = 0; x < fb->width; ++x)
            (y < 2 * lh ? header : below) += fb->pixels[static_cast<std::size_t>(y) * fb->width + x] != 0;
    EXPECT_GT(header, 0) << "before question " << question + 1;
    EXPECT_EQ(below, 0) << "before question " << question + 1;
}

TEST_F(Quiz, TheQuestionAreaIsClearedAfterEachRightAnswerAndTheHeaderStays) {
    Start("ega");
    gSource.onGenerate = CheckClearedBelowHeader;
    for (int n = 0; n < 5; ++n) headless::PushKeys(Upper(n));
    headless::PushKeys("\r");
    ASSERT_EQ(Run(), 0);
    EXPECT_EQ(gSource.asked, 5);

    const TraceEvent header = TextEvent("Choose the correct answer.");
    EXPECT_EQ(header.x, 5);
    EXPECT_EQ(header.y, 5);
    EXPECT_EQ(header.font, TriplexFont);
    EXPECT_EQ(header.size, 4);
    for (const auto& q : Questions()) {
        const TraceEvent& clear = q.back();
        EXPECT_EQ(clear.x2, GetMaxX());
        EXPECT_EQ(clear.y2, GetMaxY());
    }
}

TEST_F(Quiz, TheAnswerRowStepsFromEachFractionByThreeLineHeights) {
    Start("vga", {{1, 7, 9}, {0, 8, 9}, {0, 5, 6}});
    for (int n = 0; n < 5; ++n) headless::PushKeys(Upper(n));
    headless::PushKeys("\r");
    ASSERT_EQ(Run(), 0);
    SetTextStyle(TriplexFont, HorizDir, 4);  // the score page left another font

    const auto questions = Questions();
    ASSERT_EQ(questions.size(), 5u);
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE("question " + std::to_string(n + 1));
        const Question expected = Expected(n);
        const int y = 5 + 7 * lh;  // the test's problem row puts the answer row here
        // The answer row's texts and bars, up to the first key.
        std::vector<TraceEvent> texts, bars;
        for (const TraceEvent& e : questions[n]) {
            if (e.kind == TraceEvent::Key) break;
            if (e.kind == TraceEvent::Text && e.y >= y) texts.push_back(e);
            if (e.kind == TraceEvent::Bar && e.fillColor != 0 && e.y1 >= y) bars.push_back(e);
        }
        ASSERT_EQ(bars.size(), 4u);
        int x = 20;
        std::size_t t = 0;
        for (int slot = 1; slot <= 4; ++slot) {
            const AnswerValue& v = expected.Choices[slot - 1];
            const std::string label = DigitText(9 + slot) + ":";
            ASSERT_LT(t, texts.size());
            EXPECT_EQ(texts[t].text, label);
            EXPECT_EQ(texts[t].x, x);
            EXPECT_EQ(texts[t].y, y + hl);
            ++t;
            x += TextWidth(label + " ");
            // The value's digits in drawing order, one character each.
            std::string digits;
            const int firstText = static_cast<int>(t);
            const int wantedDigits = (v.whole > 0) + (v.numerator > 9 ? 2 : 1) + (v.denominator > 9 ? 2 : 1);
            for (int i = 0; i < wantedDigits && t < texts.size(); ++i, ++t) {
                EXPECT_EQ(texts[t].text.size(), 1u);
                digits += texts[t].text;
            }
            EXPECT_EQ(digits, (v.whole > 0 ? std::to_string(v.whole) : "") + std::to_string(v.numerator) +
                                  std::to_string(v.denominator));
            EXPECT_EQ(texts[firstText].x, x);
            const int fraction = x + (v.whole > 0 ? dw : 0);
            EXPECT_EQ(bars[slot - 1].x1, fraction);
            EXPECT_EQ(bars[slot - 1].x2, fraction + (v.denominator > 9 ? 2 : 1) * dw);
            EXPECT_EQ(bars[slot - 1].y1, y + lh);
            x = fraction + 3 * lh;
        }
        EXPECT_EQ(t, texts.size());
    }
}

struct ColourCase {
    const char* adapter;
    int quizColor, scoreColor;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.adapter << ": quiz " << c.quizColor << ", score page " << c.scoreColor;
}

class QuizColours : public Quiz, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(QuizColours, QuizInTheTextColourAndScorePageOneBelow) {
    Start(GetParam().adapter, {{0, 8, 9}});
    for (int n = 0; n < 5; ++n) headless::PushKeys(Upper(n));
    headless::PushKeys("\r");
    ASSERT_EQ(Run(), 0);

    bool scorePage = false;
    int quizTexts = 0, scoreTexts = 0;
    for (const TraceEvent& e : Events(TraceEvent::Text)) {
        scorePage = scorePage || e.text == "Your score was";
        EXPECT_EQ(e.color, scorePage ? GetParam().scoreColor : GetParam().quizColor) << e.text;
        (scorePage ? scoreTexts : quizTexts) += 1;
    }
    EXPECT_GT(quizTexts, 50);
    EXPECT_EQ(scoreTexts, 6);
    for (const TraceEvent& e : Events(TraceEvent::Bar))
        EXPECT_TRUE(e.fillColor == 0 || e.fillColor == GetParam().quizColor);
}

INSTANTIATE_TEST_SUITE_P(TwoFourSixteen, QuizColours,
                         ::testing::Values(ColourCase{"cga", 1, 1}, ColourCase{"cga4", 3, 2},
                                           ColourCase{"vga", 13, 12}),
                         [](const auto& info) { return std::string(info.param.adapter); });

TEST_F(Quiz, ScoresOnlyARightFirstKeyAndRatesEveryScore) {
    const char* ratings[] = {"Better Try Again.", "Better Try Again.", "Better Try Again.",
                             "Pretty Good!",      "Pretty Good!",      "Excellent!!!"};
    for (int score = 0; score <= 5; ++score) {
        SCOPED_TRACE("score " + std::to_string(score));
        Start(score % 2 ? "cga" : "vga");
        // The first `score` questions are answered right at once, the others
        // after one wrong letter.
        for (int n = 0; n < 5; ++n) headless::PushKeys((n < score ? "" : OtherLetter(n)) + Upper(n));
        headless::PushKeys("\r");
        ASSERT_EQ(Run(), 0);
        EXPECT_EQ(Events(TraceEvent::CloseGraph).size(), 1u);

        const std::vector<TraceEvent> page = ScorePage();
        ASSERT_EQ(page.size(), 6u);
        const TraceEvent* your = &page[0];
        const int maxX = GetMaxX(), maxY = GetMaxY();
        const int x = maxX / 2, y = maxY / 3, half = your->textW / 2, step = 2 * your->textH;
        struct Expect {
            std::string text;
            int x, y;
        };
        const Expect expected[] = {{"Your score was", x, y},
                                   {"out of", x, y + step},
                                   {std::to_string(score), x - half, y + step},
                                   {"5", x + half, y + step},
                                   {ratings[score], x, y + 2 * step}};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(page[i].text, expected[i].text);
            EXPECT_EQ(page[i].x, expected[i].x) << expected[i].text;
            EXPECT_EQ(page[i].y, expected[i].y) << expected[i].text;
            EXPECT_EQ(page[i].font, TriplexFont);
            EXPECT_EQ(page[i].size, 4);
            EXPECT_EQ(page[i].justH, CenterText);
            EXPECT_EQ(page[i].justV, CenterText);
        }
        EXPECT_EQ(page[5].text, "Press <Enter> to exit:");
        EXPECT_EQ(page[5].x, 5);
        EXPECT_EQ(page[5].y, maxY - 5);
        EXPECT_EQ(page[5].font, SmallFont);
        EXPECT_EQ(page[5].justH, LeftText);
        EXPECT_EQ(page[5].justV, BottomText);

        // The whole screen was cleared at once just before the score page.
        const auto& record = headless::Record();
        std::vector<TraceEvent> bars;
        for (const headless::Recorded& r : record) {
            if (r.event.kind == TraceEvent::Text && r.event.text == "Your score was") break;
            if (r.event.kind == TraceEvent::Bar) bars.push_back(r.event);
        }
        ASSERT_FALSE(bars.empty());
        EXPECT_EQ(bars.back().x1, 0);
        EXPECT_EQ(bars.back().y1, 0);
        EXPECT_EQ(bars.back().x2, maxX);
        EXPECT_EQ(bars.back().y2, maxY);
        EXPECT_EQ(bars.back().fillColor, 0);
    }
}

// The first number the question source draws, before it reseeds.
uint32_t gFirstDraw = 0;
void NoteFirstDraw(int question) {
    if (question == 0) gFirstDraw = static_cast<uint32_t>(Random(1 << 30));
}

TEST_F(Quiz, ReseedsFromTheClockAtTheStart) {
    for (int hundredths : {0, 37}) {
        SCOPED_TRACE(hundredths);
        Start("vga");
        gSource.onGenerate = NoteFirstDraw;
        headless::SetClock(10, 20, 30, hundredths);
        const uint32_t start = headless::Now();
        RandSeed(7);  // a generator left in a known state: the quiz must not keep it
        for (int n = 0; n < 5; ++n) headless::PushKeys(Upper(n));
        headless::PushKeys("\r");
        ASSERT_EQ(Run(), 0);
        // Seeded from the time of day at which the quiz began.
        RandSeed(start);
        EXPECT_EQ(gFirstDraw, static_cast<uint32_t>(Random(1 << 30)));
    }
}

// Types keys "while the quiz is busy": at the first key read, a wrong key and
// the right letter arrive during the buzz that follows; at the third read
// (the right letter of question 1), a wrong key and the rest of the script
// arrive during the praise pause.
struct TypeAhead {
    std::string duringBuzz, duringPraise;
    int reads = 0;
};

void TypeAheadHook(void* ctx) {
    auto* t = static_cast<TypeAhead*>(ctx);
    ++t->reads;
    if (t->reads == 1) headless::ScheduleKeys(headless::Now() + 30, t->duringBuzz);
    if (t->reads == 3) headless::ScheduleKeys(headless::Now() + 100, t->duringPraise);
}

TEST_F(Quiz, KeysTypedDuringAPauseOrAToneAreReadInOrderEachAsATry) {
    Start("vga");
    TypeAhead typed;
    typed.duringBuzz = "y" + Upper(0);
    typed.duringPraise = "z" + Upper(1) + Upper(2) + Upper(3) + Upper(4) + "\r";
    headless::PushKeys("x");
    headless::SetKeyWaitHook(TypeAheadHook, &typed);
    ASSERT_EQ(Run(), 0);
    headless::SetKeyWaitHook(nullptr, nullptr);

    EXPECT_EQ(KeysRead(), "xy" + Upper(0) + typed.duringPraise);
    const auto questions = Questions();
    ASSERT_EQ(questions.size(), 5u);
    EXPECT_EQ(CountText(questions[0], "Sorry...try again"), 2);
    EXPECT_EQ(CountText(questions[1], "Sorry...try again"), 1);
    for (int n = 2; n < 5; ++n) EXPECT_EQ(CountText(questions[n], "Sorry...try again"), 0);
    const std::vector<TraceEvent> score = ScorePage();
    ASSERT_EQ(score.size(), 6u);
    EXPECT_EQ(score[2].text, "3");  // questions 3 to 5 were right at once
    EXPECT_EQ(score[4].text, "Pretty Good!");
}

// A pupil leaning on the keyboard: 200 digits typed in a burst during the
// first buzz, and the right letter straight after them. The buffer keeps the
// first 16 codes and drops the rest, the letter among them; the quiz answers
// those 16 tries and then waits for a key again, well within 45 seconds, and
// the right letter typed then is taken (scoring nothing: it was no first try).
struct Burst {
    int reads = 0;
    uint32_t burstAt = 0, answerableAt = 0;
    std::string right, rest;
};

void BurstHook(void* ctx) {
    auto* b = static_cast<Burst*>(ctx);
    ++b->reads;
    if (b->reads == 1) {
        b->burstAt = headless::Now() + 10;
        std::string digits;
        for (int i = 0; i < 200; ++i) digits += static_cast<char>('0' + i % 10);
        headless::ScheduleKeys(b->burstAt, digits);
        headless::ScheduleKeys(b->burstAt + 30, b->right);
    }
    if (b->reads == 1 + 1 + device::KeyBuffer::Capacity) {  // "x", then every buffered digit
        b->answerableAt = headless::Now();
        EXPECT_FALSE(device::KeyPressed());
        headless::PushKeys(b->right + b->rest);
    }
}

TEST_F(Quiz, ABurstOfKeysCostsAtMostABufferOfTries) {
    Start("vga");
    Burst burst;
    burst.right = Upper(0);
    burst.rest = Upper(1) + Upper(2) + Upper(3) + Upper(4) + "\r";
    headless::PushKeys("x");
    headless::SetKeyWaitHook(BurstHook, &burst);
    ASSERT_EQ(Run(), 0);
    headless::SetKeyWaitHook(nullptr, nullptr);

    EXPECT_EQ(KeysRead(), "x0123456789012345" + burst.right + burst.rest);
    EXPECT_LE(burst.answerableAt - burst.burstAt, 4500u);
    const auto questions = Questions();
    ASSERT_EQ(questions.size(), 5u);
    EXPECT_EQ(CountText(questions[0], "Sorry...try again"), 17);
    EXPECT_EQ(CountText(questions[0], "Great Job!!!"), 1);
    const std::vector<TraceEvent> score = ScorePage();
    ASSERT_EQ(score.size(), 6u);
    EXPECT_EQ(score[2].text, "4");
}

// ---- a source's own choices ----

// A source that gives its own four choices: each question shows them as
// given, takes the letter of its slot as the answer and reports that
// choice's value as the right one, whatever GenerateQuestion said.
struct OwnChoices {
    int slot = 3;
    AnswerValue choices[4] = {{0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 3, 4}};
} gOwn;

void GiveOwnChoices(Question& q) {
    q.CorrectSlot = gOwn.slot;
    for (int i = 0; i < 4; ++i) q.Choices[i] = gOwn.choices[i];
}

const QuestionSource kOwnSource{TestGenerate, TestDrawProblem, GiveOwnChoices};

TEST_F(Quiz, ASourcesOwnChoicesAreShownAndItsSlotIsTheAnswer) {
    Start("vga");
    gOwn = OwnChoices{};
    headless::PushKeys("ACCCCC\r");
    ASSERT_EQ(ExitCodeOf([] { RunQuiz(kOwnSource); }), 0);
    const std::vector<device::AnswerRecord>& answers = headless::ReportedAnswers();
    ASSERT_EQ(answers.size(), 5u);
    for (const device::AnswerRecord& a : answers) {
        EXPECT_EQ(a.rightLetter, "C");
        EXPECT_EQ(a.rightAnswer, "2/3");
    }
    EXPECT_FALSE(answers[0].firstRight);
    EXPECT_EQ(answers[0].tries, 2);
    // The first question's choices: each value's numerator over its
    // denominator, from A to D along the answer row.
    const std::vector<std::vector<TraceEvent>> questions = Questions();
    ASSERT_FALSE(questions.empty());
    std::string shown;
    for (const TraceEvent& e : questions[0])
        if (e.kind == TraceEvent::Text && e.y >= gSource.layout.answerRowY - 1 && e.text.size() == 1 &&
            std::isdigit(static_cast<unsigned char>(e.text[0])))
            shown += e.text;
    EXPECT_EQ(shown, "13142334");
}

// Choices a pupil could not answer stop the lesson as a fault of its code.
TEST_F(Quiz, ASourcesOwnChoicesWithABadSlotOrTwoAlikeEndTheLesson) {
    const struct {
        const char* name;
        OwnChoices own;
    } faults[] = {
        {"slot 0", {0}},
        {"slot 5", {5}},
        {"two alike", {2, {{0, 1, 3}, {0, 2, 3}, {0, 2, 3}, {0, 3, 4}}}},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        ResetLessonkit();
        Start("vga");
        gOwn = fault.own;
        headless::PushKeys("ABCD");
        EXPECT_EQ(ExitCodeOf([] { RunQuiz(kOwnSource); }), 1);
        EXPECT_NE(headless::ConsoleOutput().find("question source"), std::string::npos) << headless::ConsoleOutput();
        EXPECT_TRUE(headless::ReportedAnswers().empty());
    }
}

}  // namespace
