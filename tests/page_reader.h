// page_reader.h - reading a lesson's pages back from the headless device's
// record: boxes of what was drawn, a run split into its pages and quiz
// questions, typeset rows read back as text ("1 1/3 - 2/3 ="), a screen read
// out as a screen reader should hear it ("2 and 1 over 3 minus ..."), and the
// layout faults of a screen (something off the screen, or two things drawn
// over each other).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/page.h"

namespace page_reader {

using device::TraceEvent;

// In English; the pages show them in the language in use (Tr).
inline const char ContinueFooter[] = "Press <Enter> to continue:";
inline const char QuizHeader[] = "Choose the correct answer.";

// A pixel rectangle, both corners included.
struct Box {
    int x1, y1, x2, y2;
};

inline bool Intersect(const Box& a, const Box& b) {
    return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Whether the box lies on the screen of the graphics mode now running.
inline bool OnScreen(const Box& b) {
    return b.x1 >= 0 && b.y1 >= 0 && b.x2 <= GetMaxX() && b.y2 <= GetMaxY();
}

inline std::string Show(const Box& b) {
    return "(" + std::to_string(b.x1) + "," + std::to_string(b.y1) + ")-(" + std::to_string(b.x2) + "," +
           std::to_string(b.y2) + ")";
}

// The box a text occupies: TextWidth x TextHeight placed by its justification.
inline Box TextBox(const TraceEvent& e) {
    int left = e.x, top = e.y;
    if (e.justH == CenterText) left = e.x - e.textW / 2;
    if (e.justH == RightText) left = e.x - e.textW + 1;
    if (e.justV == CenterText) top = e.y - e.textH / 2;
    if (e.justV == BottomText) top = e.y - e.textH + 1;
    return {left, top, left + e.textW - 1, top + e.textH - 1};
}

// The box of a bar, rectangle or line.
inline Box ShapeBox(const TraceEvent& e) {
    return {std::min(e.x1, e.x2), std::min(e.y1, e.y2), std::max(e.x1, e.x2), std::max(e.y1, e.y2)};
}

// What one screen drew, and the pauses it made on the way.
struct Page {
    std::vector<TraceEvent> texts;
    std::vector<TraceEvent> shapes;  // bars, rectangles and lines
    std::vector<int> pauses;
    std::vector<TraceEvent> drawn;  // texts, shapes and drawings' words, in the order drawn
};

inline bool IsShape(const TraceEvent& e) {
    return e.kind == TraceEvent::Bar || e.kind == TraceEvent::Rectangle || e.kind == TraceEvent::Line;
}

// The pages of the record, each from its first text to its footer "Press
// <Enter> to continue:" (the wipe after the footer is left out). A run of a
// whole lesson gives its title page first; what follows the last footer (the
// quiz) forms a last page without a footer. A page that goes on on another
// screen (its footer's Enter followed at once by the clearing of the whole
// screen, not a wipe) is one page, its inner footers left out; with
// `eachScreen`, every screen is a page of its own.
inline std::vector<Page> SplitPages(bool eachScreen = false) {
    std::vector<Page> pages;
    bool open = false;
    bool afterFooter = false;  // the footer's Enter may lead to a continued screen
    Page* continued = nullptr;  // the page a continued screen adds to
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (afterFooter && e.kind != TraceEvent::Key) {
            const bool clearsAll = e.kind == TraceEvent::Bar && e.fillColor == 0 && e.x1 == 0 && e.y1 == 0 &&
                                   e.x2 == GetMaxX() && e.y2 == GetMaxY();
            afterFooter = false;
            if (clearsAll && !eachScreen) {
                continued = &pages.back();
                continued->texts.pop_back();  // its inner footer
                continued->drawn.pop_back();
                continue;
            }
        }
        if (e.kind == TraceEvent::Text) {
            if (!open && continued == nullptr) pages.emplace_back();
            open = true;
            continued = nullptr;
            pages.back().texts.push_back(e);
            pages.back().drawn.push_back(e);
            if (e.text == Tr(ContinueFooter)) open = false, afterFooter = true;
        } else if (!open && continued == nullptr) {
            continue;
        } else if (IsShape(e)) {
            pages.back().shapes.push_back(e);
            pages.back().drawn.push_back(e);
        } else if (e.kind == TraceEvent::Words) {
            pages.back().drawn.push_back(e);
        } else if (e.kind == TraceEvent::Pause) {
            pages.back().pauses.push_back(e.hundredths);
        }
    }
    return pages;
}

// Draws `page` alone on a cleared record, Enter typed for its footer.
inline void DrawAlone(void (*page)()) {
    headless::ClearRecord();
    headless::PushKeys("\r");
    page();
}

// ---- reading the picture as it is drawn ----

// Watches a run on the screen, as a record hook (headless::SetRecordHook(
// WatchInk, &watch)): right after each text, bar, rectangle or line is
// drawn (when the next event is recorded), its ink must be in the picture:
// a text in a colour other than black, with a glyph to show, has pixels of
// its colour in its box, a fraction's bar has a clear column on its left and
// its denominator clear rows under it (two on a screen of 348 lines or more),
// a
// bar fills its rows on the screen with its colour (a black one clears
// them), a line or rectangle has its colour at its ends. And when a footer
// ("Press <Enter> ...") waits, its band (from FooterClearance rows above its
// box to the bottom of the screen) holds nothing but the footer's own ink.
// Every fault is kept, with the text or shape and where it stands.
struct InkWatch {
    std::vector<std::string> faults;
    std::size_t checked = 0;  // events of the record looked at
    TraceEvent footer;        // the last footer drawn, its band checked at the next key
    bool footerShown = false;
    Box bar{0, 0, -1, -1};    // the last fraction bar drawn
};

inline void CheckDrawn(InkWatch& watch, const TraceEvent& e) {
    const device::Framebuffer* fb = headless::Screen();
    if (fb == nullptr) return;
    const int colors = fb->colors, w = fb->width, h = fb->height;
    const uint8_t* pixels = fb->pixels.data();
    auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? -1 : pixels[y * w + x]; };
    auto fault = [&](const std::string& what) {
        if (watch.faults.size() < 20) watch.faults.push_back(what);
    };
    if (e.kind == TraceEvent::Text) {
        const int ink = e.color % colors;
        // Blanks and control characters (a key echoed) have no glyph.
        const bool visible = std::any_of(e.text.begin(), e.text.end(), [](char c) { return c > ' ' && c < 127; });
        if (ink == 0 || !visible || e.textW <= 0) return;
        Box b = TextBox(e);
        b.y2 += e.textH / 2;  // descenders, and marks that stand low ("_")
        bool found = false;
        for (int y = std::max(b.y1, 0); y <= std::min(b.y2, h - 1) && !found; ++y) {
            const uint8_t* row = pixels + static_cast<std::size_t>(y) * w;
            found = std::find(row + std::max(b.x1, 0), row + std::min(b.x2, w - 1) + 1, ink) !=
                    row + std::min(b.x2, w - 1) + 1;
        }
        if (!found) fault("\"" + e.text + "\" at " + Show(TextBox(e)) + " has no ink in the picture");
        // A denominator (its box starts on the bar's last row, under the bar)
        // stands clear of the bar: two rows on a screen of 348 lines or
        // more, one on a shorter one.
        const Box box = TextBox(e);
        if (box.y1 == watch.bar.y2 && box.x1 >= watch.bar.x1 && box.x1 <= watch.bar.x2) {
            const int clear = h >= 348 ? 2 : 1;
            for (int y = watch.bar.y2 + 1; y <= watch.bar.y2 + clear; ++y)
                for (int x = std::max(box.x1, 0); x <= std::min(box.x2, w - 1); ++x)
                    if (at(x, y) > 0) {
                        fault("denominator \"" + e.text + "\" at " + Show(box) + " stands less than " +
                              std::to_string(clear) + " clear rows under its bar");
                        y = watch.bar.y2 + clear + 1;
                        break;
                    }
        }
        if (e.text == Tr("Press <Enter> to continue:") || e.text == Tr("Press <Enter> to exit:"))
            watch.footer = e, watch.footerShown = true;
    } else if (e.kind == TraceEvent::Bar) {
        const Box b = ShapeBox(e);
        const uint8_t ink = static_cast<uint8_t>(e.fillColor % colors);
        const int x1 = std::max(b.x1, 0), x2 = std::min(b.x2, w - 1);
        // Each row compared whole with a row of the bar's ink (memcmp: a
        // screen-wide clearing is checked quickly in the sanitizer build too).
        const std::vector<uint8_t> inkRow(static_cast<std::size_t>(std::max(x2 - x1 + 1, 0)), ink);
        for (int y = std::max(b.y1, 0); y <= std::min(b.y2, h - 1) && x1 <= x2; ++y) {
            const uint8_t* row = pixels + static_cast<std::size_t>(y) * w;
            if (std::memcmp(row + x1, inkRow.data(), inkRow.size()) != 0) {
                fault("bar " + Show(b) + " is not whole in the picture on row " + std::to_string(y));
                return;
            }
        }
        // A fraction's bar stands clear of whatever is left of it (a mixed
        // number's whole part): one column at least.
        if (ink != 0 && b.y2 - b.y1 <= 4) watch.bar = b;
        if (ink != 0 && b.y2 - b.y1 <= 4)
            for (int y = std::max(b.y1 - 2, 0); y <= std::min(b.y2 + 2, h - 1); ++y)
                if (at(b.x1 - 1, y) > 0) {
                    fault("bar " + Show(b) + " touches ink on its left at row " + std::to_string(y));
                    return;
                }
    } else if (e.kind == TraceEvent::Line || e.kind == TraceEvent::Rectangle) {
        const int ink = e.color % colors;
        if (at(e.x1, e.y1) != ink || at(e.x2, e.y2) != ink)
            fault("line or rectangle " + Show(ShapeBox(e)) + " has no ink at its ends");
    } else if (e.kind == TraceEvent::Key && watch.footerShown) {
        // The footer waited: its band holds its own ink alone.
        watch.footerShown = false;
        const Box f = TextBox(watch.footer);
        const int band = f.y1 - 2, footerInk = watch.footer.color % colors;
        for (int y = std::max(band, 0); y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int p = pixels[static_cast<std::size_t>(y) * w + x];
                if (p != 0 && !(p == footerInk && x >= f.x1 && x <= f.x2 + 1 && y >= f.y1)) {
                    fault("the band of \"" + watch.footer.text + "\" holds other ink at (" + std::to_string(x) + "," +
                          std::to_string(y) + ")");
                    return;
                }
            }
    }
}

