// sdl_speech.cpp - the desktop's words for a screen reader (device::SayText),
// spoken by speech-dispatcher, the service Linux screen readers speak
// through.
//
// Whether to speak is settled once the first frame is on the screen (a look
// through the processes takes a millisecond, which the first picture does not
// wait for; the words said before it, the title's, are kept until then): with
// LESSONKIT_SPEECH=on always, with =off never, and otherwise when a screen
// reader runs (Orca, a process of that name). Where nothing is spoken,
// nothing else changes: no library is loaded and no thread started.
//
// The library (libspeechd) is loaded when it is first needed, not linked:
// the programs start and run where it or the service is missing (it is not
// part of a minimal desktop), and they pay nothing for it until a pupil
// needs it. The words are handed to a thread of their own, which connects
// (the library starts the service where it is installed and not running)
// and speaks them in order, so that a service that is slow to start or
// stops answering never holds up the lesson; where the library or the
// service is missing the thread drops them. A new page (empty words) stops
// what is still being said of the last.

#include "device/sdl/sdl_internal.h"

#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

#if __has_include(<libspeechd.h>)
#include <libspeechd.h>
#define LESSONKIT_SPEECH 1
#endif

namespace device::sdl {

// What the main thread hands to the speaking thread.
struct Queue {
    std::mutex lock;
    std::condition_variable wake;
    struct Item {
        enum Kind { Say, Stop, Language } kind;
        std::string text;
    };
    std::deque<Item> items;
    bool closed = false;  // Reset: the thread ends at its next look
};

namespace {

SpeechState& speech = gSdl.speech;

// True when a process named `name` runs (its name as the kernel keeps it,
// /proc/PID/comm: the name and a newline).
bool ProcessRuns(const char* name) {
    DIR* proc = opendir("/proc");
    if (!proc) return false;
    const std::size_t length = std::strlen(name);
    bool found = false;
    char path[300], comm[32];
    while (const dirent* e = readdir(proc)) {
        if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
        std::snprintf(path, sizeof path, "/proc/%s/comm", e->d_name);
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const ssize_t n = read(fd, comm, sizeof comm);
        close(fd);
        if (n == ssize_t(length + 1) && std::memcmp(comm, name, length) == 0 && comm[length] == '\n') {
            found = true;
            break;
        }
    }
    closedir(proc);
    return found;
}

bool SpeechWanted() {
    const char* setting = std::getenv("LESSONKIT_SPEECH");
    if (setting && std::strcmp(setting, "on") == 0) return true;
    if (setting && std::strcmp(setting, "off") == 0) return false;
    return ProcessRuns("orca");
}

#if defined(LESSONKIT_SPEECH)

struct Library {
    decltype(&spd_open2) open = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_language) setLanguage = nullptr;
    decltype(&spd_close) close = nullptr;
};

bool Load(Library& lib) {
    void* so = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!so) return false;
    lib.open = reinterpret_cast<decltype(lib.open)>(dlsym(so, "spd_open2"));
    lib.say = reinterpret_cast<decltype(lib.say)>(dlsym(so, "spd_say"));
    lib.cancel = reinterpret_cast<decltype(lib.cancel)>(dlsym(so, "spd_cancel"));
    lib.setLanguage = reinterpret_cast<decltype(lib.setLanguage)>(dlsym(so, "spd_set_language"));
    lib.close = reinterpret_cast<decltype(lib.close)>(dlsym(so, "spd_close"));
    return lib.open && lib.say && lib.cancel && lib.setLanguage && lib.close;
}

// The speaking thread: connects, then speaks what it is handed until the
// queue is closed. Without the library or the service it drops it all.
void Speak(Queue* q) {
    Library lib;
    SPDConnection* c = nullptr;
    if (Load(lib)) {
        char* error = nullptr;
        c = lib.open("fraction-lessons", "lesson", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        std::free(error);
    }
    std::unique_lock<std::mutex> hold(q->lock);
    for (;;) {
        q->wake.wait(hold, [q] { return q->closed || !q->items.empty(); });
        if (q->closed) break;
        const Queue::Item item = std::move(q->items.front());
        q->items.pop_front();
        if (!c) continue;
        hold.unlock();
        switch (item.kind) {
        case Queue::Item::Say: lib.say(c, SPD_MESSAGE, item.text.c_str()); break;
        case Queue::Item::Stop: lib.cancel(c); break;
        case Queue::Item::Language: lib.setLanguage(c, item.text.c_str()); break;
        }
        hold.lock();
    }
    hold.unlock();
    if (c) lib.close(c);
    delete q;
}

// Starts the speaking thread, with the ending signals and the start's
// deadline kept for the main thread.
Queue* StartSpeaking() {
    auto* q = new Queue;
    sigset_t block, old;
    sigfillset(&block);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    try {
        std::thread(Speak, q).detach();
    } catch (...) {
        delete q;
        q = nullptr;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return q;
}

#else

Queue* StartSpeaking() { return nullptr; }

#endif

void Hand(Queue::Item::Kind kind, const std::string& text) {
    if (!speech.queue) return;
    {
        std::lock_guard<std::mutex> hold(speech.queue->lock);
        speech.queue->items.push_back({kind, text});
    }
    speech.queue->wake.notify_one();
}

void Say(const std::string& words) {
    if (words.empty()) {
        Hand(Queue::Item::Stop, "");
    } else {
        Hand(Queue::Item::Say, words);
    }
}

}  // namespace

void SpeakAfterFirstFrame() {
    if (speech.frameShown) return;
    speech.frameShown = true;
    speech.decided = true;
    speech.on = SpeechWanted();
    if (speech.on) {
        speech.queue = StartSpeaking();
        Hand(Queue::Item::Language, speech.language);
        for (const std::string& words : speech.pending) Say(words);
    }
    speech.pending.clear();
    speech.pending.shrink_to_fit();
}

void ResetSpeech() {
    if (speech.queue) {
        {
            std::lock_guard<std::mutex> hold(speech.queue->lock);
            speech.queue->closed = true;
        }
        speech.queue->wake.notify_one();  // the thread frees the queue as it ends
    }
    speech = SpeechState{};
}

}  // namespace device::sdl

namespace device {

void SayText(const std::string& words) {
    using namespace device::sdl;
    SpeechState& s = gSdl.speech;
    if (!s.decided) {
        // Before the first frame: kept for it (a new page's "" forgets them).
        if (words.empty()) {
            s.pending.clear();
        } else {
            s.pending.push_back(words);
        }
        return;
    }
    if (s.on) Say(words);
}

void SetWordsLanguage(const std::string& code) {
    using namespace device::sdl;
    SpeechState& s = gSdl.speech;
    if (code == s.language) return;
    s.language = code;
    Hand(Queue::Item::Language, code);
}

}  // namespace device
