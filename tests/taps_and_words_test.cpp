// taps_and_words_test.cpp - every lesson of lessons.h taken by taps and
// read out: the words said for a screen reader on every page, quiz question
// and score page are what the screen shows, read back from the picture's
// pieces; a tap anywhere turns a page, a tap on a choice is that choice's
// letter, a tap elsewhere in the quiz is no try at all, and the score
// counts the first taps that were right. On every screen, the short ones
// too, where a page runs on over several screens and each says only what
// it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "graph/graph.h"
#include "lessons.h"
#include "page_reader.h"
#include "runtime/language.h"
#include "runtime/lesson.h"
#include "runtime/spoken.h"
#include "test_support.h"

namespace {

using namespace page_reader;

// The words said since the last clearing, one step after another.
std::string WordsSinceClear() {
    std::string words;
    for (const std::string& said : headless::Said()) {
        if (said.empty()) {
            words.clear();
        } else {
            words += (words.empty() ? "" : " ") + said;
        }
    }
    return words;
}

// At every key wait, what a screen reader has heard of the screen so far,
// and then the pupil's key from the Typist.
struct Listener {
    Typist typist;
    std::vector<std::string> heard;  // at each key wait
};

void ListenThenType(void* ctx) {
    Listener& l = *static_cast<Listener*>(ctx);
    l.heard.push_back(WordsSinceClear());
    TypeNextKey(&l.typist);
}

class EveryLessonProgram : public LessonProgramTest {};

bool StartsWith(const std::string& s, const std::string& start) { return s.rfind(start, 0) == 0; }

// The words heard at each wait under a footer are the texts of that screen,
// read back from what was drawn there; at each question's first wait they
// are the quiz header, the problem and the four choices; the score page says
// the score in reading order and reports it.
TEST_P(EveryLessonProgram, EveryScreenSaysWhatItShows) {
    Listener listener;
    headless::SetKeyWaitHook(ListenThenType, &listener);
    ExitCodeOf([&] { RunLesson(*lesson().record, ListedTallPages()); });
    headless::SetKeyWaitHook(nullptr, nullptr);

    std::vector<Page> pages = SplitPages(true);
    pages.pop_back();  // the quiz

    std::vector<std::string> atFooters, atQuestions;
    for (const std::string& heard : listener.heard) {
        if (heard.size() >= 25 && heard.compare(heard.size() - 24, 24, "Press Enter to continue:") == 0)
            atFooters.push_back(heard);
        else if (StartsWith(heard, QuizHeader) && heard.find("Sorry") == std::string::npos)
            atQuestions.push_back(heard);
    }
    ASSERT_EQ(atFooters.size(), pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(atFooters[p], ReadWords(pages[p])) << "page " << p + 1;
        EXPECT_EQ(UndescribedDrawings(pages[p]), std::vector<std::string>{}) << "page " << p + 1;
    }
    const std::vector<Page> questions = SplitQuestions();
    ASSERT_EQ(questions.size(), 5u);
    ASSERT_EQ(atQuestions.size(), questions.size());
    for (size_t q = 0; q < questions.size(); ++q)
        EXPECT_EQ(atQuestions[q], ReadWords(questions[q])) << "question " << q + 1;
    // The record of each answer holds the problem as it was said, between the
    // header and the choices, and as the problem row drew it, written out:
    // what was drawn after the header up to the answer blank.
    const std::vector<device::AnswerRecord>& answers = headless::ReportedAnswers();
    ASSERT_EQ(answers.size(), questions.size());
    for (size_t q = 0; q < questions.size(); ++q) {
        SCOPED_TRACE("question " + std::to_string(q + 1));
        EXPECT_FALSE(answers[q].problemWords.empty());
        EXPECT_TRUE(StartsWith(atQuestions[q], std::string(QuizHeader) + " " + answers[q].problemWords + " A: "))
            << atQuestions[q] << " / " << answers[q].problemWords;
        Page row;
        const std::vector<TraceEvent>& drawn = questions[q].drawn;
        for (size_t i = 1; i < drawn.size(); ++i) {
            row.drawn.push_back(drawn[i]);
            if (drawn[i].kind == TraceEvent::Line && drawn[i].y1 == drawn[i].y2) break;  // the blank
        }
        EXPECT_FALSE(answers[q].problem.empty());
        EXPECT_EQ(answers[q].problem, ReadWriting(row));
    }

    // The Typist tries A, B, C, D in turn: the score is the questions whose
    // right letter was A.
    const headless::Score score = headless::ReportedScore();
    ASSERT_TRUE(score.reported);
    EXPECT_EQ(score.total, 5);
    const std::string rating = score.score == 5 ? "Excellent!!!" : score.score > 2 ? "Pretty Good!" : "Better Try Again.";
    EXPECT_EQ(score.rating, rating);
    EXPECT_EQ(listener.heard.back(), "Your score was " + std::to_string(score.score) + " out of 5 " + rating +
                                         " Press Enter to exit:");
}

// A pupil without a keyboard. Under a footer it taps the middle of the
// screen. In the quiz it first taps where nothing is chosen (the header, the
// problem, between two choices), which must type nothing, then tries the
// slots A, B, C, D in turn, tapping the slot's label on one try and the last
// digit of its value on the next.
struct Tapper {
    int taps = 0;            // taps on choices
    int firstTapsRight = 0;  // questions whose first tap was right
    size_t greatJobs = 0;
    int slot = 0;            // the next slot to try in this question
    std::vector<std::string> faults;
};

void TapNext(void* ctx) {
    Tapper& t = *static_cast<Tapper*>(ctx);
    if (device::KeyPressed()) return;
    const std::vector<device::TapArea> areas = headless::TapAreas();
    const std::vector<TraceEvent> texts = Texts();
    size_t greatJobs = 0;
    for (const TraceEvent& e : texts) greatJobs += e.text == "Great Job!!!";
    if (greatJobs != t.greatJobs) {
        if (t.slot == 1) ++t.firstTapsRight;  // the question before ended at its first tap
        t.greatJobs = greatJobs;
        t.slot = 0;
    }

    if (texts.back().text.rfind("Press <Enter>", 0) == 0) {
        const bool wholeScreen = areas.size() == 1 && areas[0].key == 13 && areas[0].rect.left == 0 &&
                                 areas[0].rect.top == 0 && areas[0].rect.right == GetMaxX() &&
                                 areas[0].rect.bottom == GetMaxY();
        if (!wholeScreen) t.faults.push_back("under \"" + texts.back().text + "\" the screen is not one Enter");
        headless::Tap(GetMaxX() / 2, GetMaxY() / 3);
        return;
    }

    // The labels and value digits of this question's choices, as drawn.
    size_t from = texts.size();
    while (from > 0 && texts[from - 1].text != QuizHeader && texts[from - 1].text != "Great Job!!!") --from;
    std::vector<TraceEvent> labels;
    std::vector<std::vector<TraceEvent>> digits(5);
    for (size_t i = from; i < texts.size(); ++i) {
        const std::string& x = texts[i].text;
        if (x.size() == 2 && x[1] == ':' && x[0] >= 'A' && x[0] <= 'D') {
            labels.push_back(texts[i]);
        } else if (!labels.empty() && x.size() == 1 && x[0] >= '0' && x[0] <= '9') {
            digits[labels.size() - 1].push_back(texts[i]);
        }
    }
    if (labels.size() != 4 || areas.size() != 4) {
        t.faults.push_back("a quiz wait with " + std::to_string(labels.size()) + " labels and " +
                           std::to_string(areas.size()) + " tap areas");
        headless::PushKeys("A");
        return;
    }
    auto contains = [](const device::Rect& r, const Box& b) {
        return b.x1 >= r.left && b.y1 >= r.top && b.x2 <= r.right && b.y2 <= r.bottom;
    };
    for (int k = 0; k < 4; ++k) {
        if (areas[size_t(k)].key != "ABCD"[k]) t.faults.push_back("area " + std::to_string(k) + " types another key");
        if (!contains(areas[size_t(k)].rect, TextBox(labels[size_t(k)])))
            t.faults.push_back(labels[size_t(k)].text + " outside its area");
        for (const TraceEvent& d : digits[size_t(k)])
            if (!contains(areas[size_t(k)].rect, TextBox(d)))
                t.faults.push_back("a digit of " + labels[size_t(k)].text + " outside its area");
        for (int j = k + 1; j < 4; ++j) {
            const device::Rect& a = areas[size_t(k)].rect;
            const device::Rect& b = areas[size_t(j)].rect;
            if (Intersect({a.left, a.top, a.right, a.bottom}, {b.left, b.top, b.right, b.bottom}))
                t.faults.push_back("the areas of two choices overlap");
        }
    }

    // Taps on what is no choice type nothing.
    const Box between = TextBox(labels[1]);
    const Box header = TextBox(texts[from - 1].text == QuizHeader ? texts[from - 1] : TextEvent(QuizHeader));
    const Box last = TextBox(digits[0].back());
    const int gapX = (last.x2 + between.x1) / 2;  // between the value of A and the label of B
    for (const auto& [x, y] : {std::pair{(header.x1 + header.x2) / 2, (header.y1 + header.y2) / 2},
                               std::pair{gapX, (between.y1 + between.y2) / 2}, std::pair{GetMaxX() - 1, GetMaxY() - 1}})
        if (headless::Tap(x, y) || device::KeyPressed())
            t.faults.push_back("a tap at (" + std::to_string(x) + "," + std::to_string(y) + ") typed a key");

    const int k = t.slot % 4;
    const Box target = t.taps % 2 == 0 ? TextBox(labels[size_t(k)]) : TextBox(digits[size_t(k)].back());
    const int x = (target.x1 + target.x2) / 2, y = (target.y1 + target.y2) / 2;
    if (!headless::Tap(x, y)) t.faults.push_back("a tap on " + labels[size_t(k)].text + " typed nothing");
    // The same tap again a second later, while the lesson answers the first
    // (a two-second pause): nothing waits for it, so it types nothing.
    headless::ScheduleTap(headless::Now() + 100, x, y);
    ++t.slot;
    ++t.taps;
}

// The whole lesson by taps alone: every page turned by a tap, every
// question answered by taps on its choices, taps beside them no try; the
// score shown and reported is the questions whose first tap was right.
TEST_P(EveryLessonProgram, TakenByTapsAlone) {
    Tapper tapper;
    headless::SetKeyWaitHook(TapNext, &tapper);
    const int code = ExitCodeOf([&] { RunLesson(*lesson().record, ListedTallPages()); });
    headless::SetKeyWaitHook(nullptr, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(tapper.faults, std::vector<std::string>{});
    EXPECT_TRUE(headless::TapAreas().empty()) << "tap areas left after the last wait";

    const std::vector<TraceEvent> texts = Texts();
    int wrong = 0, right = 0;
    for (const TraceEvent& e : texts) {
        wrong += e.text == "Sorry...try again";
        right += e.text == "Great Job!!!";
    }
    EXPECT_EQ(right, 5);
    EXPECT_EQ(wrong + right, tapper.taps) << "every tap on a choice is one try, and no other tap is";
    const headless::Score score = headless::ReportedScore();
    EXPECT_EQ(score.score, tapper.firstTapsRight);
    const auto outOf = std::find_if(texts.begin(), texts.end(), [](const TraceEvent& e) { return e.text == "out of"; });
    ASSERT_NE(outOf, texts.end());
    EXPECT_EQ((outOf + 1)->text, std::to_string(tapper.firstTapsRight)) << "the score page's score";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, EveryLessonProgram, testing::ValuesIn(EveryLessonOnEveryScreen()),
                         LessonCaseName);

// The words of arithmetic are said in the lesson's language, and a key's
// name in angle brackets by its name, whatever the language calls it.
TEST(SpokenWords, InTheLanguageOfTheLesson) {
    const struct {
        const char* language;
        std::string mixed, sum, footer;
    } cases[] = {
        {"en", "2 and 1 over 3", "plus minus equals times blank all over", "Press Enter to exit:"},
        {"de", "2 und 1 durch 3", "plus minus gleich mal Lücke das Ganze durch", "Beenden mit Enter:"},
        {"es", "2 y 1 sobre 3", "más menos igual a por espacio en blanco todo ello sobre", "Pulsa Intro para salir:"},
        {"fr", "2 et 1 sur 3", "plus moins égale fois case vide le tout sur", "Appuie sur Entrée pour quitter\u00a0:"},
        {"it", "2 e 1 fratto 3", "più meno uguale a per quanto? tutto fratto", "Premi Invio per uscire:"},
        {"pt", "2 e 1 sobre 3", "mais menos igual a vezes quanto? tudo sobre", "Aperte Enter para sair:"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetLanguage(c.language));
        EXPECT_EQ(MixedWords("2", FractionWords("1", " 3")), c.mixed) << c.language;
        EXPECT_EQ(ItemWords(" +") + " " + ItemWords("-") + " " + ItemWords("=") + " " + ItemWords("X") + " " +
                      BlankWords() + " " + AllOverWords(),
                  c.sum)
            << c.language;
        EXPECT_EQ(TextWords(Tr("Press <Enter> to exit:")), c.footer) << c.language;
    }
    SetLanguage("en");
    EXPECT_EQ(TextWords("1 < 2 and <b> <"), "1 < 2 and b <") << "only a bracketed word is a key's name";
}

}  // namespace