inline void WatchInk(void* ctx) {
    InkWatch& watch = *static_cast<InkWatch*>(ctx);
    const std::vector<headless::Recorded>& record = headless::Record();
    if (record.size() < watch.checked) watch.checked = 0;  // the record was cleared
    // Every event but the newest has been carried out.
    for (; watch.checked + 1 < record.size(); ++watch.checked) CheckDrawn(watch, record[watch.checked].event);
    // A key is recorded once read: the screen stands as it waited.
    if (!record.empty() && record.back().event.kind == TraceEvent::Key) CheckDrawn(watch, record.back().event);
}

// The quiz's questions as the pupil first sees each one: from the quiz header,
// or from the clearing of everything below it, up to the first key read,
// until the score page clears the whole screen. Every screen holds the
// header, the problem and its choices; black bars (the clearing of the answer
// cell and the feedback row) are left out.
inline std::vector<Page> SplitQuestions() {
    std::vector<Page> questions;
    TraceEvent header;
    bool inQuiz = false, open = false;
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        if (e.kind == TraceEvent::Text && e.text == Tr(QuizHeader)) {
            header = e;
            inQuiz = open = true;
            questions.emplace_back().texts.push_back(header);
            questions.back().drawn.push_back(header);
            continue;
        }
        if (!inQuiz) continue;
        const bool black = e.kind == TraceEvent::Bar && e.fillColor == 0;
        const bool toBottomRight = black && e.x2 == GetMaxX() && e.y2 == GetMaxY();
        if (toBottomRight && e.x1 == 0 && e.y1 == 0) break;  // the score page begins
        // Everything below the header cleared: from two line heights down
        // (the feedback row's clearing may also reach the bottom right
        // corner on a short screen, but starts lower).
        if (toBottomRight && e.y1 == 2 * (header.textH + 5)) {
            open = true;
            questions.emplace_back().texts.push_back(header);
            questions.back().drawn.push_back(header);
        } else if (!open || black) {
            continue;
        } else if (e.kind == TraceEvent::Key) {
            open = false;
        } else if (e.kind == TraceEvent::Text) {
            questions.back().texts.push_back(e);
            questions.back().drawn.push_back(e);
        } else if (IsShape(e)) {
            questions.back().shapes.push_back(e);
            questions.back().drawn.push_back(e);
        }
    }
    // The last clearing leads to the score page, not to a question.
    if (!questions.empty() && questions.back().texts.size() == 1 && questions.back().shapes.empty())
        questions.pop_back();
    return questions;
}

