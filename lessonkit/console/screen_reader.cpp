// screen_reader.cpp - words and the score handed to the device.
#include "console/screen_reader.h"

void Announce(const std::string& words) { device::SayText(words); }

void AnnounceLanguage(const std::string& code) { device::SetWordsLanguage(code); }

void AnnounceScore(int score, int total, const std::string& rating) { device::ReportScore(score, total, rating); }

void AnnounceAnswer(const device::AnswerRecord& answer) { device::ReportAnswer(answer); }
