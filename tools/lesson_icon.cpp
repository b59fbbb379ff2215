// lesson-icon: makes a program icon from a picture of the lesson's title page
// (as lesson-snapshots writes it).
//
//   lesson-icon TITLE.png SIZE OUT.png
//
// The icon is the part of the page that holds the title and the credit (the
// lit pixels above the page's bottom quarter, where the footer stands), made
// square on the page's black and scaled to SIZE x SIZE. Each icon pixel takes
// the brightest page pixel it covers, so the thin strokes of the text stay in
// their full colours when the picture shrinks.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;  // w * h * 3
    unsigned Luma(int x, int y) const {
        const unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
        return 299u * p[0] + 587u * p[1] + 114u * p[2];
    }
};

bool Read(const char* path, Image& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGB;
    img.w = int(png.width), img.h = int(png.height);
    img.rgb.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, img.rgb.data(), 0, nullptr) != 0;
}

bool Write(const char* path, const Image& img) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(img.w), png.height = png_uint_32(img.h);
    png.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&png, path, 0, img.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// An icon pixel shows the brightest page pixel it covers when at least one in
// kTouch of them is lit.
constexpr int kTouch = 8;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: lesson-icon TITLE.png SIZE OUT.png\n", stderr);
        return 2;
    }
    const int size = std::atoi(argv[2]);
    Image page;
    if (size < 16 || size > 1024 || !Read(argv[1], page) || page.w <= 0 || page.h <= 0) {
        std::fprintf(stderr, "lesson-icon: cannot read %s or bad size %s\n", argv[1], argv[2]);
        return 1;
    }

    // The lit part above the footer, with a margin.
    int left = page.w, top = page.h, right = -1, bottom = -1;
    for (int y = 0; y < page.h * 3 / 4; ++y)
        for (int x = 0; x < page.w; ++x)
            if (page.Luma(x, y) > 0) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) left = 0, top = 0, right = page.w - 1, bottom = page.h - 1;
    const int margin = std::max(2, (right - left + 1) / 16);
    const int side = std::max(right - left + 1, bottom - top + 1) + 2 * margin;
    const int x0 = (left + right + 1) / 2 - side / 2, y0 = (top + bottom + 1) / 2 - side / 2;

    Image icon;
    icon.w = icon.h = size;
    icon.rgb.assign(size_t(size) * size * 3, 0);
    for (int j = 0; j < size; ++j) {
        const int ya = y0 + j * side / size, yb = std::max(ya + 1, y0 + (j + 1) * side / size);
        for (int i = 0; i < size; ++i) {
            const int xa = x0 + i * side / size, xb = std::max(xa + 1, x0 + (i + 1) * side / size);
            unsigned best = 0;
            int lit = 0, covered = 0;
            const unsigned char* pick = nullptr;
            for (int y = std::max(ya, 0); y < std::min(yb, page.h); ++y)
                for (int x = std::max(xa, 0); x < std::min(xb, page.w); ++x) {
                    ++covered;
                    if (page.Luma(x, y) > 0) ++lit;
                    if (page.Luma(x, y) > best) {
                        best = page.Luma(x, y);
                        pick = &page.rgb[(size_t(y) * page.w + x) * 3];
                    }
                }
            // A pixel that covers a mere touch of a stroke stays dark, so that
            // where the icon is much smaller than the page the shapes of
            // letters and digits ("8" and "9") stay apart instead of all
            // becoming blocks.
            if (pick && kTouch * lit >= covered)
                std::copy(pick, pick + 3, &icon.rgb[(size_t(j) * size + i) * 3]);
        }
    }
    if (!Write(argv[3], icon)) {
        std::fprintf(stderr, "lesson-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
