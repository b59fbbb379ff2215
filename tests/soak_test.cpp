// Soak: every lesson of lessons.h run whole on the headless device, on every adapter,
// under thousands of random key streams: letters in both cases, digits,
// Enter, Escape, Backspace, Tab, Ctrl+letters, keys of two codes, single keys,
// bursts longer than the keyboard buffer, keys held down, and bursts typed
// ahead to arrive in the middle of pauses, tones and wipes.
//
// Every run must end on the score page with exit code 0, the speaker off and
// nothing written to the console, and its score must be the number of
// questions whose first key was the letter of the slot that shows the right
// answer. The slot is read back from what was drawn (the four labels and the
// digits after each), not taken from the quiz, so a wrong choice, a wrong
// slot or a miscounted try shows up here; and what was drawn is read in the
// picture as the run goes (page_reader's InkWatch), so a label, digit or
// feedback that never reaches the screen fails the run too. Built with sanitizers, the same
// runs look for memory and undefined-behaviour faults.
//
// SOAK_RUNS (environment) overrides the number of runs per lesson and
// adapter; SOAK_SEED the first seed. A failing run names its seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "device/headless/headless.h"
#include "device/keybuffer.h"
#include "lessons.h"
#include "page_reader.h"
#include "runtime/lesson.h"
#include "runtime/quiz.h"
#include "test_support.h"

namespace {

using device::TraceEvent;

// ---- the level's questions, watched ----

// The lesson's own source, wrapped so the soak knows each question's right
// answer without asking the quiz.
const QuestionSource* gRealSource = nullptr;
std::vector<AnswerValue> gAnswers;

AnswerValue WatchedGenerate() {
    gAnswers.push_back(gRealSource->GenerateQuestion());
    return gAnswers.back();
}
ProblemLayout WatchedDraw(int y) { return gRealSource->DrawProblem(y); }
const QuestionSource kWatched{WatchedGenerate, WatchedDraw};

// ---- random keys ----

struct KeyStream {
    std::mt19937 rng;
    int typed = 0;  // keys handed to the device so far

    int Below(int n) { return static_cast<int>(rng() % static_cast<uint32_t>(n)); }

    // One key as headless::PushKeys codes it.
    std::string Key() {
        const int kind = Below(100);
        if (kind < 30) return std::string(1, static_cast<char>((Below(2) ? 'A' : 'a') + Below(4)));  // a slot letter
        if (kind < 38) return std::string(1, static_cast<char>((Below(2) ? 'E' : 'e') + Below(22)));
        if (kind < 48) return std::string(1, static_cast<char>('0' + Below(10)));
        if (kind < 62) return "\r";
        if (kind < 66) return "\x1b";  // Escape
        if (kind < 70) return "\b";    // Backspace
        if (kind < 72) return "\t";
        if (kind < 80) return std::string(1, static_cast<char>(1 + Below(26)));  // Ctrl+letter
        if (kind < 92) {
            // A key of two codes: 0, then a scan code; some scan codes have
            // the value of a slot letter, and must not count as one.
            const uint8_t scan = Below(3) == 0 ? static_cast<uint8_t>('A' + Below(4) + 32 * Below(2))
                                               : static_cast<uint8_t>(1 + Below(255));
            return std::string(1, '\0') + static_cast<char>(scan);
        }
        return std::string(1, static_cast<char>(32 + Below(95)));  // any printable character
    }

    std::string Keys(int n) {
        std::string keys;
        for (int i = 0; i < n; ++i) keys += Key();
        typed += n;
        return keys;
    }

