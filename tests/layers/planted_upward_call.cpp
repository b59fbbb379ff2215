// A function of the graphics library that draws the runtime's title page: a
// call from a floor up into one above it, which the build must refuse.
#include "graph/graph.h"
#include "runtime/startup.h"

void DrawTitleFromGraph() { TitleScreen("Tessaly (Level 8)"); }
