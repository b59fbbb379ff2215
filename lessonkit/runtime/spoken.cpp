// spoken.cpp - the words of what a page shows, collected step by step for
// the device's screen-reader channel.
#include "runtime/spoken.h"

#include "graph/console.h"

namespace {

std::string gStep;  // the words of the step being drawn

std::string Trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void Say(const std::string& words) {
    if (words.empty()) return;
    if (!gStep.empty()) gStep += ' ';
    gStep += words;
}

void SayStep() {
    if (gStep.empty()) return;
    Announce(gStep);
    gStep.clear();
}

void ClearSaid() {
    gStep.clear();
    Announce("");
}

std::string TextWords(const std::string& text) {
    std::string words = text;
    for (std::size_t at = words.find("<Enter>"); at != std::string::npos; at = words.find("<Enter>", at))
        words.replace(at, 7, "Enter");
    return words;
}

std::string ItemWords(const std::string& item) {
    std::string text = Trimmed(item);
    if (text == "+") return "plus";
    if (text == "-") return "minus";
    if (text == "=") return "equals";
    if (text == "X") return "times";
    return text;
}

std::string FractionWords(const std::string& numerator, const std::string& denominator) {
    return Trimmed(numerator) + " over " + Trimmed(denominator);
}
