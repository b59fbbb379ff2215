// lesson9.h - the Level 9 lesson: a whole number times a fraction,
// multiplying fractions, and dividing by a fraction by flipping it and
// multiplying. Its title line, its six pages (five introduction pages and the
// instructions page), the stacked complex fraction they and the quiz draw, and
// its quiz question source, which make up its Lesson record.
#pragma once

#include "runtime/lesson.h"
#include "runtime/quiz.h"

// The lesson as its program runs it: its title line, these pages and the
// question source below (lesson.cpp).
extern const Lesson Lesson9;

// The pages one by one, in the order the lesson shows them.
void ShowLesson9Page1();  // what the lesson covers
void ShowLesson9Page2();  // 2 X 1/3 = 2/1 X 1/3 = 2/3
void ShowLesson9Page3();  // three whole numbers times a fraction
void ShowLesson9Page4();  // a fraction divided by itself; flip and multiply
void ShowLesson9Page5();  // three divisions worked out
void ShowLesson9Instructions();

// The quiz's question source: Level9GenerateQuestion and Level9DrawProblem.
extern const QuestionSource Lesson9Questions;

// A fraction of one-digit parts.
struct Level9Fraction {
    int numerator = 1;
    int denominator = 2;
};

// One Level 9 problem: Multiplier x Upper, divided by Lower, written as the
// product stacked over the divisor.
struct Level9Problem {
    int Multiplier = 1;           // w: 1 to 3
    Level9Fraction Upper{1, 2};   // a/b: b 2 to 4, a 1 to b - 1
    Level9Fraction Lower{2, 3};   // c/d: d 3 to 5, c 2 to d - 1
};

// The problem of the current question, drawn by Level9GenerateQuestion.
extern Level9Problem Level9CurrentProblem;

// w x a/b divided by c/d as a whole part and a proper fraction in lowest
// terms. A quotient that is a whole number comes back with numerator 0 (and
// that number as its whole part); such a problem is never asked.
AnswerValue Level9Answer(const Level9Problem& problem);

// Draws a problem at random until its quotient is not a whole number, keeps
// it in Level9CurrentProblem and gives its answer.
AnswerValue Level9GenerateQuestion();

// Typesets Level9CurrentProblem on the quiz page one LineHeight below `y`:
// the multiplier, "X", the complex fraction, "=" and the answer blank; says
// where the key is echoed and where the row of choices goes.
ProblemLayout Level9DrawProblem(int y);

// The stacked form at ExprCursor (x, y): `upper` with its numerator's top at
// y, a 4-pixel main bar from x = 12 to 8 pixels past the fractions, `lower`
// under it. Leaves ExprCursor on the middle row, (x + 2 DigitWidths + 8,
// y + LineHeight + 2), where what follows lines up its bars with the main bar.
void DrawComplexFraction(const Level9Fraction& upper, const Level9Fraction& lower);