// The first text of `page` that reads `text`; fails the test if there is none.
inline const TraceEvent* FindText(const Page& page, const std::string& text) {
    for (const TraceEvent& e : page.texts)
        if (e.text == text) return &e;
    ADD_FAILURE() << "no text \"" << text << "\"";
    return nullptr;
}

// Measured text sizes in Triplex of one size: the page quantities a page
// derives from them (LineHeight on `lineHeightSample`, HalfLine, DigitWidth
// of "3").
struct Metrics {
    int lineHeight, halfLine, digitWidth;
};

inline Metrics Measure(int size, const std::string& lineHeightSample = "W") {
    SetTextStyle(TriplexFont, HorizDir, size);
    return {TextHeight(lineHeightSample) + 5, TextHeight("W") / 2, TextWidth("3")};
}

inline int TriplexWidth(int size, const std::string& text) {
    SetTextStyle(TriplexFont, HorizDir, size);
    return TextWidth(text);
}

// Reads the typeset row whose numerators' tops lie at `top`, from x = `startX`
// up to `endX`, as text, e.g. "1 1/3 - 2/3 =" or "10/7 = 1 3/7", checking
// every item against the typesetting rules: signs and whole numbers half a
// line down; a numerator over a 3-pixel bar one LineHeight below it, one
// DigitWidth wide (two when a part has two characters), and its denominator
// under the bar; the first item at `startX`, a mixed number's fraction one
// DigitWidth after its whole part (or the whole part's measured width, where
// that is more), a fraction with a two-digit part three
// DigitWidths before the next item, and every other item two DigitWidths
// before the next. A misplaced or missing piece shows in the text read
// ("<gap>", "/?", "(no bar)"). The leading space of a one-digit part set
// against a two-digit one is not shown.
inline std::string ReadRow(const Page& page, int startX, int top, const Metrics& m, int endX = 1 << 30) {
    struct Item {
        int x;
        std::string text;
        bool fraction;
        int width;  // as measured when drawn
    };
    std::vector<Item> items;
    std::map<int, std::string> denominators;
    for (const TraceEvent& e : page.texts) {
        if (e.text.size() > 2 || e.x < startX || e.x >= endX) continue;
        if (e.y == top + m.halfLine) items.push_back({e.x, e.text, false, e.textW});
        if (e.y == top) items.push_back({e.x, e.text, true, e.textW});
        if (e.y == top + m.lineHeight + 2) denominators[e.x] = e.text;
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.x < b.x; });
    auto trimmed = [](const std::string& s) { return s.size() > 1 && s[0] == ' ' ? s.substr(1) : s; };

    std::string out;
    int expectedX = startX;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (!out.empty()) out += " ";
        if (item.x != expectedX) out += "<gap> ";
        int advance = 2 * m.digitWidth;
        if (item.fraction) {
            const bool found = denominators.count(item.x) > 0;
            const std::string denominator = found ? denominators[item.x] : "?";
            const bool wide = item.text.size() > 1 || denominator.size() > 1;
            const int w = (wide ? 2 : 1) * m.digitWidth;
            out += trimmed(item.text) + "/" + trimmed(denominator);
            bool bar = false;
            for (const TraceEvent& s : page.shapes)
                bar = bar || (s.kind == TraceEvent::Bar && s.x1 == item.x && s.y1 == top + m.lineHeight &&
                              s.x2 == item.x + w && s.y2 == top + m.lineHeight + 2);
            if (!bar) out += "(no bar)";
            if (wide) advance = 3 * m.digitWidth;
        } else {
            out += item.text;
            if (std::isdigit(static_cast<unsigned char>(item.text[0])) && i + 1 < items.size() &&
                items[i + 1].fraction)
                advance = std::max(m.digitWidth, item.width);  // the whole part of a mixed number
        }
        expectedX = item.x + advance;
    }
    return out;
}

