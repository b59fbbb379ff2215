// prose.cpp - prose of whole sentences in the language in use: a line as
// written, or a translation set from its words and broken by measured width,
// with words between "*" emphasised. Each line is drawn by the typesetting
// (typeset.h).
#include <cstddef>
#include <string>
#include <vector>

#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/page.h"
#include "runtime/typeset.h"

namespace {

// A prose line's pieces drawn in their colours: one piece in the `plain`
// colour in force as a ProseLine, several as DrawEmphasisLine draws them.
void DrawProsePieces(const std::vector<EmphasisPiece>& pieces, int gapBefore, int plain) {
    if (pieces.size() == 1 && pieces[0].color == plain) ProseLine(pieces[0].text, gapBefore);
    else DrawPieces(pieces, gapBefore);
}

// The width of a line of pieces as DrawProsePieces places them.
int PiecesWidth(const std::vector<EmphasisPiece>& pieces) {
    int width = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i)
        width += TextWidth(i + 1 < pieces.size() ? pieces[i].text + " " : pieces[i].text);
    return width;
}

// A line as written: the runs between "*" alternate between TextColor and
// FigureColor; the spaces at a run's ends only separate it from the next.
std::vector<EmphasisPiece> WrittenLine(const std::string& line) {
    if (line.find('*') == std::string::npos) return {{line, TextColor}};
    std::vector<EmphasisPiece> pieces;
    bool emphasis = false;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find('*', start);
        if (end == std::string::npos) end = line.size();
        const std::size_t first = line.find_first_not_of(' ', start);
        if (first != std::string::npos && first < end) {
            const std::size_t last = line.find_last_not_of(' ', end - 1);
            pieces.push_back({line.substr(first, last - first + 1), emphasis ? FigureColor : TextColor});
        }
        emphasis = !emphasis;
        start = end + 1;
    }
    return pieces;
}

// Appends a word to a line's pieces: to the last piece when it has the same
// colour, as a piece of its own otherwise.
void AddWord(std::vector<EmphasisPiece>& pieces, const std::string& word, int color) {
    if (!pieces.empty() && pieces.back().color == color) pieces.back().text += " " + word;
    else pieces.push_back({word, color});
}

}  // namespace

std::vector<std::vector<EmphasisPiece>> ProseLines(const std::string& text, bool measured, int width) {
    std::vector<std::vector<EmphasisPiece>> lines;
    if (!measured) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            lines.push_back(WrittenLine(text.substr(start, end - start)));
            start = end + 1;
        }
        return lines;
    }
    // The words, each with its colour (that of its first character) and
    // whether a forced break ("\n") precedes it.
    struct Word { std::string text; int color; bool breakBefore; };
    std::vector<Word> words;
    bool emphasis = false, breakNext = false;
    std::string word;
    int wordColor = TextColor;
    const auto endWord = [&] {
        if (!word.empty()) words.push_back({word, wordColor, breakNext}), breakNext = false;
        word.clear();
    };
    for (const char c : text) {
        if (c == '*') {
            emphasis = !emphasis;
            if (word.empty()) wordColor = emphasis ? FigureColor : TextColor;
        } else if (c == ' ' || c == '\n') {
            endWord();
            if (c == '\n') breakNext = true;
            wordColor = emphasis ? FigureColor : TextColor;
        } else {
            if (word.empty()) wordColor = emphasis ? FigureColor : TextColor;
            word += c;
        }
    }
    endWord();
    // Broken where the next word would pass the margin: `first[k]` is the
    // first word of line k. A word holds its no-break spaces (U+00A0,
    // U+202F: only an ASCII space separates words), so no line ends there.
    const auto piecesOf = [&](std::size_t from, std::size_t to) {
        std::vector<EmphasisPiece> pieces;
        for (std::size_t i = from; i < to; ++i) AddWord(pieces, words[i].text, words[i].color);
        return pieces;
    };
    std::vector<std::size_t> first;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (first.empty() || words[i].breakBefore || PiecesWidth(piecesOf(first.back(), i + 1)) > width)
            first.push_back(i);
    }
    // A paragraph (up to a forced break or the end) does not end on a line of
    // one word when the word before it fits on that line too: it goes down,
    // as a typesetter balances the last lines. Words joined by a no-break
    // space ("dos tercios.") are more than one word.
    const auto joined = [](const std::string& word) {
        return word.find("\u00a0") != std::string::npos || word.find("\u202f") != std::string::npos;
    };
    for (std::size_t k = 1; k < first.size(); ++k) {
        const std::size_t end = k + 1 < first.size() ? first[k + 1] : words.size();
        const bool lastOfParagraph = end == words.size() || words[end].breakBefore;
        if (!lastOfParagraph || end - first[k] != 1 || words[first[k]].breakBefore || joined(words[first[k]].text))
            continue;
        if (first[k] - first[k - 1] < 2) continue;  // the line above would be left empty
        if (PiecesWidth(piecesOf(first[k] - 1, end)) <= width) --first[k];
    }
    for (std::size_t k = 0; k < first.size(); ++k)
        lines.push_back(piecesOf(first[k], k + 1 < first.size() ? first[k + 1] : words.size()));
    return lines;
}

void Prose(const char* text, int gapBefore) {
    const char* shown = Tr(text);
    const bool measured = shown != text;
    // Lines end 5 pixels from the right edge, as they start 5 from the left.
    const int width = GetMaxX() - 4 - TextCursor.x;
    // What is not emphasised keeps the colour in force (a page may set a
    // whole paragraph in FigureColor).
    const int plain = GetColor();
    for (std::vector<EmphasisPiece> line : ProseLines(shown, measured, width)) {
        for (EmphasisPiece& piece : line)
            if (piece.color == TextColor) piece.color = plain;
        DrawProsePieces(line, gapBefore, plain);
        gapBefore = 0;
    }
}

