// screen_reader.h - what a screen reader is given to say, and the record of
// the lesson's answers.
#pragma once

#include <string>

#include "device/device.h"

// Words that have just appeared on the screen, for a screen reader; ""
// clears what was said (a new page begins).
void Announce(const std::string& words);

// The language the words are in from now on (en, es, fr, de).
void AnnounceLanguage(const std::string& code);

// Reports to the trace (trace.h) that `words` were said for a drawing, or
// with `insteadOfText` in place of the words of the text drawn just before.
void TraceWords(const std::string& words, bool insteadOfText);

// The lesson's result, as its score page shows it.
void AnnounceScore(int score, int total, const std::string& rating);

// One quiz question as it was answered, for the record of the lesson.
void AnnounceAnswer(const device::AnswerRecord& answer);
