// Tests of the lessons' languages: choosing one from the locale settings,
// the compiled catalogues the programs carry (every text of the code
// translated, emphasis kept, every character drawable in every face), and
// prose set from a translation's words and broken by measured width.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graph/font.h"
#include "graph/graph.h"
#include "runtime/language.h"
#include "runtime/page.h"
#include "test_support.h"

namespace {

// ---- choosing the language ----

TEST(LanguageChoice, FollowsTheLocaleSettingsInGettextsOrder) {
    struct Case {
        const char *language, *lcAll, *lcMessages, *lang;
        const char* chosen;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},               // nothing set
        {nullptr, nullptr, nullptr, "es_ES.UTF-8", "es"},         // LANG
        {nullptr, nullptr, nullptr, "fr", "fr"},                  // a bare language
        {nullptr, nullptr, nullptr, "de_AT", "de"},               // a region
        {nullptr, nullptr, nullptr, "de_DE@euro", "de"},          // a modifier
        {nullptr, nullptr, "fr_CA.UTF-8", "es_ES.UTF-8", "fr"},   // LC_MESSAGES over LANG
        {nullptr, "de_CH.UTF-8", "fr_FR", "es_ES", "de"},         // LC_ALL over both
        {nullptr, "", "fr_FR", "es_ES", "fr"},                    // an empty setting is not set
        {"fr:de", nullptr, nullptr, "es_ES.UTF-8", "fr"},         // LANGUAGE first
        {"nl:pt_BR:de", nullptr, nullptr, "es_ES.UTF-8", "pt"},  // its first known entry
        {"nl", nullptr, nullptr, "es_ES.UTF-8", "es"},            // none known: the locale
        {"fr", nullptr, nullptr, "C", "en"},                      // the C locale ignores LANGUAGE
        {"fr", "POSIX", nullptr, "es_ES", "en"},                  // so does POSIX
        {"fr", nullptr, nullptr, nullptr, "en"},                  // and no locale at all
        {"de", nullptr, nullptr, "C.UTF-8", "de"},                // C.UTF-8 is not plain C
        {"de", "C.utf8", nullptr, nullptr, "de"},                 // in either spelling
        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},             // alone it is English
        {nullptr, nullptr, nullptr, "it_IT.UTF-8", "it"},         // Italian
        {nullptr, nullptr, nullptr, "pt_BR.UTF-8", "pt"},         // Brazil's Portuguese
        {nullptr, nullptr, nullptr, "pt_PT.UTF-8", "pt"},         // Portugal's falls back to it
        {nullptr, nullptr, nullptr, "nl_NL.UTF-8", "en"},         // an unknown language: English
        {"en_GB:fr", nullptr, nullptr, "fr_FR", "en"},            // English asked for first
        {nullptr, nullptr, nullptr, "e", "en"},                   // not a language
    };
    for (const Case& c : cases) {
        const auto show = [](const char* v) { return v == nullptr ? std::string("(unset)") : '"' + std::string(v) + '"'; };
        EXPECT_EQ(LanguageFromLocale(c.language, c.lcAll, c.lcMessages, c.lang), c.chosen)
            << "LANGUAGE=" << show(c.language) << " LC_ALL=" << show(c.lcAll) << " LC_MESSAGES=" << show(c.lcMessages)
            << " LANG=" << show(c.lang);
    }
}

TEST(LanguageChoice, TextsFollowTheLanguageInUse) {
    ASSERT_TRUE(SetLanguage("de"));
    EXPECT_EQ(CurrentLanguage(), "de");
    EXPECT_STRNE(Tr("Great Job!!!"), "Great Job!!!");
    const char* untranslated = "a text no catalogue holds";
    EXPECT_EQ(Tr(untranslated), untranslated);  // the English text itself
    EXPECT_FALSE(SetLanguage("xx"));
    EXPECT_EQ(CurrentLanguage(), "en");
    const char* english = "Great Job!!!";
    EXPECT_EQ(Tr(english), english);
    EXPECT_TRUE(SetLanguage("en"));
}

// ---- the catalogues ----

// A message of po/lessons.pot, the template made from the code: its id, and
// whether it is a counted one (with a plural).
struct TemplateMessage {
    std::string id;
    bool counted = false;
};

std::vector<TemplateMessage> TemplateMessages() {
    std::ifstream in(std::string(PO_DIR) + "/lessons.pot");
    std::vector<TemplateMessage> messages;
    std::string current;
    bool inId = false;
    const auto unquote = [](const std::string& quoted) {
        std::string unescaped;
        for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '\\' && i + 2 < quoted.size()) {
                ++i;
                unescaped += quoted[i] == 'n' ? '\n' : quoted[i];
            } else {
                unescaped += quoted[i];
            }
        }
        return unescaped;
    };
    for (std::string line; std::getline(in, line);) {
        const bool starts = line.rfind("msgid ", 0) == 0;
        if (starts || (inId && line.rfind('"', 0) == 0)) {
            current = starts ? unquote(line.substr(6)) : current + unquote(line);
            inId = true;
            continue;
        }
        if (inId && !current.empty()) messages.push_back({current});
        if (line.rfind("msgid_plural ", 0) == 0 && inId && !current.empty()) messages.back().counted = true;
        current.clear();
        inId = false;
    }
    return messages;
}

