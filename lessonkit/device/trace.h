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
        Sound, NoSound, Pause, Key, Frame, Sleep, Words
    };
    Kind kind = Bar;
    // What each kind records; the fields of other kinds stay 0. Positions
    // are those on the screen (after SetOrigin).
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;     // Bar, Rectangle, Line: the corners or ends as given
    int x = 0, y = 0;                       // Text: the point given
    int left = 0, top = 0;                  // Text: the top left of the text's box
    int result = 0;                         // Register, InitGraph: the result code
    int width = 0, height = 0, colors = 0;  // InitGraph, on success: the screen's size and colours
    int hertz = 0;                          // Sound
    int hundredths = 0;                     // Pause
    int code = 0;                           // Key: the key's code
    int until = 0;                          // Sleep: the time of day asked for, in hundredths
                                            //   (recorded by the headless device)
    std::string text;                // Text: the string drawn; Register: "driver" or "font";
                                     //   Words: the words a screen reader is given for a
                                     //   drawing, where they are said
    bool insteadOfText = false;      // Words: said in place of the text drawn just before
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
