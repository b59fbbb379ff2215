// graph.h - the graphics library the lessons draw with.
//
// A small palette-framebuffer library with device drivers and stroked fonts,
// in the shape the lesson pages are written against: register the drivers and
// fonts the program carries, InitGraph with detection, then draw bars, lines
// and stroked text in palette colours. Everything is drawn into one 8-bit
// framebuffer that the device (see device/device.h) shows.
//
// Drivers and fonts are data held in the program; nothing is read from disk.
#pragma once

#include <cstddef>
#include <string>

// ---- result codes ----
enum GraphCode {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
};

// ---- drivers, fonts and styles ----
enum { Detect = 0 };
enum FontNumber { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4 };
enum { HorizDir = 0 };
enum { LeftText = 0, CenterText = 1, RightText = 2 };
enum { BottomText = 0, TopText = 2 };  // CenterText (1) also serves vertically
enum { EmptyFill = 0, SolidFill = 1 };

// A driver or font image carried inside the program.
struct EmbeddedItem {
    const unsigned char* data;
    std::size_t size;
};

// The items every lesson program carries (generated at build time). They are
// not const so that a test can put a damaged image in an item's place.
extern EmbeddedItem CgaDriver, EgaVgaDriver, HercDriver, AttDriver, Pc3270Driver;
extern EmbeddedItem GothicFontData, SansSerifFontData, SmallFontData, TriplexFontData;

// Registers a driver image. Returns its driver number (>= 0), or a code below
// 0 (also left for GraphResult) when the image is not a valid driver.
int RegisterDriver(const EmbeddedItem& driver);

// Registers a stroked font image. Returns its font number (>= 0), or a code
// below 0 (also left for GraphResult) when the image is not a valid font.
int RegisterFont(const EmbeddedItem& font);

// Detects the display adapter and enters its best mode. `driver` must be
// Detect; `mode` receives the mode chosen; `path` is ignored (no files).
//
// Detection finds VGA 640x480 in 16 colours on a desktop. The environment
// variable LESSONKIT_ADAPTER makes it find another adapter instead:
//   cga 640x200x2, cga4 320x200x4, ega 640x350x16, vga 640x480x16,
//   herc 720x348x2, att 640x400x2, pc3270 720x350x2, none (no adapter).
void InitGraph(int& driver, int& mode, const std::string& path);

// The code of the last operation that failed, or grOk; reading it resets it.
int GraphResult();

// A readable message for a code.
std::string GraphErrorMsg(int code);

// Leaves graphics mode (back to the text console).
void CloseGraph();

// Forgets every registration, the mode, the text budget and the drawing
// state: the library as at the program's start (tests: one fresh for each).
void ResetGraph();

int GetMaxX();
int GetMaxY();
int GetMaxColor();

void SetColor(int color);
int GetColor();
void SetFillStyle(int pattern, int color);

// Filled rectangle without outline; both corners included, in either order.
void Bar(int x1, int y1, int x2, int y2);
// Outline of the rectangle with these corners, both included.
void Rectangle(int x1, int y1, int x2, int y2);
void MoveTo(int x, int y);
// Line from the current position to (x, y), both ends included.
void LineTo(int x, int y);
void Line(int x1, int y1, int x2, int y2);
void PutPixel(int x, int y, int color);

// Drawing is clipped to the rectangle (x1, y1)-(x2, y2) of the screen, both
// corners included: pixels outside it are not drawn. InitGraph starts with
// the whole screen. An empty rectangle (x2 < x1 or y2 < y1) makes every
// drawing call do nothing at all, not even report itself (device::Trace): a
// caller can then run its drawing code only to measure where things go.
void SetClipRect(int x1, int y1, int x2, int y2);
// Every position given to a drawing call is moved by (dx, dy) before it is
// drawn, and reported where it is drawn. InitGraph starts at (0, 0).
void SetOrigin(int dx, int dy);

int GetPixel(int x, int y);

// Stroked text. Size 4 is the font's normal size; 1 to 3 are smaller.
void SetTextStyle(int font, int direction, int size);

// The tallest pages the program shows: each is `lines` lines of text of
// `size` (TextHeight + 5 pixels each) and `pixels` more. Text is scaled so
// that they fit the screen where it can be (squeezed vertically within
// limits, never below a legible size). Takes effect at the next InitGraph.
struct TextBudget {
    int size;
    double lines;
    int pixels;
};
void SetTextBudget(const TextBudget* pages, int count);
void SetTextJustify(int horiz, int vert);
// Draws `text` in the TextWidth x TextHeight box placed at (x, y) by the
// justification in force. The box holds the capitals and digits, standing on
// its last row, and a margin above them; descenders hang below it.
void OutTextXY(int x, int y, const std::string& text);
int TextWidth(const std::string& text);
// The rows the ink of `text` covers when drawn at y (at any x) in the current
// font, size and justification: descenders reach below the text's box.
void TextInkRows(int y, const std::string& text, int& top, int& bottom);
// The height of the text box in the current font and size; it does not
// depend on the characters of `text`.
int TextHeight(const std::string& text);

// Shows the current picture as a frame of its own (for animations).
void PresentFrame();

// True while graphics mode is running.
bool GraphicsActive();
