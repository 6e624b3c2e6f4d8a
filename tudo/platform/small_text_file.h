// A user's small text file (the window's settings, the desktop's folder
// names) read whole. Anything but a plain file reads as empty, so a FIFO
// or a device of that name can never hold the window up; past 64 KiB it is
// not such a file and the rest is left unread.
#pragma once
#include <string>

namespace tudo::platform {

std::string ReadSmallTextFile(const std::string& path);

}  // namespace tudo::platform