// The message ids of the template.
std::vector<std::string> TemplateIds() {
    std::vector<std::string> ids;
    for (const TemplateMessage& m : TemplateMessages()) ids.push_back(m.id);
    return ids;
}

std::vector<std::string> CarriedLanguages() {
    std::vector<std::string> codes;
    for (int i = 0; i < CatalogueCount; ++i) codes.push_back(Catalogues[i].language);
    return codes;
}

TEST(Catalogues, EveryTextOfTheCodeIsTranslatedInEveryLanguage) {
    const std::vector<std::string> ids = TemplateIds();
    ASSERT_GT(ids.size(), 40u);
    EXPECT_EQ(CarriedLanguages(), (std::vector<std::string>{"es", "fr", "de", "it", "pt"}));
    for (const std::string& code : CarriedLanguages()) {
        std::set<std::string> carried;
        for (const CatalogueMessage& m : CatalogueMessages(code)) carried.insert(m.english);
        for (const std::string& id : ids) {
            const char* translation = TranslationIn(code, id.c_str());
            EXPECT_TRUE(translation != nullptr && *translation != 0) << code << ": \"" << id << "\" untranslated";
            carried.erase(id);
        }
        EXPECT_EQ(carried, std::set<std::string>{}) << code << ": messages the code no longer shows";
    }
}

// The runs of emphasised words of a text ("*...*").
int EmphasisRuns(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '*')); }

// A translation keeps what the English marks: as many emphasised runs, the
// sentence end, and the colon that introduces what follows; it breaks no
// line by hand.
TEST(Catalogues, TranslationsKeepEmphasisAndPunctuation) {
    for (const std::string& code : CarriedLanguages())
        for (const CatalogueMessage& m : CatalogueMessages(code)) {
            SCOPED_TRACE(code + ": \"" + m.english + "\"");
            EXPECT_EQ(EmphasisRuns(m.translation), EmphasisRuns(m.english));
            EXPECT_EQ(m.translation.find('\n'), std::string::npos);
            const char last = m.english.back(), shown = m.translation.back();
            if (last == ':' || last == '.' || last == ',') { EXPECT_EQ(shown, last); }
            if (last == '?' || last == '!') { EXPECT_TRUE(shown == '?' || shown == '!'); }
        }
}

// A message with a count in it ({score}, {total}: any placeholder but those
// that name a thing: the lesson's number {level}, a key's letter {key}, the
// program's name {program} and the lesson's summary {summary}) is a counted
// one, whose catalogues give a form
// per plural of their language ("1 bonne réponse", "2 bonnes réponses"), and
// each catalogue's Plural-Forms header is its language's rule, which picks
// the forms.
TEST(Catalogues, CountedMessagesHavePluralsByTheLanguagesRule) {
    const std::regex count(R"(\{(?!(level|key|program|summary)\})\w+\})");
    int counted = 0;
    for (const TemplateMessage& m : TemplateMessages()) {
        const bool hasCount = std::regex_search(m.id, count);
        EXPECT_EQ(m.counted, hasCount) << "\"" << m.id << "\""
                                       << (hasCount ? " has a count but no plural (TrN, trn; or its placeholder names no count)"
                                                  : " is plural without a count");
        counted += m.counted;
    }
    EXPECT_GT(counted, 0);

    // The rules of the languages' schools and of gettext's own catalogues:
    // French, and Brazil's Portuguese, count 0 as singular.
    const std::map<std::string, std::string> rules = {
        {"es", "nplurals=2; plural=(n != 1);"}, {"fr", "nplurals=2; plural=(n > 1);"},
        {"de", "nplurals=2; plural=(n != 1);"}, {"it", "nplurals=2; plural=(n != 1);"},
        {"pt", "nplurals=2; plural=(n > 1);"}};
    for (const std::string& code : CarriedLanguages()) {
        const char* header = TranslationIn(code, "");
        ASSERT_NE(header, nullptr) << code;
        const std::string text = header;
        const std::size_t at = text.find("Plural-Forms: ");
        ASSERT_NE(at, std::string::npos) << code << ": no Plural-Forms header";
        const std::string rule = text.substr(at + 14, text.find('\n', at) - at - 14);
        ASSERT_TRUE(rules.count(code)) << code << ": no plural rule known for this language";
        EXPECT_EQ(rule, rules.at(code)) << code;
        const int forms = std::stoi(rule.substr(rule.find('=') + 1));
        for (const CatalogueMessage& m : CatalogueMessages(code)) {
            if (m.plural.empty()) continue;
            EXPECT_EQ(static_cast<int>(m.forms.size()), forms) << code << ": \"" << m.english << "\"";
            // The program picks the form the rule gives: 0 and 1 alike in French.
            for (unsigned long n : {0ul, 1ul, 2ul, 5ul}) {
                const bool singular = rules.at(code).find("n > 1") != std::string::npos ? n <= 1 : n == 1;
                const char* form = PluralIn(code, m.english.c_str(), n);
                ASSERT_NE(form, nullptr) << code << ": \"" << m.english << "\" for " << n;
                EXPECT_EQ(form, m.forms.at(singular ? 0 : 1)) << code << ": \"" << m.english << "\" for " << n;
            }
        }
    }
    // English's own: the singular for one, else the plural.
    ASSERT_TRUE(SetLanguage("en"));
    EXPECT_STREQ(TrN("one apple", "{n} apples", 1), "one apple");
    EXPECT_STREQ(TrN("one apple", "{n} apples", 0), "{n} apples");
    ASSERT_TRUE(SetLanguage("fr"));
    EXPECT_STREQ(TrN("one apple", "{n} apples", 1), "one apple") << "untranslated: English's own";
    SetLanguage("en");
}

