// Preloaded (LD_PRELOAD) into every program of a measured session: when a
// program ends, it appends "NAME PEAK_KB" (VmHWM, the peak resident size)
// to the file that MORVANE_BENCH_PEAK names.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool ReadSmallFile(const char* path, char* buf, size_t size) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ssize_t n = read(fd, buf, size - 1);
    close(fd);
    if (n <= 0) return false;
    buf[n] = 0;
    return true;
}

__attribute__((destructor)) void WritePeak() {
    const char* out = std::getenv("MORVANE_BENCH_PEAK");
    if (!out || !*out) return;
    char name[64], status[8192];
    if (!ReadSmallFile("/proc/self/comm", name, sizeof name) || !ReadSmallFile("/proc/self/status", status, sizeof status))
        return;
    name[std::strcspn(name, "\n")] = 0;
    const char* hwm = std::strstr(status, "VmHWM:");
    if (!hwm) return;
    char line[128];
    int n = std::snprintf(line, sizeof line, "%s %ld\n", name, std::strtol(hwm + 6, nullptr, 10));
    int fd = open(out, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    ssize_t ignored = write(fd, line, size_t(n));
    (void)ignored;
    close(fd);
}

}  // namespace
