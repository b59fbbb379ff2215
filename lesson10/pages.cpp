// pages.cpp - the five Level 10 pages: the topic, three key points, one
// example worked on a single growing row, three more examples (the last one
// turns a whole number into sixths and ends with a mixed number), and the
// instructions with a sample of the quiz. Each page is written step by step
// with pauses, so the pupil watches it being built, and ends with the Enter
// prompt and a wipe.
#include <string>

#include "graph/graph.h"
#include "lesson10/lesson10.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/page_parts.h"

namespace {

// Measures the page quantities in the page's font: LineHeight on `sample`,
// HalfLine, and DigitWidth on "3".
void MeasurePage(const std::string& sample) {
    MeasureLineHeight(sample);
    MeasureDigits("3");
}

// A form of one times a fraction, k/k X a/b, packed tighter than other items:
// k/k, the times sign "X", then a/b, and the row goes on two DigitWidths
// after a/b. The X is as wide as a digit and, set half a line down like
// every sign, level with the bars: one DigitWidth from k/k's left edge it
// would touch both bars, so it stands a little clear of each, with
// FormOfOneAir pixels on either side.
int FormOfOneAir() { return DigitWidth / 4 + 1; }

void FormOfOne(const std::string& k, const std::string& a, const std::string& b) {
    DrawFraction(k, k);
    ExprCursor.x += DigitWidth + FormOfOneAir();
    DrawInline("X");
    ExprCursor.x += TextWidth(TimesSign()) + FormOfOneAir();
    DrawFraction(a, b);
    ExprCursor.x += 2 * DigitWidth;
}

}  // namespace

void ShowLesson10Page1() {
    BeginPage(4);
    MeasureLineHeight("B");
    Prose("Introduction:");
    Prose("In this section, we will continue with\n"
          "adding and subtracting fractions.\n"
          "We will learn how to add or subtract\n"
          "fractions with different denominators.");
    ContinuePrompt(TextColor);
}

void ShowLesson10Page2() {
    BeginPage(4);
    MeasureLineHeight("B");
    Prose("Three key points we will use are:");
    Pause(300);

    Prose("1. You can only add or subtract\n"
          "fractions if they have the same,\n"
          "or a common, denominator.", 8);
    Pause(300);

    Prose("2. One times any number is just\n"
          "that number.", 8);
    Pause(300);

    Prose("3. Any number divided by itself\n"
          "is one.", 8);
    ContinuePrompt(TextColor);
}

void ShowLesson10Page3() {
    BeginPage(4);
    MeasurePage("B");
    Prose("Let's use these facts to solve:");

    // One row grows to the right while the prose below it explains each step.
    const int row = StartRow(5 + 2 * LineHeight);
    SetColor(FigureColor);
    DrawItems("1/2 + 1/4 =");
    Pause(300);

    SetColor(TextColor);
    TextCursor.y = row + 3 * LineHeight;
    Prose("The denominators are different so\n"
          "we can't add them directly.");
    Pause(200);
    Prose("But if I multiplied the first\n"
          "denominator by 2, they would\n"
          "both be 4, and we could add.");
    Pause(200);
    Prose("So we multiply the first fraction\n"
          "by two-halves,");
    Pause(200);

    SetColor(FigureColor);
    FormOfOne("2", "1", "2");
    DrawItems("+ 1/4 =");
    Pause(200);
    DrawItems("2/4 + 1/4 =");
    Pause(300);

    SetColor(TextColor);
    Prose("and then we add.");
    Pause(300);

    SetColor(FigureColor);
    DrawItems("3/4");
    ContinuePrompt(TextColor);
}

void ShowLesson10Page4() {
    BeginPage(3);
    MeasurePage("B");
    Prose("Here are more examples:");
    SetColor(FigureColor);

    int row = StartRow(5 + 2 * LineHeight);
    DrawItems("1/3 + 1/6 =");
    Pause(200);
    FormOfOne("2", "1", "3");
    DrawItems("+ 1/6 =");
    Pause(200);
    DrawItems("2/6 + 1/6 =");
    Pause(200);
    DrawItems("3/6 =");
    Pause(200);
    DrawItems("1/2");
    Pause(200);

    row = StartRow(row + 3 * LineHeight);
    DrawItems("5/6 - 1/2 =");
    Pause(200);
    DrawItems("5/6 -");
    FormOfOne("3", "1", "2");
    DrawItems("=");
    Pause(200);
    DrawItems("5/6 - 3/6 =");
    Pause(200);
    DrawItems("2/6 =");
    Pause(200);
    DrawItems("1/3");
    Pause(200);

    row = StartRow(row + 3 * LineHeight);
    DrawItems("2 1/2 - 5/6");
    const int equalsX = ExprCursor.x;  // the next two rows start under this "="
    DrawItems("=");
    Pause(200);
    DrawItems("6/6 + 6/6 +");
    FormOfOne("3", "1", "2");
    DrawItems("- 5/6");
    Pause(200);

    row = NextRowAtColumn(row, equalsX, "= 6/6 + 6/6 + 3/6 - 5/6");
    Pause(200);

    NextRowAtColumn(row, equalsX, "= 10/6");
    Pause(200);
    DrawItems("= 1 4/6");
    Pause(200);
    DrawItems("= 1 2/3");
    ContinuePrompt(TextColor);
}

void ShowLesson10Instructions() {
    BeginPage(3);
    MeasureLineHeight("Mul");
    Prose("The following problems will be multiple choice.\n"
          "You will be asked to add or subtract two numbers\n"
          "and four possible answers will be shown.");
    MeasureDigits("3");
    Pause(200);

    // The sample problem, five lines below the last prose line, laid out like
    // the quiz's problem row.
    SetColor(FigureColor);
    const int row = StartRow(5 + 7 * LineHeight);
    DrawItems("3 1/2 + 1/6 =");
    const int blankX = ExprCursor.x;
    AnswerBlank(blankX, row + LineHeight + HalfLine + 4);

    // The sample choices, laid out like the quiz's row of answers.
    const int choiceRow = row + 5 * LineHeight;
    SampleChoiceRow(choiceRow, {"3 1/3", "3 2/3", "2 5/6", "3 5/6"});
    Pause(400);

    // The prose goes on under the first two lines, above the sample; the key a
    // pupil would press stands on the blank, two pixels below where the quiz
    // echoes a key.
    InstructionsEnding({blankX, row + 2}, "B");
}
