// silent_server - a server that accepts connections and never answers, for
// the tests of a display or sound server that has hung.
//
//   silent_server PATH   listens on the Unix socket PATH ("@NAME": the
//                        abstract name NAME), prints "ready", then accepts
//                        every connection and keeps it open without a word
//                        until killed.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: silent_server PATH\n");
        return 2;
    }
    const std::string path = argv[1];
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
        if (c >= 0) held.push_back(c);
    }
}
