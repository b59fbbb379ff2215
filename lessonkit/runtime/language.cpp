// language.cpp - choosing the pupil's language from the locale settings and
// looking texts up in the compiled catalogues the program carries.
#include "runtime/language.h"

#include "console/screen_reader.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

std::string gLanguage = "en";
// Null means English, whose texts need no lookup. SetLanguage changes this and gLanguage together,
// so the two agree.
const EmbeddedCatalogue* gCatalogue = nullptr;

const EmbeddedCatalogue* CatalogueOf(std::string_view code) {
    for (int i = 0; i < CatalogueCount; ++i)
        if (code == Catalogues[i].language) return &Catalogues[i];
    return nullptr;
}

// A little-endian or big-endian 32-bit word of a catalogue, or 0 past its end.
std::uint32_t Word(const EmbeddedCatalogue& c, std::size_t at, bool swapped) {
    // A read past the end gives 0, so a catalogue cut short before its header's count word has no
    // entries to search.
    if (at + 4 > c.size) return 0;
    const unsigned char* p = c.data + at;
    return swapped ? (std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3])
                   : (std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0]);
}

// The string of table entry `index` (length, offset) at `table`, or null
// when it does not lie inside the catalogue with its terminating NUL; its
// length in `length` when asked (a counted message's forms are strings one
// after another, their NULs inside that length).
const char* Entry(const EmbeddedCatalogue& c, std::uint32_t table, std::uint32_t index, bool swapped,
                  std::uint32_t* length = nullptr) {
    const std::size_t at = table + std::size_t{index} * 8;
    const std::uint32_t size = Word(c, at, swapped), offset = Word(c, at + 4, swapped);
    if (at + 8 > c.size || std::size_t{offset} + size >= c.size || c.data[offset + size] != 0) return nullptr;
    if (length != nullptr) *length = size;
    return reinterpret_cast<const char*>(c.data + offset);
}

// The translation of `english` (a counted message's singular) in a compiled
// catalogue, with its length: its originals are sorted by their first (or
// only) string, so a binary search finds it.
const char* Lookup(const EmbeddedCatalogue& c, const char* english, std::uint32_t* length = nullptr) {
    const std::uint32_t magic = Word(c, 0, false);
    const bool swapped = magic == 0xde120495u;
    if (!swapped && magic != 0x950412deu) return nullptr;
    const std::uint32_t count = Word(c, 8, swapped), originals = Word(c, 12, swapped),
                        translations = Word(c, 16, swapped);
    std::uint32_t low = 0, high = count;
    while (low < high) {
        const std::uint32_t mid = low + (high - low) / 2;
        const char* original = Entry(c, originals, mid, swapped);
        if (original == nullptr) return nullptr;
        const int order = std::strcmp(original, english);
        if (order == 0) {
            const char* translation = Entry(c, translations, mid, swapped, length);
            return translation != nullptr && *translation != 0 ? translation : nullptr;
        }
        if (order < 0) low = mid + 1;
        else high = mid;
    }
    return nullptr;
}

// The form for `n` of the counted message `singular`, or null: the form the
// catalogue's plural rule picks, where the translation has that many.
const char* PluralForm(const EmbeddedCatalogue& c, const char* singular, unsigned long n) {
    std::uint32_t length = 0;
    const char* forms = Lookup(c, singular, &length);
    if (forms == nullptr) return nullptr;
    const char* const end = forms + length;
    for (unsigned long form = c.plural(n); form > 0; --form) {
        forms += std::strlen(forms) + 1;
        if (forms >= end) return nullptr;
    }
    return *forms != 0 ? forms : nullptr;
}

// The language an entry such as "de_AT.UTF-8" names: "de".
std::string_view LanguageOf(std::string_view entry) {
    // With no separator the find gives npos, and substr then keeps the whole entry.
    return entry.substr(0, entry.find_first_of("_.@"));
}

bool Known(std::string_view code) { return code == "en" || CatalogueOf(code) != nullptr; }

bool Set(const char* value) { return value != nullptr && *value != 0; }

}  // namespace

std::string LanguageFromLocale(const char* language, const char* lcAll, const char* lcMessages,
                               const char* lang) {
    const char* locale = Set(lcAll) ? lcAll : Set(lcMessages) ? lcMessages : Set(lang) ? lang : nullptr;
    // Only the plain C locale (POSIX is its other name) keeps gettext from
    // reading LANGUAGE; C.UTF-8 does not, though its own language is English.
    const bool plain = locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
    if (!plain && Set(language)) {
        std::string_view list = language;
        while (!list.empty()) {
            const std::size_t colon = list.find(':');
            const std::string_view code = LanguageOf(list.substr(0, colon));
            if (Known(code)) return std::string(code);
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    if (!plain) {
        const std::string_view code = LanguageOf(locale);
        if (Known(code)) return std::string(code);
    }
    return "en";
}

std::string ChooseLanguage() {
    std::string code = LanguageFromLocale(std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                                std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    SetLanguage(code);
    return code;
}

bool SetLanguage(const std::string& code) {
    gCatalogue = CatalogueOf(code);
    gLanguage = gCatalogue != nullptr ? code : "en";
    AnnounceLanguage(gLanguage);
    return gCatalogue != nullptr || code == "en";
}

// The reference is to the global itself, so its text changes with the next SetLanguage; copy it to
// keep the old code.
const std::string& CurrentLanguage() { return gLanguage; }

// The result is either the argument itself or a pointer into the catalogue's data, so the caller
// must not free it. With a catalogue in use, english must not be null.
const char* Tr(const char* english) {
    if (gCatalogue == nullptr) return english;
    const char* translation = Lookup(*gCatalogue, english);
    return translation != nullptr ? translation : english;
}

const char* TrN(const char* singular, const char* plural, unsigned long n) {
    const char* translation = gCatalogue != nullptr ? PluralForm(*gCatalogue, singular, n) : nullptr;
    return translation != nullptr ? translation : n == 1 ? singular : plural;
}

const char* PluralIn(const std::string& code, const char* singular, unsigned long n) {
    const EmbeddedCatalogue* c = CatalogueOf(code);
    return c != nullptr ? PluralForm(*c, singular, n) : nullptr;
}

// Leaves the language in use alone.
const char* TranslationIn(const std::string& code, const char* english) {
    const EmbeddedCatalogue* c = CatalogueOf(code);
    return c != nullptr ? Lookup(*c, english) : nullptr;
}

std::vector<CatalogueMessage> CatalogueMessages(const std::string& code) {
    std::vector<CatalogueMessage> messages;
    const EmbeddedCatalogue* c = CatalogueOf(code);
    if (c == nullptr) return messages;
    const bool swapped = Word(*c, 0, false) == 0xde120495u;
    const std::uint32_t count = Word(*c, 8, swapped), originals = Word(*c, 12, swapped),
                        translations = Word(*c, 16, swapped);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t englishLength = 0, length = 0;
        const char* english = Entry(*c, originals, i, swapped, &englishLength);
        const char* translation = Entry(*c, translations, i, swapped, &length);
        if (english == nullptr || translation == nullptr || *english == 0) continue;
        CatalogueMessage m{english, translation, {}, {}};
        if (std::strlen(english) < englishLength) {
            m.plural = english + std::strlen(english) + 1;
            for (const char* form = translation; form < translation + length; form += std::strlen(form) + 1)
                m.forms.push_back(form);
        }
        messages.push_back(std::move(m));
    }
    return messages;
}
