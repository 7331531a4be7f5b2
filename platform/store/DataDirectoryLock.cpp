#include "DataDirectoryLock.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vanta {

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory, const std::string& fileName) {
    auto path = directory / fileName;
    // Close-on-exec, so a program started from here does not keep the directory locked.
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0) {
        throw IOError("Cannot open the lock file " + path.string() + ": " + std::strerror(errno));
    }
    // flock locks belong to the open file, so a second opener in this same process is refused too.
    if (::flock(_fd, LOCK_EX | LOCK_NB) != 0) {
        int error = errno;
        ::close(_fd);
        if (error == EWOULDBLOCK) {
            throw IOError("The data directory " + directory.string() + " is in use by another process.");
        }
        throw IOError("Cannot lock the lock file " + path.string() + ": " + std::strerror(error));
    }
}

bool DataDirectoryLock::IsHeld(const std::filesystem::path& directory, const std::string& fileName) {
    const auto path = directory / fileName;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also releases the lock if it was just taken
    return held;
}

DataDirectoryLock::~DataDirectoryLock() {
    ::close(_fd);
}

} // namespace vanta