// Every character of every catalogue is drawn by every face: no text shows
// with a letter missing.
TEST(Catalogues, EveryFaceDrawsEveryCharacterOfEveryCatalogue) {
    const struct { const char* name; const EmbeddedItem* item; } faces[] = {
        {"Triplex", &TriplexFontData}, {"Small", &SmallFontData}, {"SansSerif", &SansSerifFontData},
        {"Gothic", &GothicFontData}};
    for (const auto& face : faces) {
        strokefont::Font font;
        std::string error;
        ASSERT_TRUE(strokefont::Parse(face.item->data, face.item->size, font, error)) << error;
        for (const std::string& code : CarriedLanguages())
            for (const CatalogueMessage& m : CatalogueMessages(code))
                for (const std::string& text : m.forms.empty() ? std::vector<std::string>{m.translation} : m.forms)
                    for (std::size_t i = 0; i < text.size();) {
                        const std::size_t at = i;
                        const char32_t c = strokefont::NextCodePoint(text, i);
                        EXPECT_TRUE(strokefont::HasCharacter(font, c))
                            << face.name << " cannot draw \"" << text.substr(at, i - at) << "\" of " << code << ": \""
                            << text << "\"";
                    }
    }
}

// ---- prose broken by measured width ----

class MeasuredProse : public testing::Test {
protected:
    void SetUp() override {
        StartHeadless("vga");
        BeginPage(4);
    }
    void TearDown() override {
        CloseGraph();
        ResetLessonkit();
        SetLanguage("en");
    }
};

// The words of the lines in order, each emphasised one marked by itself.
std::string Joined(const std::vector<std::vector<EmphasisPiece>>& lines, int figure) {
    std::string words;
    for (const auto& line : lines)
        for (const EmphasisPiece& piece : line) {
            std::istringstream in(piece.text);
            for (std::string word; in >> word;)
                words += (words.empty() ? "" : " ") + (piece.color == figure ? "*" + word + "*" : word);
        }
    return words;
}

int Width(const std::vector<EmphasisPiece>& line) {
    int width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) width += TextWidth(i + 1 < line.size() ? line[i].text + " " : line[i].text);
    return width;
}

TEST_F(MeasuredProse, LinesAreFilledWithWholeWordsUpToTheWidth) {
    const std::string text =
        "La suma es más fácil porque la *propiedad conmutativa* te deja cambiar el orden y sumar por "
        "separado los números enteros y las fracciones.";
    for (const int width : {200, 350, 629}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const auto lines = ProseLines(text, true, width);
        ASSERT_GT(lines.size(), 1u);
        // The words in order, the emphasised ones still marked, wherever the
        // lines break (the emphasis runs over a break at 200 pixels).
        EXPECT_EQ(Joined(lines, FigureColor), std::regex_replace(text, std::regex("\\*propiedad conmutativa\\*"),
                                                                 "*propiedad* *conmutativa*"));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            EXPECT_LE(Width(lines[k]), width) << "line " << k + 1;
            // Each line is full: its next line's first word would not fit;
            // but the line before a last one that took its first word down.
            const bool tookDown = k + 2 == lines.size() && Joined({lines[k + 1]}, FigureColor).find(' ') != std::string::npos &&
                                  Width(lines[k + 1]) <= width;
            if (k + 1 < lines.size() && !tookDown) {
                std::vector<EmphasisPiece> longer = lines[k];
                const EmphasisPiece& first = lines[k + 1].front();
                const std::string next = first.text.substr(0, first.text.find(' '));
                if (longer.back().color == first.color) longer.back().text += " " + next;
                else longer.push_back({next, first.color});
                EXPECT_GT(Width(longer), width) << "line " << k + 1 << " has room for \"" << next << "\"";
            }
        }
    }
    // An emphasised run broken over two lines keeps its colour on both.
    const auto narrow = ProseLines("aaa *bbb ccc ddd* eee fff", true, TextWidth("aaa bbb cc"));
    ASSERT_EQ(narrow.size(), 3u);
    EXPECT_EQ(narrow[0].back().text, "bbb");
    EXPECT_EQ(narrow[0].back().color, FigureColor);
    ASSERT_EQ(narrow[1].size(), 1u);
    EXPECT_EQ(narrow[1][0].text, "ccc ddd");
    EXPECT_EQ(narrow[1][0].color, FigureColor);
    EXPECT_EQ(narrow[2][0].text, "eee fff");
    EXPECT_EQ(narrow[2][0].color, TextColor);
}