    // Called at every key read: types some keys now, or schedules them for
    // the coming pause; always leaves at least one key on its way.
    void OnKeyWait() {
        const uint32_t now = headless::Now();
        const int capacity = device::KeyBuffer::Capacity;
        switch (Below(8)) {
            case 0:  // a burst longer than the buffer, at once
                headless::PushKeys(Keys(capacity + 1 + Below(3 * capacity)));
                break;
            case 1: {  // a key held down: the same key many times
                const std::string key = Key();
                std::string held;
                for (int i = 0, n = 2 + Below(2 * capacity); i < n; ++i) held += key;
                ++typed;
                headless::PushKeys(held);
                break;
            }
            case 2:
            case 3: {  // typed ahead: keys that arrive during the next pause, tone or wipe
                uint32_t at = now + 1 + static_cast<uint32_t>(Below(300));
                for (int i = 0, n = 1 + Below(capacity); i < n; ++i) {
                    headless::ScheduleKeys(at, Keys(1));
                    at += static_cast<uint32_t>(Below(12));
                }
                break;
            }
            default:
                if (!device::KeyPressed()) headless::PushKeys(Keys(1));
                break;
        }
        if (!device::KeyPressed()) headless::PushKeys(Keys(1));
    }
};

void OnKeyWait(void* ctx) { static_cast<KeyStream*>(ctx)->OnKeyWait(); }

// ---- reading the run back ----

// A choice as drawn: the digits after its label, split by their rows (the
// numerator on the value's top row, the denominator on its bottom row, the
// whole part between).
struct DrawnValue {
    std::vector<std::pair<int, char>> digits;  // (y, digit) in drawing order

