// quiz.h - the five-question multiple-choice quiz and its score page, the
// same for every level; a level supplies only its question source.
#pragma once

#include <string>

struct AnswerValue {
    int whole = 0;  // 0 is not shown
    int numerator = 0;
    int denominator = 1;
};

// Top-left corner of the box (DigitWidth by LineHeight) where the pressed key
// is shown.
struct AnswerCell {
    int x = 0, y = 0;
};

// Where DrawProblem put the problem's parts.
struct ProblemLayout {
    AnswerCell Cell;
    int answerRowY = 0;  // the y of the row of four choices
};

struct Question;

// A level's questions. GenerateQuestion draws a problem at random (keeping it
// in the level's own record) and gives its answer in lowest terms;
// DrawProblem(y) typesets that problem below y with an answer blank (for a
// row of items, DrawProblemRow of page_parts.h) and says
// where the key echo and the choices go. MakeChoices, where a level gives
// one, fills the question's four Choices and its CorrectSlot (1 to 4) for the
// problem just drawn, whose answer is in question.answer; the right choice
// becomes the question's answer. Without one the quiz makes them by the
// usual rules (the free function MakeChoices below), which suit a problem
// whose answer is a fraction worked out. A level whose problem is of another
// kind (which of four fractions a fifth is larger than) gives its own.
struct QuestionSource {
    AnswerValue (*GenerateQuestion)();
    ProblemLayout (*DrawProblem)(int y);
    void (*MakeChoices)(Question& question) = nullptr;
};

// One question of the quiz.
struct Question {
    AnswerValue answer;
    ProblemLayout layout;
    int CorrectSlot = 1;     // 1 = A .. 4 = D
    AnswerValue Choices[4];  // one per slot; Choices[CorrectSlot - 1] == answer
};

// "0123456789ABCDabcd": digits and the slot letters in both cases.
extern const char DigitTable[];

// The one-character text at `position` of DigitTable: digit n at n, the
// letter of slot k at 9 + k (upper case) and 13 + k (lower case).
std::string DigitText(int position);

// Picks CorrectSlot (Random(4) + 1) and fills Choices from `answer`: the
// answer itself in CorrectSlot, and a wrong value in each other slot, where r
// is a fresh Random(2) + 1: A adds r to the whole part, B adds r to the
// denominator, C adds the same r to numerator and denominator, D adds r to the
// whole part and then a second r' to the denominator. Random is drawn in that
// order: the slot first, then A, B, C, D.
void MakeChoices(Question& question);

// The choices of `question` by its source: its own where it gives them, else
// by the rules of MakeChoices. A source's own choices must put the slot in 1
// to 4 and four values that differ from one another (a pupil could not tell
// two alike apart); where they do not, the lesson stops with exit code 1 and
// a line that says so on the console, as a fault of the lesson's code.
void ChooseAnswers(const QuestionSource& source, Question& question);

// Runs the quiz page, five questions and the score page, then ends the
// lesson. Never returns.
[[noreturn]] void RunQuiz(const QuestionSource& source);

// Draws `value` with its numerator's top at y (a whole part first, half a
// line lower) and gives back the x at which its fraction starts.
int DrawAnswerValue(int x, int y, const AnswerValue& value);
