// spoken.h - the words a screen reader says for what a page shows: each text
// is said as it appears, the fractions and signs of typeset arithmetic in
// words ("2 and 1 over 3 minus 1 over 3 equals blank"), and what appears
// between two pauses as one step.
//
// The page model, the quiz and the score page add words with Say as they
// draw; the step's words go out (Announce) when the lesson pauses or waits
// for a key, and a new page or quiz question clears them (ClearSaid).
#pragma once

#include <string>

// Adds `words` to the words of the step being drawn.
void Say(const std::string& words);

// The words of the step being drawn, so far.
const std::string& StepWords();

// Sends the words of the step, if there are any, and starts a new step.
void SayStep();

// A new page begins: the words of the step being drawn and the writing are
// dropped and what was said is cleared.
void ClearSaid();

// The words of a step not yet said and the writing are dropped, without a
// word to the device (the runtime's state as at a program's start).
void ResetSpoken();

// The written text of the typeset items drawn since the page, the question
// or the last prose line began, as a reader sees them: "1 3/9 + 5/9 =", each
// item as drawn (the lesson's times sign, a fraction as numerator/denominator),
// one space between items; an answer blank writes nothing. The quiz's record
// keeps it as its problem.
void Write(const std::string& text);
const std::string& StepWriting();
void ClearWriting();

// The main bar of a stacked fraction, written: what is written so far stands
// over the fraction drawn next, each in parentheses: "(2 X 3/4) / (2/3)".
void WriteAllOver();

// The written form of a fraction: "3/7" (a part's leading space is dropped),
// in parentheses where it stands under a main bar just written.
void WriteFraction(const std::string& numerator, const std::string& denominator);

// A prose text in words: a key named in angle brackets is said by its name
// ("<Enter>" as "Enter").
std::string TextWords(const std::string& text);

// A sign or a lone item of typeset arithmetic in words: "+" plus, "-" minus,
// "=" equals, "X" times; anything else (a whole number, an answer letter) as
// it is, without the spaces around it. The words are those of the language
// in use, like every text of the lessons.
std::string ItemWords(const std::string& item);

// A fraction in words: "3 over 7" (a part's leading space is not said).
std::string FractionWords(const std::string& numerator, const std::string& denominator);

// The part of a mixed number that follows its whole number: "and 1 over 3".
std::string AndWords(const std::string& fraction);

// A mixed number in words: "2 and 1 over 3", from its whole number and its
// fraction's words.
std::string MixedWords(const std::string& whole, const std::string& fraction);

// The words of an answer blank ("blank") and of a stacked fraction's main
// bar ("all over").
std::string BlankWords();
std::string AllOverWords();