// A screen read out in the order it was drawn, from where its pieces stand,
// as a screen reader should hear it: each text as it reads ("<Enter>" as
// "Enter"); a fraction, whose numerator's digits are drawn on one row above
// its bar, just before it, and whose denominator's digits hang under it just
// after, as "3 over 7"; a mixed number, whose whole part stands half a line
// lower less than two of its widths before the fraction, as "2 and 1 over 3";
// the signs "+", "-", "=", "X" as "plus", "minus", "equals", "times"; a level
// line (an answer blank) as "blank"; and a bar with no digits over it (the
// main bar of a stacked fraction) as "all over". Drawings say nothing; black
// bars erase.
// With `written`, the screen as a reader sees it written out instead
// (ReadWriting).
inline std::string ReadPage(const Page& page, bool written) {
    const std::vector<TraceEvent>& d = page.drawn;
    const size_t n = d.size();
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    };
    auto within = [](const TraceEvent& t, const TraceEvent& bar) { return t.x >= bar.x1 && t.x <= bar.x2; };
    enum Role { Plain, Fraction, Said, AllOver, Silent };
    std::vector<Role> role(n, Plain);
    std::vector<std::string> fraction(n), writtenFraction(n);
    bool underMainBar = false;  // written: the next fraction stands under a main bar
    for (size_t i = 0; i < n; ++i) {
        const TraceEvent& bar = d[i];
        if (d[i].kind != TraceEvent::Text) role[i] = Silent;
        if (bar.kind != TraceEvent::Bar || bar.fillColor == 0) continue;
        size_t first = i;
        while (first > 0 && role[first - 1] == Plain && d[first - 1].y + d[first - 1].textH <= bar.y1 &&
               within(d[first - 1], bar) && (first == i || d[first - 1].y == d[first].y))
            --first;
        if (first == i) {
            role[i] = AllOver;
            continue;
        }
        std::string numerator, denominator;
        for (size_t j = first; j < i; ++j) numerator += trimmed(d[j].text), role[j] = Said;
        for (size_t k = i + 1; k < n && d[k].kind == TraceEvent::Text && d[k].y == bar.y2 && within(d[k], bar); ++k)
            denominator += trimmed(d[k].text), role[k] = Said;
        role[first] = Fraction;
        fraction[first] = numerator + " over " + denominator;
        writtenFraction[first] = numerator + "/" + denominator;
    }

    std::vector<std::string> words;
    const TraceEvent* lastText = nullptr;  // the plain text the last word came from
    for (size_t i = 0; i < n; ++i) {
        const TraceEvent& e = d[i];
        if (e.kind == TraceEvent::Words) {  // said for a drawing, or for the text before it
            if (written) continue;
            if (e.insteadOfText && !words.empty()) words.pop_back();
            words.push_back(e.text);
            lastText = nullptr;
        } else if (e.kind == TraceEvent::Line && e.y1 == e.y2) {  // the drawings' lines are not level
            if (!written) words.push_back("blank");
            lastText = nullptr;
        } else if (role[i] == AllOver) {
            if (written) {
                std::string above;
                for (const std::string& w : words) above += (above.empty() ? "" : " ") + w;
                words = {"(" + above + ") /"};
                underMainBar = true;
            } else {
                words.push_back("all over");
            }
            lastText = nullptr;
        } else if (role[i] == Fraction) {
            const bool mixed = lastText != nullptr && !lastText->text.empty() &&
                               std::all_of(lastText->text.begin(), lastText->text.end(),
                                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) &&
                               lastText->y == e.y + e.textH / 2 && lastText->x < e.x &&
                               e.x - lastText->x < 2 * lastText->textW;
            if (written) {
                words.push_back(underMainBar ? "(" + writtenFraction[i] + ")" : writtenFraction[i]);
                underMainBar = false;
            } else {
                words.push_back((mixed ? "and " : "") + fraction[i]);
            }
            lastText = nullptr;
        } else if (role[i] == Plain) {
            std::string text = trimmed(e.text);
            if (written) {
                words.push_back(text);
                lastText = &e;
                continue;
            }
            if (text == "+") text = "plus";
            if (text == "-") text = "minus";
            if (text == "=") text = "equals";
            if (text == "X" || text == TimesSign()) text = "times";
            for (size_t at = text.find("<Enter>"); at != std::string::npos; at = text.find("<Enter>", at))
                text.replace(at, 7, "Enter");
            words.push_back(text);
            lastText = &e;
        }
    }
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

