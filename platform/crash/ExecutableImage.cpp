/*
 * Finds the running program's file and its address range, through /proc and the loader's object
 * list. Running does the work on its first call and hands out the same object afterwards.
 */
#include "ExecutableImage.h"

#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

namespace vanta {

namespace {

ExecutableImage Find() {
    ExecutableImage image;
    std::error_code error;
    image.Path = std::filesystem::read_symlink("/proc/self/exe", error).string();
    struct stat file {};
    // If the link cannot be read or the file is gone, Identity stays empty.
    if (!image.Path.empty() && ::stat(image.Path.c_str(), &file) == 0) {
        image.Identity = std::to_string(file.st_dev) + " " + std::to_string(file.st_ino) + " " +
                         std::to_string(file.st_mtim.tv_sec) + "." + std::to_string(file.st_mtim.tv_nsec);
    }
    // The program itself is the first object the loader lists.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            auto& found = *static_cast<ExecutableImage*>(data);
            found.Bias = info->dlpi_addr;
            // Starts at the maximum so the first loaded segment lowers it. Without one, Start
            // stays above End and Contains is false for every address.
            found.Start = std::numeric_limits<std::uintptr_t>::max();
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type == PT_LOAD) {
                    found.Start = std::min<std::uintptr_t>(found.Start, info->dlpi_addr + segment.p_vaddr);
                    found.End = std::max<std::uintptr_t>(found.End,
                                                         info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
                }
            }
            // Non-zero ends the walk; going on would overwrite the result with the shared
            // libraries.
            return 1;
        },
        &image);
    return image;
}

} // namespace

const ExecutableImage& ExecutableImage::Running() {
    // Find allocates strings, so the first call belongs before a crash.
    static const ExecutableImage image = Find();
    return image;
}

} // namespace vanta
