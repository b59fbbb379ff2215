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
//   silent_server PATH relay UPSTREAM
//       a relay to the X server listening on the Unix socket UPSTREAM: each
//       connection's opening goes to that server and its whole set-up reply
//       comes back, and then nothing more passes either way (a server that
//       accepted the client and then stalls)
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads exactly `n` bytes into `into`; false at the end or on an error.
bool ReadAll(int fd, unsigned char* into, std::size_t n) {
    while (n > 0) {
        const ssize_t got = read(fd, into, n);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        n -= std::size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

// Reads one X message made of a fixed head and a tail whose length the head
// gives (`tailOf`), appending both to `bytes`.
template <typename TailOf>
bool ReadMessage(int fd, std::size_t head, TailOf tailOf, std::vector<unsigned char>& bytes) {
    const std::size_t at = bytes.size();
    bytes.resize(at + head);
    if (!ReadAll(fd, bytes.data() + at, head)) return false;
    const std::size_t tail = tailOf(bytes.data() + at);
    bytes.resize(at + head + tail);
    return ReadAll(fd, bytes.data() + at + head, tail);
}

std::size_t Pad4(std::size_t n) { return (n + 3) / 4 * 4; }

// Passes the client's opening to a new connection to `upstream` and the
// server's set-up reply back; the upstream socket stays open (or -1).
int RelaySetup(int client, const std::string& upstream) {
    std::vector<unsigned char> opening, reply;
    if (!ReadMessage(client, 12, [](const unsigned char* h) {
            const bool lsb = h[0] == 'l';
            auto u16 = [lsb](const unsigned char* p) { return lsb ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; };
            return Pad4(std::size_t(u16(h + 6))) + Pad4(std::size_t(u16(h + 8)));
        }, opening))
        return -1;
    const bool lsb = opening[0] == 'l';
    const int server = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, upstream.data(), std::min(upstream.size(), sizeof addr.sun_path - 1));
    if (server < 0 || connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        !WriteAll(server, opening) ||
        !ReadMessage(server, 8, [lsb](const unsigned char* h) {
            return std::size_t(4) * std::size_t(lsb ? h[6] | h[7] << 8 : h[6] << 8 | h[7]);
        }, reply) ||
        !WriteAll(client, reply)) {
        std::perror("silent_server relay");
        if (server >= 0) close(server);
        return -1;
    }
    return server;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && !(argc == 4 && std::string(argv[2]) == "relay")) {
        std::fprintf(stderr, "usage: silent_server PATH [byte|garbage|half | relay UPSTREAM]\n");
        return 2;
    }
    const std::string path = argv[1];
    const std::string says = argc >= 3 ? argv[2] : "";
    const std::string upstream = argc == 4 ? argv[3] : "";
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
    } else if (!says.empty() && says != "relay") {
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
        if (says == "relay") {
            const int server = RelaySetup(c, upstream);
            if (server >= 0) held.push_back(server);
        }
        if (!words.empty() && write(c, words.data(), words.size()) < 0) std::perror("silent_server");
        held.push_back(c);
    }
}
