// font_tables.cpp - writes the fonts every program carries as constant
// tables (strokefont::FontTables), parsed here at build time by the same
// parser that reads any font image, so that a program registering them at
// start parses nothing. A carried image that does not parse gets no table:
// the program then parses it when it registers it and reports why, as for
// any damaged image.
//
//   font-tables OUT.cpp
#include <cstdio>
#include <string>

#include "graph/font.h"
#include "graph/graph.h"

namespace {

struct Carried {
    const char* symbol;  // the item's name; its image is k<symbol>Image
    const EmbeddedItem* item;
};
const Carried kCarried[] = {
    {"GothicFontData", &GothicFontData},
    {"SansSerifFontData", &SansSerifFontData},
    {"SmallFontData", &SmallFontData},
    {"TriplexFontData", &TriplexFontData},
};

void WriteGlyphs(std::FILE* out, const strokefont::Glyph* glyphs) {
    std::fputs("{", out);
    for (int i = 0; i < 96; ++i) {
        const strokefont::Glyph& g = glyphs[i];
        std::fprintf(out, "%s{%d, %d, %u, %u},", i % 6 == 0 ? "\n    " : " ", g.left, g.right, g.firstStroke,
                     g.strokeCount);
    }
    std::fputs("}", out);
}

// Whether the font's points and strokes fit the tables' small types.
bool Packable(const strokefont::Font& font) {
    for (const strokefont::Point& p : font.points)
        if (p.x < -127 || p.x > 127 || p.y < -127 || p.y > 127) return false;
    for (const strokefont::Stroke& s : font.strokes)
        if (s.first > 65535 || s.count > 65535) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: font-tables OUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs("// Generated at build time by tools/font_tables.cpp; do not edit.\n"
               "#include \"graph/graph_state.h\"\n\nnamespace {\n\n",
               out);
    std::string tables;
    int count = 0;
    for (const Carried& c : kCarried) {
        strokefont::Font font;
        std::string error;
        if (!strokefont::Parse(c.item->data, c.item->size, font, error)) {
            std::fprintf(stderr, "font-tables: %s is not carried parsed: %s\n", c.symbol, error.c_str());
            continue;
        }
        if (!Packable(font)) {
            std::fprintf(stderr, "font-tables: %s is not carried parsed: its tables do not pack\n", c.symbol);
            continue;
        }
        std::fprintf(out, "}  // namespace\nextern const unsigned char k%sImage[];\nnamespace {\n\n", c.symbol);
        std::fprintf(out, "const signed char k%sPoints[] = {", c.symbol);
        for (std::size_t i = 0; i < font.points.size(); ++i)
            std::fprintf(out, "%s%d, %d,", i % 10 == 0 ? "\n    " : " ", font.points[i].x, font.points[i].y);
        std::fprintf(out, "\n};\nconst std::uint16_t k%sStrokes[] = {", c.symbol);
        for (std::size_t i = 0; i < font.strokes.size(); ++i)
            std::fprintf(out, "%s%u, %u,", i % 8 == 0 ? "\n    " : " ", font.strokes[i].first, font.strokes[i].count);
        std::fputs("\n};\n\n", out);

        std::fprintf(out, "const strokefont::FontTables k%sTables = {\n  k%sImage, %zu, %d,\n  ", c.symbol, c.symbol,
                     c.item->size, font.number);
        WriteGlyphs(out, font.glyphs);
        std::fprintf(out, ",\n  %d, %d, %d, %d, %s,\n  ", font.top, font.bottom, font.capTop, font.baseline,
                     font.hasThin ? "true" : "false");
        WriteGlyphs(out, font.thin);
        std::fprintf(out, ",\n  k%sPoints, %zu, k%sStrokes, %zu,\n};\n\n", c.symbol, font.points.size(), c.symbol,
                     font.strokes.size());
        tables += std::string("&k") + c.symbol + "Tables, ";
        ++count;
    }
    std::fprintf(out, "}  // namespace\n\nconst strokefont::FontTables* const kCarriedFontTables[] = {%snullptr};\n",
                 tables.c_str());
    std::fprintf(out, "const int kCarriedFontTableCount = %d;\n", count);
    return std::fclose(out) == 0 ? 0 : 1;
}
