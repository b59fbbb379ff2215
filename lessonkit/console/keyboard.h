// keyboard.h - the keyboard as the lessons read it, through the device's
// keyboard buffer.
#pragma once

// Waits for Enter. In graphics mode keys are read until Enter and their
// contents ignored; on the text console one line is read (the end of input
// also ends the wait, so a closed standard input never hangs).
void WaitForEnter();

// One key as a character, without echo. A key without a character (an arrow,
// a function key) arrives as two calls: 0, then its scan code.
char ReadKey();

// True when a key is waiting to be read.
bool KeyPressed();
