/*
 * Takes the available memory from /proc/meminfo, else multiplies free pages by page size.
 */
#include "tudo/platform/host_memory.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace tudo::platform {

int64_t HostFreeMemory() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    int64_t kilobytes;
    std::string unit;
    // Each pass reads three words, so a line without a unit soon ends the loop at a failed number.
    while (meminfo >> key >> kilobytes >> unit)
        if (key == "MemAvailable:") return kilobytes * 1024;
    long pages = sysconf(_SC_AVPHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? int64_t(pages) * pageSize : 0;
}

}  // namespace tudo::platform
