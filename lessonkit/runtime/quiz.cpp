// quiz.cpp - the five-question multiple-choice quiz and its score page: the
// choice of the correct slot, the three wrong choices, the answer row, the
// key loop with its feedback and tones, scoring, and the rating at the end.
// A level supplies how a problem is drawn at random and typeset, and may
// give its own four choices.
#include "runtime/quiz.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/random.h"
#include "console/screen_reader.h"
#include "console/taps.h"
#include "console/terminal.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/pacing.h"
#include "runtime/page.h"
#include "runtime/spoken.h"
#include "runtime/startup.h"

const char DigitTable[] = "0123456789ABCDabcd";

namespace {

constexpr int QuestionCount = 5;

// Position in DigitTable of the letter of `slot` (1 to 4).
int UpperLetter(int slot) { return 9 + slot; }
int LowerLetter(int slot) { return 13 + slot; }

// Random(2) + 1: the step by which a wrong choice differs.
int Step() { return Random(2) + 1; }

// A value as a choice shows it: "2 7/9", or "7/9" without a whole part.
std::string ValueText(const AnswerValue& value) {
    const std::string fraction = std::to_string(value.numerator) + "/" + std::to_string(value.denominator);
    return value.whole > 0 ? std::to_string(value.whole) + " " + fraction : fraction;
}

// A value in words: "2 and 7 over 9", or "7 over 9" without a whole part.
std::string ValueWords(const AnswerValue& value) {
    const std::string fraction = FractionWords(std::to_string(value.numerator), std::to_string(value.denominator));
    return value.whole > 0 ? MixedWords(std::to_string(value.whole), fraction) : fraction;
}

// The four choices in a row from x = 20: each label, then its value after
// the width of the label and one space; the next label follows three line
// heights after the start of the value's fraction. Gives back each slot's
// tap target: what was drawn for it, its label and its value, and half a
// line around them, typing the slot's letter.
std::vector<TapTarget> DrawChoices(const Question& question) {
    SetColor(TextColor);
    SetFillStyle(SolidFill, TextColor);
    const int y = question.layout.answerRowY;
    std::vector<TapTarget> targets;
    int x = 20;
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string label = DigitText(UpperLetter(slot)) + ":";
        const AnswerValue& value = question.Choices[slot - 1];
        const int labelX = x;
        OutTextXY(x, y + HalfLine, label);
        x += TextWidth(label + " ");
        const int fractionX = DrawAnswerValue(x, y, value);
        Say(label + " " + ValueWords(value));

        // The bar is the fraction's widest part, one or two digits wide; the
        // denominator stands under it.
        const int barRight = fractionX + (value.denominator > 9 ? 2 : 1) * DigitWidth;
        const int bottom = y + LineHeight + 2 + TextHeight("0") - 1;
        targets.push_back({labelX - HalfLine, y - HalfLine, std::max(barRight, labelX + TextWidth(label)) + HalfLine,
                           bottom + HalfLine, DigitTable[UpperLetter(slot)]});
        x = fractionX + 3 * LineHeight;
    }
    return targets;
}

// The lowest row the quiz and the score page draw on: five rows above the
// bottom of the screen, as under a footer.
int LowestRow() { return GetMaxY() - 5; }

// The rows a text's ink reaches below the y it is drawn at, in the current
// font and justification.
int InkDepth(const std::string& text) {
    int top = 0, bottom = 0;
    TextInkRows(0, text, top, bottom);
    return std::max(bottom, TextHeight(text) - 1);
}

// The feedback row: three line heights below the answer row. On a screen too
// short for that, the feedback is raised until its ink ends on the lowest
// row, and the answer row above it where the feedback's cleared rows (from 8
// above it) would reach the choices: they keep their order and stand whole.
int PlaceFeedback(ProblemLayout& layout) {
    const int depth = std::max(InkDepth(Tr("Sorry...try again")), InkDepth(Tr("Great Job!!!")));
    const int feedbackRow = std::min(layout.answerRowY + 3 * LineHeight, LowestRow() - depth);
    const int choicesDepth = LineHeight + 2 + TextHeight("0") - 1;
    layout.answerRowY = std::min(layout.answerRowY, feedbackRow - 8 - 1 - choicesDepth);
    return feedbackRow;
}

// Hundredths of a second from `from` to `to` on the clock of the day (which
// starts again at midnight).
uint32_t CentisBetween(uint32_t from, uint32_t to) {
    constexpr uint32_t day = 24u * 60 * 60 * 100;
    return (to + day - from) % day;
}

