// screen_reader.cpp - words and the score handed to the device.
#include "console/screen_reader.h"

#include "device/trace.h"

// Words, their language, the score and answers go to the device unchanged, while words said for a
// drawing are packed into a trace event.
void Announce(const std::string& words) { device::SayText(words); }

void AnnounceLanguage(const std::string& code) { device::SetWordsLanguage(code); }

// This only records; a caller that wants the words spoken must also call Announce.
void TraceWords(const std::string& words, bool insteadOfText) {
    device::TraceEvent e;
    e.kind = device::TraceEvent::Words;
    e.insteadOfText = insteadOfText;
    e.text = words;
    device::Trace(e);
}

void AnnounceScore(int score, int total, const std::string& rating) { device::ReportScore(score, total, rating); }

void AnnounceAnswer(const device::AnswerRecord& answer) { device::ReportAnswer(answer); }
