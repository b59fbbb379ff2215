// lesson-icon: writes a lesson's icon (runtime/icon.h) as a PNG picture of
// one size or as a scalable SVG drawing, or checks a PNG against the icon.
//
//   lesson-icon LEVEL RRGGBB SIZE OUT.png      the icon, SIZE pixels square
//   lesson-icon LEVEL RRGGBB svg OUT.svg       the scalable drawing
//   lesson-icon LEVEL RRGGBB check FILE.png    exit 0 when FILE shows the icon
//                                              (at its own size), 1 otherwise
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/icon.h"

namespace {

// 0xAARRGGBB pixels as RGBA bytes.
std::vector<unsigned char> Rgba(const std::vector<uint32_t>& argb) {
    // Shifting the bytes out one by one gives red, green, blue, alpha in memory on a machine of
    // any byte order: 0xFF102030 becomes 10 20 30 FF.
    std::vector<unsigned char> out;
    out.reserve(argb.size() * 4);
    for (uint32_t p : argb) {
        out.push_back(static_cast<unsigned char>(p >> 16));
        out.push_back(static_cast<unsigned char>(p >> 8));
        out.push_back(static_cast<unsigned char>(p));
        out.push_back(static_cast<unsigned char>(p >> 24));
    }
    return out;
}

// The buffer must hold size * size * 4 bytes. The row stride of 0 tells libpng that the rows
// follow each other without padding. Returns false when the file could not be written.
bool WritePng(const char* path, int size, const std::vector<unsigned char>& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(size), png.height = png_uint_32(size);
    png.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&png, path, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// Reads in libpng's two steps: the header gives the size, then the pixels are converted to 8-bit
// RGBA whatever the file's own format, so they can be compared with what Rgba returns. The outputs
// count only when it returns true.
bool ReadPng(const char* path, int& w, int& h, std::vector<unsigned char>& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGBA;
    w = int(png.width), h = int(png.height);
    // PNG_IMAGE_SIZE depends on the format, so the format must be set before this line.
    rgba.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// Returns the exit status for a bad command line, so that main can return the call itself.
int Usage() {
    std::fprintf(stderr,
                 "usage: lesson-icon LEVEL RRGGBB SIZE OUT.png\n"
                 "       lesson-icon LEVEL RRGGBB svg OUT.svg\n"
                 "       lesson-icon LEVEL RRGGBB check FILE.png\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) return Usage();
    const int level = std::atoi(argv[1]);
    const auto color = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
    const std::string what = argv[3];
    const char* file = argv[4];
    // atoi gives 0 for text that is not a number, so this catches words as well as zero and
    // negative levels.
    if (level <= 0) return Usage();
    const IconShape shape = LessonIconShape(level);
    if (shape.strokes.empty()) {
        std::fprintf(stderr, "lesson-icon: the font holds no strokes for %d\n", level);
        return 1;
    }
    if (what == "svg") {
        std::ofstream out(file, std::ios::binary);
        out << IconSvg(shape, color);
        // Closing flushes the buffered text, so the test below also sees a write that fails only
        // at the end, as on a full disk.
        out.close();
        if (!out) {
            std::fprintf(stderr, "lesson-icon: cannot write %s\n", file);
            return 1;
        }
        return 0;
    }
    if (what == "check") {
        int w = 0, h = 0;
        std::vector<unsigned char> stored;
        if (!ReadPng(file, w, h, stored)) {
            std::fprintf(stderr, "%s: missing or not a PNG\n", file);
            return 1;
        }
        // The icon is drawn at the file's own width, so one of 48 by 48 is compared with a 48
        // pixel icon. The shape test comes first, and a picture that is not square is refused
        // without drawing. Alpha counts in the comparison too.
        if (w != h || Rgba(DrawIcon(shape, color, w)) != stored) {
            std::fprintf(stderr, "%s: not the icon of level %d (refresh it with: lesson-icon %s %s %d %s)\n", file,
                         level, argv[1], argv[2], w, file);
            return 1;
        }
        return 0;
    }
    const int size = std::atoi(what.c_str());
    // Any third argument other than svg and check lands here as a size; an unknown word becomes 0
    // and gets the usage text.
    if (size <= 0 || size > 1024) return Usage();
    if (!WritePng(file, size, Rgba(DrawIcon(shape, color, size)))) {
        std::fprintf(stderr, "lesson-icon: cannot write %s\n", file);
        return 1;
    }
    return 0;
}
