// font_fuzz - libFuzzer target for the stroked font parser.
//
// Any byte string is either refused with a reason or gives a font that every
// screen mode can measure and draw: for each text size on each adapter's
// screen, every stroke of every character lies inside the text's measured
// box, descenders at most Descent rows below it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "graph/font.h"

namespace {

struct Box {
    int x1, y1, x2, y2;
};

void CheckInside(void* ctx, int x1, int y1, int x2, int y2) {
    const Box& b = *static_cast<const Box*>(ctx);
    for (const auto& [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
        if (x < b.x1 || x > b.x2 || y < b.y1 || y > b.y2) {
            std::fprintf(stderr, "stroke end (%d, %d) outside the text box (%d, %d)-(%d, %d)\n", x, y, b.x1, b.y1,
                         b.x2, b.y2);
            __builtin_trap();
        }
    }
}

// The screens of the adapters: width, height, pixel shape on a 4:3 picture.
struct Screen {
    int w, h;
};
constexpr Screen kScreens[] = {{640, 200}, {320, 200}, {640, 350}, {640, 480}, {720, 348}, {640, 400}, {720, 350}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    strokefont::Font font;
    std::string error;
    if (!strokefont::Parse(data, size, font, error)) {
        if (error.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    std::string all;
    for (int c = ' '; c < 127; ++c) all += static_cast<char>(c);
    for (const Screen& s : kScreens) {
        for (int size4 = 1; size4 <= 4; ++size4) {
            const strokefont::Scale scale = strokefont::ScaleFor(font, size4, s.w, s.h, 4.0 * s.h / (3.0 * s.w));
            const int width = strokefont::TextWidth(font, scale, all);
            const int height = strokefont::TextHeight(font, scale);
            const int descent = strokefont::Descent(font, scale);
            if (width < 0 || height < 0 || descent < 0) __builtin_trap();
            const Box box{10, 20, 10 + width - 1, 20 + height - 1 + descent};
            strokefont::Draw(font, scale, box.x1, box.y1, all, CheckInside, const_cast<Box*>(&box));
        }
    }
    return 0;
}
