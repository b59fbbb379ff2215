// lesson10.h - the Level 10 lesson: adding and subtracting fractions with
// different denominators by multiplying one of them by a form of one. Its
// title line, its five pages (four introduction pages and the instructions
// page) and its quiz question source, which make up its Lesson
// record.
#pragma once

#include "runtime/lesson.h"
#include "runtime/quiz.h"

// The lesson as its program runs it: its title line, these pages and the
// question source below (lesson.cpp).
extern const Lesson Lesson10;

// The pages one by one, in the order the lesson shows them.
void ShowLesson10Page1();  // the topic
void ShowLesson10Page2();  // three key points
void ShowLesson10Page3();  // 1/2 + 1/4 on one growing row
void ShowLesson10Page4();  // three more examples, the last with a mixed number
void ShowLesson10Instructions();

// The quiz's question source: Level10GenerateQuestion and Level10DrawProblem.
extern const QuestionSource Lesson10Questions;

enum Level10Operation { Level10Add = 0, Level10Subtract = 1 };
enum Level10LargerSide { Level10SecondLarger = 0, Level10FirstLarger = 1 };

// One Level 10 problem: the mixed number whole firstNumerator/firstDenominator
// plus or minus the proper fraction secondNumerator/secondDenominator, one
// denominator k times the other.
struct Level10Problem {
    Level10Operation operation = Level10Add;
    Level10LargerSide largerSide = Level10SecondLarger;
    int factor = 2;             // k: larger denominator / smaller one, 2 or 3
    int firstNumerator = 1;     // 1 to firstDenominator - 1
    int firstDenominator = 2;   // 2, 3, 4, 6 or 9
    int secondNumerator = 1;    // 1 to secondDenominator - 1
    int secondDenominator = 4;  // 2, 3, 4, 6 or 9
    int whole = 1;              // 1 or 2
};

// The problem of the current question, drawn by Level10GenerateQuestion.
extern Level10Problem Level10CurrentProblem;

// The exact result of `problem` over the larger denominator, its whole part
// split off, then in lowest terms. A result that is a whole number comes back
// unreduced with its numerator equal to its denominator; such a problem is
// never asked.
AnswerValue Level10Answer(const Level10Problem& problem);

// Draws a problem at random until its result is not a whole number, keeps it
// in Level10CurrentProblem and gives its answer in lowest terms.
AnswerValue Level10GenerateQuestion();

// Typesets Level10CurrentProblem on the quiz page on a row 2 LineHeights below
// `y`, ending with "=" and an answer blank; says where the key is echoed and
// where the row of choices goes.
ProblemLayout Level10DrawProblem(int y);
