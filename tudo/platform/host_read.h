// Reading a whole host file with a bound on its size (host_limits.h gives
// the bounds), so that a file that is not what the game wrote can neither
// hang the program nor fill its memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo::platform {

enum class HostRead {
    Done,
    Missing,       // nothing of that name, or it cannot be opened
    Folder,        // a folder where a file was expected
    NotPlainFile,  // a device, a FIFO or a socket
    TooLarge,      // longer than the bound; `size` says how long, or -1
    Failed,        // a read error; `why` says which
};

// Reads the plain file at `path` whole when it holds at most `limit` bytes.
// A folder, a device or a FIFO is refused before any byte is read (the
// open never waits for a FIFO's writer), and a file longer than `limit` is
// refused by its size, or when it grows past the bound while it is read.
HostRead ReadHostFile(const std::string& path, int64_t limit, std::vector<uint8_t>& bytes, int64_t& size,
                      std::string& why);

}  // namespace tudo::platform