inline std::string ReadWords(const Page& page) { return ReadPage(page, false); }

// A screen's typeset items written out as a reader sees them, from where
// their pieces stand: each text as drawn, a fraction as "3/7", a mixed
// number as "2 1/3", an answer blank as nothing, and a main bar with what
// stands before it over the fraction after it: "(2 X 3/4) / (2/3)".
// Words said for drawings are left out.
inline std::string ReadWriting(const Page& page) { return ReadPage(page, true); }

// The drawings of a screen that a screen reader is told nothing of, one line
// each: a run of rectangles and of lines that are not level (a level line
// is an answer blank) not followed by the words said for it.
inline std::vector<std::string> UndescribedDrawings(const Page& page) {
    std::vector<std::string> faults;
    const std::vector<TraceEvent>& d = page.drawn;
    for (size_t i = 0; i < d.size();) {
        const auto isDrawing = [](const TraceEvent& e) {
            return e.kind == TraceEvent::Rectangle || (e.kind == TraceEvent::Line && e.y1 != e.y2);
        };
        if (!isDrawing(d[i])) {
            ++i;
            continue;
        }
        const size_t first = i;
        while (i < d.size() && isDrawing(d[i])) ++i;
        if (i == d.size() || d[i].kind != TraceEvent::Words)
            faults.push_back("a drawing of " + std::to_string(i - first) + " pieces from " + Show(ShapeBox(d[first])) +
                             " without words");
    }
    return faults;
}

