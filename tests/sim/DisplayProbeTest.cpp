// Whether an X server answers on a display name: a listening socket stands in for the server.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "sim/DisplayProbe.h"

namespace {

// A listening socket at the abstract name an X server takes for display `number`, or at its
// TCP port on the loopback: nothing on the file system is touched.
class FakeServer {
public:
    static FakeServer local(int number) {
        FakeServer server(socket(AF_UNIX, SOCK_STREAM, 0));
        std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.data(), name.size());
        socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
        server.listening_ = bind(server.fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                            listen(server.fd_, 4) == 0;
        return server;
    }
    static FakeServer tcp(int number) {
        FakeServer server(socket(AF_INET, SOCK_STREAM, 0));
        int reuse = 1;
        setsockopt(server.fd_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(6000 + number));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        server.listening_ = bind(server.fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                            listen(server.fd_, 4) == 0;
        return server;
    }
    FakeServer(FakeServer&& other) noexcept : fd_(other.fd_), listening_(other.listening_) { other.fd_ = -1; }
    ~FakeServer() { stop(); }
    void stop() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    bool listening() const { return listening_; }

private:
    explicit FakeServer(int fd) : fd_(fd) {}
    int fd_;
    bool listening_ = false;
};

// Display numbers far above what a desk uses, so no real server is met.
constexpr int localNumber = 4711;
constexpr int tcpNumber = 3917;

TEST(DisplayProbe, ALocalServerAnswersUnderEveryFormOfItsName) {
    std::string n = std::to_string(localNumber);
    EXPECT_FALSE(sim::xServerAnswers(":" + n)) << "a server is already there";
    FakeServer server = FakeServer::local(localNumber);
    ASSERT_TRUE(server.listening());
    for (std::string name : {":" + n, ":" + n + ".0", "unix:" + n, "unix:" + n + ".1"})
        EXPECT_TRUE(sim::xServerAnswers(name)) << name;
    EXPECT_FALSE(sim::xServerAnswers(":" + std::to_string(localNumber + 1)));
    server.stop();
    EXPECT_FALSE(sim::xServerAnswers(":" + n)) << "the server has gone";
}

TEST(DisplayProbe, ARemoteServerAnswersOnItsPort) {
    std::string n = std::to_string(tcpNumber);
    FakeServer server = FakeServer::tcp(tcpNumber);
    if (!server.listening()) GTEST_SKIP() << "port " << 6000 + tcpNumber << " is taken";
    EXPECT_TRUE(sim::xServerAnswers("127.0.0.1:" + n));
    EXPECT_TRUE(sim::xServerAnswers("127.0.0.1:" + n + ".0"));
    EXPECT_FALSE(sim::xServerAnswers("127.0.0.1:" + std::to_string(tcpNumber + 1)));
    server.stop();
    EXPECT_FALSE(sim::xServerAnswers("127.0.0.1:" + n));
}

// Refused by their form alone, whatever servers this machine runs.
TEST(DisplayProbe, NamesThatAreNoDisplayAreRefused) {
    for (const char* name : {"", ":", "0", ":x", ":1x", ":1.", ":1.x", ":1.0.0", "host", ":99999999", "nosuchhost.invalid:0"})
        EXPECT_FALSE(sim::xServerAnswers(name)) << "[" << name << "]";
}

}  // namespace
