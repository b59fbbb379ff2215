// typeset.h - what the runtime's own files share of the typesetting
// (typeset.cpp): the prose setting draws its lines with it, and a page's
// start clears what it remembers. Lessons use page.h.
#pragma once

#include <span>

#include "runtime/page.h"

// A prose line of pieces at TextCursor (`gapBefore` pixels lower), each in
// its colour, each after the previous one and one space; then TextCursor
// moves down one LineHeight (DrawEmphasisLine).
void DrawPieces(std::span<const EmphasisPiece> pieces, int gapBefore);

// Forgets what the typesetting remembers between items (a whole number just
// said, which a fraction beside it makes a mixed number): a page begins.
void ResetTypesetting();