    AnswerValue Value() const {
        int top = INT32_MAX, bottom = INT32_MIN;
        for (const auto& [y, c] : digits) top = std::min(top, y), bottom = std::max(bottom, y);
        AnswerValue v{0, 0, 0};
        for (const auto& [y, c] : digits) {
            int& part = y == top ? v.numerator : y == bottom ? v.denominator : v.whole;
            part = part * 10 + (c - '0');
        }
        return v;
    }
};

bool Same(const AnswerValue& a, const AnswerValue& b) {
    return a.whole == b.whole && a.numerator == b.numerator && a.denominator == b.denominator;
}

// What one run showed: whether every question was answered as the rules say,
// the score its first tries earn, and the score page's number.
struct Reading {
    std::string error;  // empty if the run read as a whole quiz
    int expectedScore = 0;
    std::string scoreShown;
    bool scorePage = false;
};

Reading ReadBack() {
    Reading out;
    bool inQuiz = false;
    int question = -1, slot = -1, right = -1;
    bool answering = false;     // between a question's choices and its "Great Job!!!"
    std::vector<int> codes;     // the codes read while answering
    int sorries = 0;
    DrawnValue values[4];
    auto fail = [&](const std::string& what) {
        if (out.error.empty()) out.error = "question " + std::to_string(question + 1) + ": " + what;
    };
    // The question's keys: every code a try of its own, a 0 and the scan code
    // after it never a letter; the question ends on its first right letter.
    auto checkTries = [&]() {
        int tries = 0;
        bool scanNext = false;
        for (size_t i = 0; i < codes.size(); ++i) {
            const bool isScan = scanNext;
            scanNext = !isScan && codes[i] == 0;
            const bool rightKey = !isScan && (codes[i] == 'A' + right || codes[i] == 'a' + right);
            if (rightKey != (i + 1 == codes.size())) {
                fail(rightKey ? "a right letter did not end the question" : "the question ended on a wrong key");
                return;
            }
            tries += !rightKey;
        }
        if (sorries != tries) fail(std::to_string(sorries) + " wrong answers shown for " + std::to_string(tries));
        out.expectedScore += tries == 0;
    };
    for (const headless::Recorded& r : headless::Record()) {
        const TraceEvent& e = r.event;
        const bool text = e.kind == TraceEvent::Text;
        if (text && e.text == "Choose the correct answer.") inQuiz = true;
        if (!inQuiz) continue;
        if (text && e.text == "Your score was") out.scorePage = true;
        if (out.scorePage) {
            if (text && out.scoreShown.empty() && e.text.size() == 1 && e.text[0] >= '0' && e.text[0] <= '9')
                out.scoreShown = e.text;
            continue;
        }
        if (answering) {
            if (e.kind == TraceEvent::Key) codes.push_back(e.code);
            if (text && e.text == "Sorry...try again") ++sorries;
            if (text && e.text == "Great Job!!!") {
                checkTries();
                answering = false;
                slot = -1;
            }
            continue;
        }
        if (text && e.text.size() == 2 && e.text[1] == ':' && e.text[0] >= 'A' && e.text[0] <= 'D') {
            slot = e.text[0] - 'A';
            if (slot == 0) {
                ++question;
                for (DrawnValue& v : values) v.digits.clear();
            }
            continue;
        }
        if (slot >= 0 && text && e.text.size() == 1 && e.text[0] >= '0' && e.text[0] <= '9') {
            values[slot].digits.push_back({e.y, e.text[0]});
            continue;
        }
        if (slot == 3 && e.kind == TraceEvent::Key) {
            // The first key read after the fourth choice: the choices are
            // complete. Exactly one shows the question's right answer.
            if (question >= static_cast<int>(gAnswers.size())) {
                fail("more questions drawn than generated");
                break;
            }
            int matches = 0;
            for (int s = 0; s < 4; ++s)
                if (Same(values[s].Value(), gAnswers[static_cast<size_t>(question)])) right = s, ++matches;
            if (matches != 1) fail(std::to_string(matches) + " slots show the right answer");
            answering = true;
            codes = {e.code};
            sorries = 0;
        }
    }
    if (out.error.empty() && question + 1 != 5) out.error = std::to_string(question + 1) + " questions were asked";
    return out;
}

// ---- the runs ----

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class Soak : public LessonProgramTest {};

TEST_P(Soak, EveryKeyStreamEndsOnTheScorePageWithTheFirstTriesCounted) {
    const LessonEntry& lesson = Lessons()[GetParam().lesson];
    const char* adapter = GetParam().adapter;
    const int runs = EnvInt("SOAK_RUNS", SOAK_RUNS_DEFAULT);
    const uint32_t firstSeed = static_cast<uint32_t>(EnvInt("SOAK_SEED", 1));
    const uint32_t salt = static_cast<uint32_t>(std::hash<std::string>{}(std::string(lesson.name) + adapter));
    for (int run = 0; run < runs; ++run) {
        const uint32_t seed = firstSeed + static_cast<uint32_t>(run);
        SCOPED_TRACE(testing::Message() << lesson.name << " on " << adapter << ", seed " << seed
                                        << " (SOAK_SEED=" << seed << " SOAK_RUNS=1 repeats it)");
        ResetLessonkit();
        setenv("LESSONKIT_ADAPTER", adapter, 1);
        KeyStream stream{std::mt19937(seed ^ salt)};
        // Any time of day: the quiz's problems follow the clock, and some
        // runs cross the top of an hour or midnight.
        headless::SetClock(stream.Below(24), stream.Below(60), stream.Below(60), stream.Below(100));
        headless::SetKeyWaitHook(OnKeyWait, &stream);
        page_reader::InkWatch watch;
        headless::SetRecordHook(page_reader::WatchInk, &watch);
        gRealSource = lesson.questions;
        gAnswers.clear();
        const bool quiz = lesson.questions && lesson.questions->GenerateQuestion;

        Lesson watched = *lesson.record;
        watched.questions = quiz ? &kWatched : nullptr;
        const int code = ExitCodeOf([&] { RunLesson(watched, ListedTallPages()); });
        headless::SetRecordHook(nullptr, nullptr);
        ASSERT_EQ(code, 0);
        ASSERT_EQ(watch.faults, std::vector<std::string>{}) << "read in the picture";
        ASSERT_FALSE(headless::SpeakerOn());
        ASSERT_EQ(headless::ConsoleOutput(), "");
        ASSERT_EQ(headless::Screen(), nullptr) << "the display is still open";
        if (!quiz) continue;  // a level whose quiz is still to come ends after its pages

        const Reading reading = ReadBack();
        ASSERT_EQ(reading.error, "");
        ASSERT_TRUE(reading.scorePage);
        ASSERT_EQ(reading.scoreShown, std::to_string(reading.expectedScore));
        const std::vector<device::TraceEvent> texts = Texts();
        ASSERT_EQ(texts.back().text, "Press <Enter> to exit:");
    }
}

INSTANTIATE_TEST_SUITE_P(LessonsAndAdapters, Soak, testing::ValuesIn(EveryLessonOnEveryScreen()), LessonCaseName);

}  // namespace
