// What a lesson program gives the runtime besides its lesson: its facts
// (runtime/program.h), here for the runtime's link check only.
#include "runtime/program.h"

const ProgramInfo ThisProgram = {"layer-check", "layer-check", "0", "", 0, 0};
