#include "platform/registry/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::registry {

namespace {

// Closes the descriptor and, unless released, removes the temporary file.
class TemporaryFile {
public:
    TemporaryFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    int fd() const { return fd_; }
    bool close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void release() { path_.clear(); }

private:
    int fd_;
    std::string path_;
};

std::string describe(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    std::string pattern = path + ".tmp-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = describe("cannot create a temporary file for", path);
        return false;
    }
    TemporaryFile temporary(fd, name.data());
    ::fchmod(fd, 0644);  // mkstemp makes it private; the file is an ordinary data file

    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, p, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (error) *error = describe("cannot write", name.data());
            return false;
        }
        p += written;
        left -= size_t(written);
    }
    if (::fsync(fd) != 0) {
        if (error) *error = describe("cannot flush", name.data());
        return false;
    }
    if (!temporary.close()) {
        if (error) *error = describe("cannot close", name.data());
        return false;
    }
    if (::rename(name.data(), path.c_str()) != 0) {
        if (error) *error = describe("cannot replace", path);
        return false;
    }
    temporary.release();
    // Make the rename itself durable.
    int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool readWholeFile(const std::string& path, std::string* bytes, bool* missing, std::string* error) {
    *missing = false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            *missing = true;
            return false;
        }
        if (error) *error = describe("cannot open", path);
        return false;
    }
    bytes->clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            if (error) *error = describe("cannot read", path);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        bytes->append(buffer, size_t(got));
    }
    ::close(fd);
    return true;
}

}  // namespace platform::registry
