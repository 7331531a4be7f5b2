#pragma once
// An exclusive lock on a lock file in a data directory, held for this object's lifetime, so two
// processes never share one store. The lock goes with the process, even when it is killed.
#include <filesystem>
#include <string>

namespace vanta {

class DataDirectoryLock {
public:
    // Throws IOError when another holder has the lock or the lock file cannot be opened.
    DataDirectoryLock(const std::filesystem::path& directory, const std::string& fileName);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    // Whether someone (this process included) holds the lock now; a missing lock file is not held.
    // Nothing is created.
    static bool IsHeld(const std::filesystem::path& directory, const std::string& fileName);
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    int _fd;
};

} // namespace vanta
