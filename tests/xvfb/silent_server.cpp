// silent_server - a server that accepts connections and never answers (or
// answers a little and then stalls), for the tests of a display or sound
// server that has hung.
//
//   silent_server PATH [SAYS]
//       listens on the Unix socket PATH ("@NAME": the abstract name NAME),
//       prints "ready", then accepts every connection, sends it what SAYS
//       names and keeps it open without another word until killed:
//         (nothing)  nothing at all
//         byte       one byte, the first of an X server's reply
//         garbage    64 bytes that are no reply
//         half       the start of an X server's "accepted" reply, which
//                    promises 400 bytes more than it sends
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: silent_server PATH [byte|garbage|half]\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string says = argc == 3 ? argv[2] : "";
    std::vector<unsigned char> words;
    if (says == "byte") {
        words = {1};
    } else if (says == "garbage") {
        unsigned x = 12345;
        for (int i = 0; i < 64; ++i) {
            x = x * 1103515245u + 12345u;
            words.push_back(static_cast<unsigned char>(x >> 16 | 0x80));
        }
    } else if (says == "half") {
        // Accepted, protocol 11.0, 100 units (400 bytes) to follow; 24 sent.
        words = {1, 0, 11, 0, 0, 0, 100, 0};
        words.resize(32, 0);
    } else if (!says.empty()) {
        std::fprintf(stderr, "silent_server: unknown reply %s\n", says.c_str());
        return 2;
    }
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return 2;
    std::memcpy(addr.sun_path, path.data(), path.size());
    socklen_t len = socklen_t(offsetof(sockaddr_un, sun_path) + path.size());
    if (path[0] == '@') {
        addr.sun_path[0] = '\0';
    } else {
        unlink(path.c_str());
        ++len;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd, 16) != 0) {
        std::perror("silent_server");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::vector<int> held;
    for (;;) {
        const int c = accept(fd, nullptr, nullptr);
        if (c < 0) continue;
        if (!words.empty() && write(c, words.data(), words.size()) < 0) std::perror("silent_server");
        held.push_back(c);
    }
}
