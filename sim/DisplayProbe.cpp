#include "sim/DisplayProbe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace sim {

namespace {

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool connectLocal(const std::string& path, bool abstract) {
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    if (path.size() + offset >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return connect(socket.fd(), reinterpret_cast<sockaddr*>(&address), length) == 0;
}

bool connectRemote(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool answered = false;
    for (addrinfo* each = found; each && !answered; each = each->ai_next) {
        Socket socket(::socket(each->ai_family, each->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, each->ai_protocol));
        if (socket.fd() < 0) continue;
        if (connect(socket.fd(), each->ai_addr, each->ai_addrlen) == 0) {
            answered = true;
            break;
        }
        if (errno != EINPROGRESS) continue;
        pollfd waiting{socket.fd(), POLLOUT, 0};
        if (poll(&waiting, 1, 3000) != 1) continue;
        int problem = 0;
        socklen_t size = sizeof problem;
        answered = getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &problem, &size) == 0 && problem == 0;
    }
    freeaddrinfo(found);
    return answered;
}

}  // namespace

bool xServerAnswers(const std::string& display) {
    size_t colon = display.rfind(':');
    if (colon == std::string::npos || colon + 1 >= display.size()) return false;
    std::string host = display.substr(0, colon);
    int number = 0;
    size_t i = colon + 1;
    for (; i < display.size() && display[i] >= '0' && display[i] <= '9'; ++i) {
        number = number * 10 + (display[i] - '0');
        if (number > 65535 - 6000) return false;
    }
    if (i == colon + 1) return false;
    // An optional screen: a full stop and its number, nothing else.
    if (i < display.size()) {
        if (display[i] != '.' || i + 1 == display.size()) return false;
        for (size_t j = i + 1; j < display.size(); ++j)
            if (display[j] < '0' || display[j] > '9') return false;
    }
    if (host.empty() || host == "unix") {
        std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        return connectLocal(path, false) || connectLocal(path, true);
    }
    return connectRemote(host, 6000 + number);
}

}  // namespace sim
