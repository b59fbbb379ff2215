// language.h - the language the pupil reads a lesson in, and the lesson's
// texts in it.
//
// English is the lessons' own language: its texts are written in the code
// and shown as they are. Spanish, French and German come from the gettext
// catalogues in po/, compiled into every program at build time (nothing is
// read from disk); a text a catalogue does not translate stays English.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A catalogue carried inside the program: a language code ("es"), its
// compiled message catalogue (the .mo format) and its plural rule: which of
// a counted message's forms a count takes (the catalogue's Plural-Forms
// expression, compiled into the program with it).
struct EmbeddedCatalogue {
    const char* language;
    const unsigned char* data;
    std::size_t size;
    unsigned long (*plural)(unsigned long n);
};
extern const EmbeddedCatalogue Catalogues[];
extern const int CatalogueCount;

// The language chosen from a locale setting as gettext reads it: LANGUAGE (a
// list such as "fr:de") first unless the locale is plain C or POSIX (C.UTF-8
// is not plain), then the first of LC_ALL, LC_MESSAGES and LANG that is set.
// An entry names its language before "_", "." or "@" ("es_ES.UTF-8", "fr",
// "de_AT", "pt_PT" naming pt); the first entry naming English or a carried
// catalogue wins; "en" when none does. Pass null for a variable that is not
// set.
std::string LanguageFromLocale(const char* language, const char* lcAll, const char* lcMessages,
                               const char* lang);

// Chooses the language from the process's environment (as above). Returns
// the code chosen.
std::string ChooseLanguage();

// Uses the catalogue of `code` ("en" or any carried one); false, and
// English, for an unknown code.
bool SetLanguage(const std::string& code);

// The language in use: "en" until one is chosen.
const std::string& CurrentLanguage();

// The text in the language in use: its catalogue's translation, or the
// English text itself. For texts written in the code: Tr("Great Job!!!").
const char* Tr(const char* english);

// A counted text in the language in use: the catalogue's form of the
// message for the count `n`, or English's own (`singular` for 1, else
// `plural`). For texts with a number: TrN("{score} out of {total}", ..., score).
const char* TrN(const char* singular, const char* plural, unsigned long n);

// The form for `n` of the counted message `singular` in the catalogue of
// `code`, or null when that catalogue does not translate it.
const char* PluralIn(const std::string& code, const char* singular, unsigned long n);

// The translation of `english` in the catalogue of `code`, or null when that
// catalogue does not translate it (for tests and tools).
const char* TranslationIn(const std::string& code, const char* english);

// Every message of the catalogue of `code` as (English, translation), the
// catalogue's header left out; empty for an unknown code. A counted message
// also has its English plural and every one of its forms (the first of them
// its translation).
struct CatalogueMessage {
    std::string english, translation;
    std::string plural;
    std::vector<std::string> forms;
};
std::vector<CatalogueMessage> CatalogueMessages(const std::string& code);
