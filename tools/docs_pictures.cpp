// docs_pictures.cpp - making the pictures of the docs tree on the headless
// device, writing them as PNG files and comparing them with those files.
#include "tools/docs_pictures.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <stdexcept>

#include "device/headless/headless.h"
#include "console/random.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/lesson.h"
#include "runtime/startup.h"
#include "tools/new_screen.h"

namespace docs_pictures {
namespace {

// One picture: its path under the tree and its pixels, 3 bytes (RGB) each.
struct Picture {
    std::string path;
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

const char* const kAdapters[] = {"cga", "cga4", "ega", "vga", "herc", "att", "pc3270"};

// The region (left, top, width, height) of the screen as RGB, each pixel a
// block of kx by ky; with blocks of 4 or more, black pixels get a dark grid
// line on their right and bottom edge so single pixels can be counted.
Picture Take(const device::Framebuffer& fb, int left, int top, int width, int height, int kx, int ky) {
    Picture p;
    p.width = width * kx;
    p.height = height * ky;
    p.rgb.resize(static_cast<std::size_t>(p.width) * p.height * 3);
    const bool grid = kx >= 4 && ky >= 4;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int sx = left + x / kx, sy = top + y / ky;
            const int index = fb.pixels[static_cast<std::size_t>(sy) * fb.width + sx] & 15;
            uint32_t color = fb.palette[index];
            if (grid && index == 0 && (x % kx == kx - 1 || y % ky == ky - 1)) color = 0x282828;
            unsigned char* out = &p.rgb[(static_cast<std::size_t>(y) * p.width + x) * 3];
            out[0] = static_cast<unsigned char>(color >> 16);
            out[1] = static_cast<unsigned char>(color >> 8);
            out[2] = static_cast<unsigned char>(color);
        }
    return p;
}

// ---- lessons ----

struct LessonRun {
    std::string dir;  // "lesson8"
    std::vector<Picture>* out = nullptr;
    int pictures = 0;         // of this lesson so far
    device::Framebuffer last;
    std::size_t seen = 0;     // records read so far
    std::string lastText;     // the text drawn last
    int letter = 0;           // the next quiz letter, a to d in turn
};

// At every key read: a picture of a changed screen, then Enter at a footer or
// the next quiz letter.
void OnKeyWait(void* ctx) {
    LessonRun& run = *static_cast<LessonRun*>(ctx);
    if (const device::Framebuffer* screen = NewScreen(run.last)) {
        char name[32];
        std::snprintf(name, sizeof name, "/page-%02d.png", ++run.pictures);
        Picture p = Take(*screen, 0, 0, screen->width, screen->height, 1, 1);
        p.path = run.dir + name;
        run.out->push_back(std::move(p));
    }
    const std::vector<headless::Recorded>& record = headless::Record();
    for (; run.seen < record.size(); ++run.seen)
        if (record[run.seen].event.kind == device::TraceEvent::Text) run.lastText = record[run.seen].event.text;
    if (device::KeyPressed()) return;
    if (run.lastText == Tr("Press <Enter> to continue:") || run.lastText == Tr("Press <Enter> to exit:")) {
        headless::PushKeys("\r");
    } else {
        headless::PushKeys(std::string(1, "abcd"[run.letter++ % 4]));
    }
}

// The adapters of 200 lines, whose runs have folders of their own
// (cga/lesson8/...): there pages continue on a second screen.
const char* const kShortAdapters[] = {"cga", "cga4"};

// The languages beside English whose runs of one lesson have folders of
// their own (es/lesson9/...), and that lesson.
constexpr int kTranslatedLesson = 9;

// One run of the lesson on `adapter` in `language` ("en", or a catalogue's
// code), its pictures under `folder`.
void RunLessonPictures(const ListedLesson& lesson, const char* adapter, const std::string& folder,
                       std::vector<Picture>& out, const std::string& language = "en") {
    LessonRun run;
    run.dir = folder + "lesson" + std::to_string(lesson.number);
    run.out = &out;
    setenv("LESSONKIT_ADAPTER", adapter, 1);
    // The program takes its language from the locale, whatever the shell's.
    setenv("LC_ALL", language == "en" ? "C" : language.c_str(), 1);
    unsetenv("LANGUAGE");
    // Each run from a program's start: device, graphics library and random
    // generator afresh.
    headless::Reset();
    ResetGraph();
    ResetRandom();
    headless::SetClock(9, 0, 0, 0);
    headless::SetKeyWaitHook(OnKeyWait, &run);
    try {
        RunLesson(*lesson.lesson, ListedTallPages());
    } catch (const headless::ProgramExit& e) {
        if (e.code != 0) throw std::runtime_error(run.dir + ": the lesson ended with exit code " + std::to_string(e.code));
    }
    headless::SetKeyWaitHook(nullptr, nullptr);
}

// ---- digit sheets ----

// The ten digits in Triplex sizes 2, 3 and 4, one row each, magnified so
// that the sheet shows the adapter's pixels in the shape a 4:3 picture gives
// them.
Picture DigitSheet(const char* adapter) {
    setenv("LESSONKIT_ADAPTER", adapter, 1);
    headless::Reset();
    ResetGraph();
    StartGraphics(ListedTallPages());
    SetColor(GetMaxColor());
    SetTextJustify(LeftText, TopText);
    const std::string digits = "0 1 2 3 4 5 6 7 8 9";
    int y = 3, width = 0;
    for (int size = 2; size <= 4; ++size) {
        SetTextStyle(TriplexFont, HorizDir, size);
        OutTextXY(3, y, digits);
        width = std::max(width, TextWidth(digits));
        y += TextHeight(digits) + 4;
    }
    const device::Framebuffer& fb = *headless::Screen();
    const int kx = std::max(1, static_cast<int>(std::lround(2560.0 / fb.width)));
    const int ky = std::max(1, static_cast<int>(std::lround(kx / fb.pixelAspect)));
    Picture p = Take(fb, 0, 0, std::min(width + 6, fb.width), std::min(y, fb.height), kx, ky);
    p.path = std::string("digits/") + adapter + ".png";
    CloseGraph();
    return p;
}

std::vector<Picture> MakeAll(const std::vector<ListedLesson>& lessons, bool digits) {
    std::vector<Picture> all;
    for (const ListedLesson& lesson : lessons) RunLessonPictures(lesson, "vga", "", all);
    for (const char* adapter : kShortAdapters)
        for (const ListedLesson& lesson : lessons) RunLessonPictures(lesson, adapter, std::string(adapter) + "/", all);
    for (int i = 0; i < CatalogueCount; ++i)
        for (const ListedLesson& lesson : lessons)
            if (lesson.number == kTranslatedLesson)
                RunLessonPictures(lesson, "vga", std::string(Catalogues[i].language) + "/", all, Catalogues[i].language);
    setenv("LC_ALL", "C", 1);
    if (digits)
        for (const char* adapter : kAdapters) all.push_back(DigitSheet(adapter));
    headless::Reset();
    return all;
}

// The picture files of the tree that the pictures made would replace: the
// page-*.png of each lesson's folder and the PNG files of digits/.
std::set<std::string> FilesInTree(const std::filesystem::path& dir, const std::vector<ListedLesson>& lessons,
                                  bool digits) {
    std::set<std::string> files;
    const std::regex page("page-[0-9]+\\.png"), png(".*\\.png");
    auto scan = [&](const std::string& sub, const std::regex& pattern) {
        if (!std::filesystem::is_directory(dir / sub)) return;
        for (const auto& entry : std::filesystem::directory_iterator(dir / sub))
            if (entry.is_regular_file() && std::regex_match(entry.path().filename().string(), pattern))
                files.insert(sub + "/" + entry.path().filename().string());
    };
    for (const ListedLesson& lesson : lessons) {
        scan("lesson" + std::to_string(lesson.number), page);
        for (const char* adapter : kShortAdapters) scan(std::string(adapter) + "/lesson" + std::to_string(lesson.number), page);
        for (int i = 0; i < CatalogueCount; ++i)
            scan(std::string(Catalogues[i].language) + "/lesson" + std::to_string(lesson.number), page);
    }
    if (digits) scan("digits", png);
    return files;
}

bool ReadPng(const std::filesystem::path& path, Picture& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    const bool ok = png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool WritePng(const std::filesystem::path& path, const Picture& p) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width);
    image.height = static_cast<png_uint_32>(p.height);
    image.format = PNG_FORMAT_RGB;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, p.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace

std::vector<std::string> Write(const std::filesystem::path& dir, const std::vector<ListedLesson>& lessons,
                               bool digits) {
    const std::vector<Picture> all = MakeAll(lessons, digits);
    for (const std::string& old : FilesInTree(dir, lessons, digits)) std::filesystem::remove(dir / old);
    std::vector<std::string> written;
    for (const Picture& p : all) {
        const std::filesystem::path path = dir / p.path;
        std::filesystem::create_directories(path.parent_path());
        if (!WritePng(path, p)) throw std::runtime_error("cannot write " + path.string());
        written.push_back(path.string());
    }
    return written;
}

std::vector<std::string> Check(const std::filesystem::path& dir, const std::vector<ListedLesson>& lessons,
                               bool digits) {
    const std::vector<Picture> all = MakeAll(lessons, digits);
    std::set<std::string> unmatched = FilesInTree(dir, lessons, digits);
    std::vector<std::string> faults;
    for (const Picture& made : all) {
        unmatched.erase(made.path);
        Picture stored;
        if (!ReadPng(dir / made.path, stored)) {
            faults.push_back(made.path + ": missing or unreadable");
        } else if (stored.width != made.width || stored.height != made.height) {
            faults.push_back(made.path + ": " + std::to_string(stored.width) + "x" + std::to_string(stored.height) +
                             " stored, " + std::to_string(made.width) + "x" + std::to_string(made.height) + " made");
        } else if (stored.rgb != made.rgb) {
            std::size_t differ = 0;
            for (std::size_t i = 0; i < made.rgb.size(); i += 3)
                differ += !std::equal(&made.rgb[i], &made.rgb[i] + 3, &stored.rgb[i]);
            faults.push_back(made.path + ": " + std::to_string(differ) + " pixels differ");
        }
    }
    for (const std::string& left : unmatched) faults.push_back(left + ": no longer made (left over)");
    return faults;
}

}  // namespace docs_pictures
