// web_pacing - the browser's wipe pace, run by bench/web_startup.sh in
// headless Chromium: a full picture wiped in styles 0 and 1, three times
// each, by the lessons' own WipeScreen on the web device. The benchmark
// times each step's picture as it reaches the canvas; the program ends
// (exit code 0) after the last wipe.
#include "console/terminal.h"
#include "graph/graph.h"
#include "runtime/pacing.h"

int main() {
    if (RegisterDriver(EgaVgaDriver) < 0) return 1;
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return 1;
    for (int round = 0; round < 3; ++round) {
        for (int style : {0, 1}) {
            SetFillStyle(SolidFill, 14);
            Bar(0, 0, GetMaxX(), GetMaxY());
            PresentFrame();
            Pause(20);
            WipeScreen(style);
            Pause(20);
        }
    }
    CloseGraph();
    Halt(0);
}
