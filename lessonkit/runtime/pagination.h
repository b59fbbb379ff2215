// pagination.h - which rows of a page go on which screen. ShowPage (page.h)
// runs a page's procedure once to measure it and once per screen; the
// typesetting (typeset.cpp) tells the pagination here what each prose line,
// item and drawing covers, and draws it only where the pagination says. For
// the runtime's own files: lessons use page.h.
#pragma once

// Opens a unit covering rows top to bottom (ink from inkTop to inkBottom):
// what is drawn until EndUnit belongs to it and shows only on its screen.
// `prose`: a prose line at `top` (else an item or drawing whose row starts
// there). A unit inside another belongs to the outer one.
void BeginUnit(int top, int bottom, int inkTop, int inkBottom, bool prose);
void EndUnit();

// After a prose line at `y`: a line that does not end its sentence runs on
// into the prose line right below it, or the row of items or drawing under it.
void EndProseLine(int y, bool endsSentence);

// Whether what is drawn now shows (and is said): not while the page is
// measured, nor for a unit of another screen.
bool DrawnHere();

// Whether the page is being measured: nothing is shown or awaited.
bool Measuring();

// A page begins (BeginPage, once the footer's band is known): drawing goes
// to the rows above the band, moved up for the screen drawn, and no sentence
// runs on from before.
void PaginationBeginsPage();

// The page's footer is reached: no unit stays open. Gives back whether the
// screen drawn is the page's last (always, for a page not shown by ShowPage).
bool PaginationEndsScreen();

// The pagination as at the program's start: no page shown.
void ResetPagination();
