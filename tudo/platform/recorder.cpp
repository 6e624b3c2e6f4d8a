#include "tudo/platform/recorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tudo/platform/failure.h"
#include "tudo/platform/host_clock.h"

namespace tudo::platform {
namespace {

int recordFd = -1;  // this process's view of the machine's recordFd

std::string RecordName() {
    const char* name = std::getenv("MORVANE_RECORD");
    return name ? name : "";
}

// The seed every program takes: MORVANE_SEED read as the programs read it,
// else one from the clock, as they would have made.
uint32_t SessionSeed() {
    const char* seed = std::getenv("MORVANE_SEED");
    if (seed && *seed) return uint32_t(std::strtoul(seed, nullptr, 10));
    const WallClock now = HostWallClock();
    return uint32_t(now.seconds * 1000003u ^ now.nanoseconds);
}

}  // namespace

std::string ScriptTime(uint64_t us) {
    std::string text = std::to_string(us / 1000);
    if (const uint64_t rest = us % 1000) {
        char part[8];
        std::snprintf(part, sizeof part, ".%03u", unsigned(rest));
        text += part;
    }
    return text;
}

std::string ScriptLine(const ScriptEvent& e) {
    std::string line = ScriptTime(e.us) + " ";
    switch (e.kind) {
        case ScriptKind::Key: line += "key " + std::to_string(e.a) + (e.b ? " down" : " up"); break;
        case ScriptKind::Mouse:
            line += "mouse " + std::to_string(e.a) + " " + std::to_string(e.b) + " " + std::to_string(e.c);
            break;
        case ScriptKind::Shot: line += "shot " + e.file; break;
        case ScriptKind::Stop: line += "stop"; break;
        case ScriptKind::Ask: line += "ask"; break;
        case ScriptKind::Clock: line += "clock " + std::to_string(e.value); break;
        case ScriptKind::Seed: line += "seed " + std::to_string(e.value); break;
    }
    return line + "\n";
}

std::string RecordingHeader(uint32_t seed, uint64_t tickBaseUs) {
    ScriptEvent seedLine, clockLine;
    seedLine.kind = ScriptKind::Seed;
    seedLine.value = seed;
    clockLine.kind = ScriptKind::Clock;
    clockLine.value = tickBaseUs;
    return "# A Morvane session recorded with MORVANE_RECORD. Replay it in a copy of the game directory as it\n"
           "# was at the start: MORVANE_VIDEO=headless MORVANE_SCRIPT=this-file MORVANE_SEED=" +
           std::to_string(seed) + "\n" + ScriptLine(seedLine) + ScriptLine(clockLine);
}

RecordFile StartRecording() {
    if (recordFd >= 0) close(recordFd);  // a test's earlier machine
    recordFd = -1;
    const std::string name = RecordName();
    if (name.empty()) return {};
    // Opening the recording empties it: it must not be the script this
    // session is about to play.
    struct stat recorded, played;
    const char* script = std::getenv("MORVANE_SCRIPT");
    if (script && *script && stat(name.c_str(), &recorded) == 0 && stat(script, &played) == 0 &&
        recorded.st_dev == played.st_dev && recorded.st_ino == played.st_ino)
        Fail("the recording " + name + " (MORVANE_RECORD) is the script the session plays (MORVANE_SCRIPT); record "
             "into another file");
    // Inherited by every program of the session, which all write to it.
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0644);
    if (fd < 0) Fail("cannot write the recording " + name + " (MORVANE_RECORD): " + std::strerror(errno));
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        Fail("the recording " + name + " (MORVANE_RECORD) is not a plain file");
    }
    recordFd = fd;
    return {fd, uint64_t(st.st_dev), uint64_t(st.st_ino)};
}

void WriteRecordingHeader(uint64_t tickBaseUs) {
    if (recordFd < 0) return;
    const uint32_t seed = SessionSeed();
    setenv("MORVANE_SEED", std::to_string(seed).c_str(), 1);
    Record(RecordingHeader(seed, tickBaseUs));
}

void AttachRecording(const RecordFile& file) {
    recordFd = -1;
    if (file.fd < 0) return;
    // Only the very file the first program opened: a program started with
    // a copied environment may hold something else under that number.
    struct stat st;
    if (fstat(file.fd, &st) == 0 && uint64_t(st.st_dev) == file.device && uint64_t(st.st_ino) == file.inode)
        recordFd = file.fd;
}

void CloseRecording() {
    if (recordFd >= 0) close(recordFd);
    recordFd = -1;
}

bool Recording() { return recordFd >= 0; }

void Record(const std::string& lines) {
    if (recordFd < 0) return;
    size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = write(recordFd, lines.data() + done, lines.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const std::string why = n < 0 ? std::strerror(errno) : "nothing written";
            recordFd = -1;  // said once
            Fail("cannot write the recording " + RecordName() + " (MORVANE_RECORD): " + why);
        }
        done += size_t(n);
    }
}

}  // namespace tudo::platform
