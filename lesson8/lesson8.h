// lesson8.h - the Level 8 lesson: adding and subtracting mixed numbers that
// share a denominator. Its title line, its five pages (four introduction
// pages and the instructions page) and its quiz question source, which make
// up its Lesson record.
#pragma once

#include "runtime/lesson.h"
#include "runtime/quiz.h"

// The lesson as its program runs it: its title line, these pages and the
// question source below (lesson.cpp).
extern const Lesson Lesson8;

// The pages one by one, in the order the lesson shows them.
void ShowLesson8Page1();  // the candy bar story and its squares
void ShowLesson8Page2();  // 1 1/3 - 2/3 by borrowing a whole
void ShowLesson8Page3();  // 2 1/3 - 1 2/3 by improper fractions
void ShowLesson8Page4();  // 1 3/4 + 2 3/4 by rearranging
void ShowLesson8Instructions();

// The quiz's question source: Level8GenerateQuestion and Level8DrawProblem.
extern const QuestionSource Lesson8Questions;

enum Level8Operation { Level8Subtract = 0, Level8Add = 1 };

// One Level 8 problem: two mixed numbers over one denominator, the first the
// larger one and with the smaller numerator.
struct Level8Problem {
    int denominator = 6;      // 6 to 9
    int firstWhole = 1;       // 1 or 2
    int firstNumerator = 1;   // 1 to secondNumerator - 1
    int secondWhole = 0;      // firstWhole - 1; 0 is not shown
    int secondNumerator = 2;  // 2 to denominator - 1
    Level8Operation operation = Level8Subtract;
};

// The problem of the current question, drawn by Level8GenerateQuestion.
extern Level8Problem Level8CurrentProblem;

// The exact result of `problem`: a whole part and a proper fraction in lowest
// terms. A result that is a whole number comes back with numerator 0; such a
// problem is never asked.
AnswerValue Level8Answer(const Level8Problem& problem);

// Draws a problem at random until its answer is not a whole number, keeps it
// in Level8CurrentProblem and gives its answer.
AnswerValue Level8GenerateQuestion();

// Typesets Level8CurrentProblem on the quiz page on a row 2 LineHeights below
// `y`, ending with "=" and an answer blank; says where the key is echoed and
// where the row of choices goes.
ProblemLayout Level8DrawProblem(int y);