// Everything wrong with the layout of one screen, one line a fault: a text,
// bar, rectangle or line off the screen; two texts whose boxes overlap; a
// shape running into a text; two bars running into each other. A text set
// right under a bar (its top row on the bar's last row, starting within the
// bar: a denominator, or the lower fraction under a main bar) is no fault.
// Black bars erase and are left out. Empty when the screen is clean.
inline std::vector<std::string> LayoutFaults(const Page& page) {
    std::vector<std::string> faults;
    auto name = [](const TraceEvent& e, const Box& b) { return '"' + e.text + "\" " + Show(b); };
    std::vector<Box> texts;
    for (const TraceEvent& e : page.texts) {
        texts.push_back(TextBox(e));
        if (!OnScreen(texts.back())) faults.push_back(name(e, texts.back()) + " leaves the screen");
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (Intersect(texts[i], texts[j]))
                faults.push_back(name(page.texts[i], texts[i]) + " overlaps " + name(page.texts[j], texts[j]));

    std::vector<TraceEvent> shapes;
    for (const TraceEvent& s : page.shapes)
        if (!(s.kind == TraceEvent::Bar && s.fillColor == 0)) shapes.push_back(s);
    for (size_t i = 0; i < shapes.size(); ++i) {
        const TraceEvent& s = shapes[i];
        const Box box = ShapeBox(s);
        if (!OnScreen(box)) faults.push_back("shape " + Show(box) + " leaves the screen");
        for (size_t j = 0; j < texts.size(); ++j) {
            const bool underBar = s.kind == TraceEvent::Bar && texts[j].y1 == box.y2 && texts[j].x1 >= box.x1 &&
                                  texts[j].x1 <= box.x2;
            if (Intersect(box, texts[j]) && !underBar)
                faults.push_back("shape " + Show(box) + " runs into " + name(page.texts[j], texts[j]));
        }
        for (size_t j = i + 1; j < shapes.size(); ++j)
            if (s.kind == TraceEvent::Bar && shapes[j].kind == TraceEvent::Bar &&
                Intersect(box, ShapeBox(shapes[j])))
                faults.push_back("bar " + Show(box) + " runs into bar " + Show(ShapeBox(shapes[j])));
    }
    return faults;
}

}  // namespace page_reader
