// reset.h - the lesson runtime's state as at a program's start.
#pragma once

// Starts the runtime afresh: the page's quantities, the pagination and the
// typesetting's memory, the words of a step not yet said, and the pause
// gate. The language chosen (language.h) stays: it is the caller's choice.
void ResetRuntime();
