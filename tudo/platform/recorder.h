// The recording of a session (MORVANE_RECORD=FILE): every key, mouse change,
// shot and stop the programs took, at the machine time they took it, as an
// input script (script.h) that starts with the seed and the BIOS clock's
// start, so that the same game directory replayed headless with it as
// MORVANE_SCRIPT plays the same session. The first program of the session
// makes the file; every program writes its lines straight to it, so a
// program that fails leaves what it took.
#pragma once
#include <cstdint>
#include <string>

#include "tudo/platform/script.h"

namespace tudo::platform {

// A machine time as a script writes it: whole milliseconds, with the
// microseconds after a point when there are any ("1234", "1234.005").
std::string ScriptTime(uint64_t us);
// One event as a script line, with its newline.
std::string ScriptLine(const ScriptEvent& e);
// The lines a recording starts with.
std::string RecordingHeader(uint32_t seed, uint64_t tickBaseUs);

// The recording's file as the session's machine keeps it; fd -1 for none.
struct RecordFile {
    int fd = -1;
    uint64_t device = 0, inode = 0;
};

// The first program, making the machine: opens MORVANE_RECORD when it is
// set (a failure names the file), for every program of the session to
// inherit. Once the machine's clock is set, the header gives the session
// its seed: the one of MORVANE_SEED, or a new one that every program then
// takes from MORVANE_SEED.
RecordFile StartRecording();
void WriteRecordingHeader(uint64_t tickBaseUs);
// A program attached to the session: records to the file the first
// program opened, when it inherited that very file.
void AttachRecording(const RecordFile& file);
bool Recording();
// The first program's end.
void CloseRecording();
// Appends lines to the recording; a failed write names the file.
void Record(const std::string& lines);

}  // namespace tudo::platform