// Waits at an empty answer cell and feedback row for one key code after
// another until the letter of the correct slot arrives, echoing each and
// answering each wrong one. Notes the first key, the tries and their times
// in `record`. Returns 1 when the first code was right, else 0.
int RunKeyLoop(const Question& question, const std::vector<TapTarget>& choiceTargets, int feedbackRow,
               device::AnswerRecord& record) {
    const AnswerCell cell = question.layout.Cell;
    const char upper = DigitTable[UpperLetter(question.CorrectSlot)];
    const char lower = DigitTable[LowerLetter(question.CorrectSlot)];

    const uint32_t shown = StampCentis();
    int firstTry = 1;
    int echoWidth = DigitWidth;  // a letter wider than a digit is cleared whole
    bool scanCodeNext = false;    // after a 0 comes the scan code of the same key
    for (;;) {
        SetFillStyle(SolidFill, 0);
        Bar(cell.x, cell.y, cell.x + std::max(DigitWidth, echoWidth), cell.y + LineHeight);
        Bar(5, feedbackRow - 8, GetMaxX(), std::min(feedbackRow + LineHeight + 8, GetMaxY()));

        // The question's words go out before the wait; while it waits, a tap
        // on a choice types its letter, and a tap anywhere else nothing.
        SayStep();
        SetTapTargets(choiceTargets);
        const char key = ReadKey();
        SetTapTargets({});
        // A key without a character arrives as 0 and a scan code: each code is
        // a try of its own, and a scan code is never a letter, even when its
        // value is that of one (a function key's scan code can equal 'B').
        const bool isScanCode = scanCodeNext;
        scanCodeNext = !isScanCode && key == 0;
        const bool hasCharacter = !isScanCode && key != 0;
        if (record.tries++ == 0) {
            record.latencyCentis = CentisBetween(shown, StampCentis());
            const bool printable = hasCharacter && key > ' ' && key < 127;
            if (printable) record.firstKey = std::string(1, key >= 'a' && key <= 'd' ? char(key - 'a' + 'A') : key);
        }

        if (hasCharacter) {
            const std::string echo(1, key);
            OutTextXY(cell.x, cell.y, echo);
            echoWidth = TextWidth(echo);
            if (key > ' ' && key < 127) Say(echo);
        }
        if (hasCharacter && (key == upper || key == lower)) break;

        OutTextXY(5, feedbackRow, Tr("Sorry...try again"));
        Say(Tr("Sorry...try again"));
        SoundWrong();
        Pause(200);
        firstTry = 0;
    }

    record.elapsedCentis = CentisBetween(shown, StampCentis());
    record.firstRight = firstTry == 1;
    OutTextXY(5, feedbackRow, Tr("Great Job!!!"));
    Say(Tr("Great Job!!!"));
    SoundRight();
    Pause(200);
    return firstTry;
}

// The rating line of the score page.
const char* Rating(int score, int total) {
    if (score == total) return Tr("Excellent!!!");
    if (score > total / 2) return Tr("Pretty Good!");
    return Tr("Better Try Again.");
}

// The words of a score line between "{score}" and "{total}" ("out of"),
// the English ones where a translation has the numbers the other way round
// (which the page's layout cannot show).
std::string WordsBetweenNumbers(const std::string& line) {
    const std::size_t score = line.find("{score}"), total = line.find("{total}");
    if (score == std::string::npos || total == std::string::npos || total < score)
        return "out of";
    const std::size_t from = score + 7;
    const std::size_t first = line.find_first_not_of(' ', from);
    const std::size_t last = line.find_last_not_of(' ', total - 1);
    return first >= total || last < first ? std::string() : line.substr(first, last - first + 1);
}

// The score line with its numbers in place.
std::string WithNumbers(std::string line, int score, int total) {
    for (const auto& [name, value] : {std::pair<const char*, int>{"{score}", score}, {"{total}", total}})
        for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name))
            line.replace(at, std::strlen(name), DigitText(value));
    return line;
}

// The score page: the score out of the total (0 to 5, so each one digit of
// DigitTable), the rating, and the exit prompt; then the lesson ends.
[[noreturn]] void ShowScore(int score, int total) {
    SetFillStyle(SolidFill, 0);
    Bar(0, 0, GetMaxX(), GetMaxY());
    ClearSaid();

    const int x = GetMaxX() / 2;
    int y = GetMaxY() / 3;
    const int color = std::max(TextColor - 1, 1);
    SetTextStyle(SmallFont, HorizDir, 4);
    const int footerTop = FooterTop();
    SetTextStyle(TriplexFont, HorizDir, 4);
    SetTextJustify(CenterText, CenterText);
    SetColor(color);
    // On a screen too short for the three lines above the footer, they are
    // raised together until the rating ends above the footer's band.
    const int step = 2 * TextHeight("Your");
    int top = 0, bottom = 0;
    TextInkRows(y + 2 * step, Rating(score, total), top, bottom);
    y -= std::max(0, bottom - (footerTop - FooterClearance - 1));
    OutTextXY(x, y, Tr("Your score was"));
    Say(Tr("Your score was"));

    // The two numbers stand under the two ends of the line above, the words
    // the score line has between them in the middle.
    y += step;
    const int half = TextWidth(Tr("Your score was")) / 2;
    // TRANSLATORS: the score line, {score} questions of {total} answered right at the first try;
    // the score page draws the words between the two numbers between them, the numbers
    // under the ends of the line above.
    const std::string line = TrN("{score} out of {total}", "{score} out of {total}", score);
    OutTextXY(x, y, WordsBetweenNumbers(line).c_str());
    OutTextXY(x - half, y, DigitText(score));
    OutTextXY(x + half, y, DigitText(total));
    Say(WithNumbers(line, score, total));

    y += step;
    OutTextXY(x, y, Rating(score, total));
    Say(Rating(score, total));

    SetTextStyle(SmallFont, HorizDir, 4);
    SetTextJustify(LeftText, BottomText);
    OutTextXY(5, GetMaxY() - 5, Tr("Press <Enter> to exit:"));
    Say(TextWords(Tr("Press <Enter> to exit:")));
    AnnounceScore(score, total, Rating(score, total));
    WaitAtFooter();
    EndLesson();
}

}  // namespace