// A line is never broken at a no-break space, and a paragraph's last line
// is not one word alone where the word before it fits beside it: that word
// goes down, from the end of the text and before a forced break alike.
TEST_F(MeasuredProse, NoBreakSpacesHoldAndALastWordIsNotLeftAlone) {
    // Room for three words "xxx" and no more; a no-break space is as wide as
    // a space, the narrow one narrower.
    const int width = TextWidth("xxx xxx xxx");
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"xxx xxx xxx xxx", {"xxx xxx", "xxx xxx"}},                          // the last word alone: one goes down
        {"xxx xxx xxx xxx xxx", {"xxx xxx xxx", "xxx xxx"}},                  // no word alone: lines kept full
        {"xxxxxxxx xxxxxxxx", {"xxxxxxxx", "xxxxxxxx"}},                      // the line above would be empty
        {"xxx xxxxx xxxxxxx", {"xxx xxxxx", "xxxxxxx"}},                      // the two do not fit together
        {"xxx xxx xxx xxx\nxxx xxx", {"xxx xxx", "xxx xxx", "xxx xxx"}},      // before a forced break too
        {"xxx xxx\u00a0xxx xxx", {"xxx", "xxx\u00a0xxx xxx"}},                // joined words go down together
        {"xxx xxx xxx\u202fxxx", {"xxx xxx", "xxx\u202fxxx"}},                // the narrow no-break space holds,
                                                                             // and joined words are not one alone
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const auto& line : ProseLines(c.text, true, width)) {
            std::string text;
            for (const EmphasisPiece& piece : line) text += (text.empty() ? "" : " ") + piece.text;
            lines.push_back(text);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST_F(MeasuredProse, EnglishKeepsItsLinesAndAWordTooLongStandsAlone) {
    const auto written = ProseLines("simply two *plus* one-third, but what\nis two", false, 10);
    ASSERT_EQ(written.size(), 2u);
    ASSERT_EQ(written[0].size(), 3u);
    EXPECT_EQ(written[0][0].text, "simply two");
    EXPECT_EQ(written[0][1].text, "plus");
    EXPECT_EQ(written[0][1].color, FigureColor);
    EXPECT_EQ(written[0][2].text, "one-third, but what");
    EXPECT_EQ(written[1][0].text, "is two");
    const auto forced = ProseLines("Vertauschungsgesetz ab\ncd", true, 20);
    ASSERT_EQ(forced.size(), 3u);
    EXPECT_EQ(forced[0][0].text, "Vertauschungsgesetz");
    EXPECT_EQ(forced[2][0].text, "cd");  // a break the translation asks for
}

// In another language a page's prose is drawn from its catalogue, broken to
// the screen: every line inside the right margin.
TEST_F(MeasuredProse, ProseInATranslationStaysInsideTheMargins) {
    ASSERT_TRUE(SetLanguage("de"));
    headless::ClearRecord();
    Prose("This example shows us that when\nyou multiply a fraction and a\nwhole number, you multiply the\n"
          "whole number times the numerator\nand leave the denominator alone.");
    std::string shown;
    int lines = 0;
    for (const device::TraceEvent& e : Events(device::TraceEvent::Text)) {
        EXPECT_LE(e.x + TextWidth(e.text) - 1, GetMaxX() - 5) << e.text;
        shown += (shown.empty() ? "" : " ") + e.text;
        ++lines;
    }
    EXPECT_EQ(shown, TranslationIn("de", "This example shows us that when\nyou multiply a fraction and a\nwhole number, "
                                         "you multiply the\nwhole number times the numerator\nand leave the "
                                         "denominator alone."));
    EXPECT_GE(lines, 3);
}

}  // namespace
