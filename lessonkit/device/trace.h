// trace.h - the record of what a program drew, for tests and pictures: the
// graphics library and the console services report every drawing call,
// tone and pause here, with the drawing state it ran under. It is not part of
// the device contract (device.h): only a recorder that wants the events
// installs itself (the headless device does); without one they go nowhere.
#pragma once

#include <string>

namespace device {

// One drawing call, tone or pause, with the drawing state it ran under.
struct TraceEvent {
    enum Kind {
        Register, InitGraph, CloseGraph, Bar, Rectangle, Line, Text,
        Sound, NoSound, Pause, Key, Frame, Sleep
    };
    Kind kind = Bar;
    // Bar, Rectangle, Line: the corners or ends as given. Text: (a, b) the
    // point given, (c, d) the top left of the text's box. Register: a = the
    // result, text = "driver" or "font". InitGraph: a = the result code and,
    // on success, b, c, d = width, height, colours. Sound: hertz. Pause: hundredths. Key: the code.
    // Sleep: a = the time of day asked for (recorded by the headless device).
    // Positions are those on the screen (after SetOrigin).
    int a = 0, b = 0, c = 0, d = 0;
    std::string text;                // Text: the string drawn
    int color = 0;                   // SetColor
    int fillColor = 0;               // SetFillStyle colour
    int font = 0, size = 0;          // SetTextStyle
    int justH = 0, justV = 0;        // SetTextJustify
    int textW = 0, textH = 0;        // Text: TextWidth / TextHeight of `text`
};


// Reports an event to the recorder installed, if any.
void Trace(const TraceEvent& event);

// Installs the recorder that Trace hands every event to (null: none).
using TraceSink = void (*)(const TraceEvent& event);
void SetTraceSink(TraceSink sink);

}  // namespace device