std::string DigitText(int position) { return std::string(1, DigitTable[position]); }

void MakeChoices(Question& question) {
    question.CorrectSlot = Random(4) + 1;
    const AnswerValue& right = question.answer;
    for (int slot = 1; slot <= 4; ++slot) {
        AnswerValue value = right;
        if (slot != question.CorrectSlot) {
            if (slot == 1) {
                value.whole += Step();
            } else if (slot == 2) {
                value.denominator += Step();
            } else if (slot == 3) {
                const int r = Step();
                value.numerator += r;
                value.denominator += r;
            } else {
                value.whole += Step();
                value.denominator += Step();
            }
        }
        question.Choices[slot - 1] = value;
    }
}

void ChooseAnswers(const QuestionSource& source, Question& question) {
    if (source.MakeChoices == nullptr) {
        MakeChoices(question);
        return;
    }
    source.MakeChoices(question);
    const auto same = [](const AnswerValue& a, const AnswerValue& b) {
        return a.whole == b.whole && a.numerator == b.numerator && a.denominator == b.denominator;
    };
    bool apart = true;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j) apart = apart && !same(question.Choices[i], question.Choices[j]);
    if (question.CorrectSlot < 1 || question.CorrectSlot > 4 || !apart) {
        WriteLine("Program aborted: the lesson's question source gave " +
                  std::string(apart ? "a correct slot out of 1 to 4" : "two choices alike"));
        Halt(1);
    }
    question.answer = question.Choices[question.CorrectSlot - 1];
}

int DrawAnswerValue(int x, int y, const AnswerValue& value) {
    // Shown values keep one digit in the whole part and at most two in the
    // fraction's parts; the digits are taken modulo 10 so that a value out
    // of that range can never read past the table.
    if (value.whole > 0) {
        OutTextXY(x, y + HalfLine, DigitText(value.whole % 10));
        x += WholePartWidth(DigitText(value.whole % 10));
    }
    if (value.numerator > 9) {
        OutTextXY(x, y, DigitText(value.numerator / 10 % 10));
        OutTextXY(x + DigitWidth, y, DigitText(value.numerator % 10));
    } else {
        OutTextXY(x, y, DigitText(value.numerator % 10));
    }
    const int below = y + LineHeight + 2;
    if (value.denominator > 9) {
        Bar(x, y + LineHeight, x + 2 * DigitWidth, y + LineHeight + 2);
        OutTextXY(x, below, DigitText(value.denominator / 10 % 10));
        OutTextXY(x + DigitWidth, below, DigitText(value.denominator % 10));
    } else {
        Bar(x, y + LineHeight, x + DigitWidth, y + LineHeight + 2);
        OutTextXY(x, below, DigitText(value.denominator % 10));
    }
    return x;
}

void RunQuiz(const QuestionSource& source) {
    BeginPage(4);
    // No footer here: the page is the whole screen.
    FooterBand = GetMaxY() + 1;
    SetClipRect(0, 0, GetMaxX(), GetMaxY());
    Randomize();
    OutTextXY(5, 5, Tr("Choose the correct answer."));
    MeasureLineHeight("L");
    MeasureDigits("0");

    int score = 0;
    TextCursor.y = 5 + 2 * LineHeight;
    for (int number = 1; number <= QuestionCount; ++number) {
        // Each question is a new page for a screen reader, under the header.
        ClearSaid();
        Say(Tr("Choose the correct answer."));
        const std::size_t headerWords = StepWords().size();
        Question question;
        question.answer = source.GenerateQuestion();
        ClearWriting();
        question.layout = source.DrawProblem(TextCursor.y);
        // The problem is what its drawing wrote, and its words those it said
        // after the header.
        device::AnswerRecord record;
        record.number = number;
        record.problem = StepWriting();
        record.problemWords = StepWords().substr(std::min(headerWords + 1, StepWords().size()));
        const int feedbackRow = PlaceFeedback(question.layout);
        ChooseAnswers(source, question);
        record.rightLetter = DigitText(UpperLetter(question.CorrectSlot));
        record.rightAnswer = ValueText(question.answer);
        record.rightAnswerWords = ValueWords(question.answer);
        const std::vector<TapTarget> choiceTargets = DrawChoices(question);
        const int firstTry = RunKeyLoop(question, choiceTargets, feedbackRow, record);
        AnnounceAnswer(record);

        // Clear everything below the header for the next problem.
        SetFillStyle(SolidFill, 0);
        Bar(5, 2 * LineHeight, GetMaxX(), GetMaxY());
        SetColor(TextColor);
        score += firstTry;
    }
    ShowScore(score, QuestionCount);
}
