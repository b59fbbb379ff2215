// spoken.cpp - the words of what a page shows, collected step by step for
// the device's screen-reader channel.
#include "runtime/spoken.h"

#include "console/screen_reader.h"
#include "runtime/language.h"

namespace {

std::string gStep;  // the words of the step being drawn

// The written text of the items drawn (StepWriting), and whether the next
// fraction stands under a main bar just written.
struct Writing {
    std::string text;
    bool underMainBar = false;
};
Writing gWriting;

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

const std::string& StepWords() { return gStep; }

void SayStep() {
    if (gStep.empty()) return;
    Announce(gStep);
    gStep.clear();
}

void ClearSaid() {
    gStep.clear();
    ClearWriting();
    Announce("");
}

void ResetSpoken() {
    gStep.clear();
    ClearWriting();
}

void Write(const std::string& text) {
    const std::string item = Trimmed(text);
    if (item.empty()) return;
    if (!gWriting.text.empty()) gWriting.text += ' ';
    gWriting.text += item;
}

const std::string& StepWriting() { return gWriting.text; }

void ClearWriting() { gWriting = Writing{}; }

void WriteAllOver() {
    gWriting.text = "(" + gWriting.text + ") /";
    gWriting.underMainBar = true;
}

void WriteFraction(const std::string& numerator, const std::string& denominator) {
    const std::string fraction = Trimmed(numerator) + "/" + Trimmed(denominator);
    Write(gWriting.underMainBar ? "(" + fraction + ")" : fraction);
    gWriting.underMainBar = false;
}

std::string TextWords(const std::string& text) {
    // A key's name between angle brackets ("<Enter>", "<Intro>", "<Entrée>")
    // is said as the name alone.
    std::string words;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (close != std::string::npos && close > i + 1 && text.find_first_of(" <", i + 1) > close) {
            words += text.substr(i + 1, close - i - 1);
            i = close;
            continue;
        }
        words += text[i];
    }
    return words;
}

std::string ItemWords(const std::string& item) {
    std::string text = Trimmed(item);
    // TRANSLATORS: the signs of a typeset row as a screen reader says them.
    if (text == "+") return Tr("plus");
    if (text == "-") return Tr("minus");
    if (text == "=") return Tr("equals");
    if (text == "X") return Tr("times");
    return text;
}

std::string FractionWords(const std::string& numerator, const std::string& denominator) {
    // TRANSLATORS: a fraction as a screen reader says it, "3 over 7".
    return Trimmed(numerator) + " " + Tr("over") + " " + Trimmed(denominator);
}

std::string MixedWords(const std::string& whole, const std::string& fraction) {
    return Trimmed(whole) + " " + AndWords(fraction);
}

std::string AndWords(const std::string& fraction) {
    // TRANSLATORS: joins a mixed number's whole part to its fraction, "2 and 1 over 3".
    return std::string(Tr("and")) + " " + fraction;
}

std::string BlankWords() {
    // TRANSLATORS: the short line on which an answer is expected, as a screen reader says it.
    return Tr("blank");
}

std::string AllOverWords() {
    // TRANSLATORS: a stacked fraction's main bar, "3 over 7 all over 3 over 5".
    return Tr("all over");
}
