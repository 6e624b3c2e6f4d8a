/*
 * Keeps one spawner process alive behind two pipes and has it run each child on request.
 * StartSpawner must succeed before RunChild. A request is a 32-bit length followed by that many
 * bytes, and the reply is one raw SpawnAnswer, so exchanges go strictly one at a time over the
 * shared descriptors.
 */
#include "tests/tools/soak/child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "tests/tools/soak/spawn_answer.h"

namespace soak {
namespace {

int toSpawner = -1, fromSpawner = -1;
pid_t spawner = -1;

bool WriteFully(const void* from, size_t size) {
    const char* at = static_cast<const char*>(from);
    while (size > 0) {
        // A pipe may take only part of the data, so the loop goes on from where the last write
        // stopped.
        const ssize_t n = write(toSpawner, at, size);
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

bool ReadFully(void* into, size_t size) {
    char* at = static_cast<char*>(into);
    while (size > 0) {
        const ssize_t n = read(fromSpawner, at, size);
        if (n <= 0) return false;
        at += n;
        size -= size_t(n);
    }
    return true;
}

}  // namespace

bool StartSpawner(const std::string& path) {
    int requests[2], answers[2];
    if (pipe(requests) != 0 || pipe(answers) != 0) return false;
    spawner = fork();
    if (spawner < 0) return false;
    if (spawner == 0) {
        dup2(requests[0], 0);
        dup2(answers[1], 1);
        // The copies on 0 and 1 remain. A write end left open here would keep the spawner from
        // ever seeing end of file on its input.
        close(requests[0]), close(requests[1]), close(answers[0]), close(answers[1]);
        execl(path.c_str(), "soak_spawner", static_cast<char*>(nullptr));
        // Reached only if execl fails; _exit skips the parent's inherited exit handlers and
        // unflushed output.
        _exit(127);
    }
    close(requests[0]);
    close(answers[1]);
    toSpawner = requests[1];
    fromSpawner = answers[0];
    return true;
}

ChildEnd RunChild(const ChildRun& run) {
    std::string request;
    // Every field ends in a NUL byte: a timeout of 120 travels as "120" and a zero.
    auto add = [&request](const std::string& field) { request.append(field).push_back('\0'); };
    add(std::to_string(run.timeoutSeconds));
    add(run.workDir);
    add(run.output);
    add(run.program);
    // The count shows where the arguments stop; the variables after them run to the end of the
    // request.
    add(std::to_string(run.args.size()));
    for (const std::string& a : run.args) add(a);
    for (const auto& [name, value] : run.env) add(name + "=" + value);
    ChildEnd end;
    const uint32_t length = uint32_t(request.size());
    SpawnAnswer answer = {};
    if (!WriteFully(&length, sizeof length) || !WriteFully(request.data(), request.size()) ||
        !ReadFully(&answer, sizeof answer))
        return end;
    end.status = answer.status;
    end.signal = answer.signal;
    end.hung = answer.hung != 0;
    end.peakKb = answer.peakKb;
    end.seconds = answer.seconds;
    return end;
}

void StopSpawner() {
    if (spawner <= 0) return;
    close(toSpawner);
    close(fromSpawner);
    // The pipes are closed first, since the spawner could otherwise wait for a request while this
    // waits for it.
    waitpid(spawner, nullptr, 0);
    spawner = -1;
}

}  // namespace soak
