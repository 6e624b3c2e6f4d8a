// One change to current\ made of several files, which lands all together
// or not at all. A program opens a change on its way out; from then on the
// files of current\ it writes, renames or deletes are held in memory (and
// read back from there) until it commits. Committing writes each new file
// under a staged name, then the journal current\.journal that lists them,
// synced: from that moment the change counts. Then the staged files are
// renamed into place and the journal deleted. A program stopped anywhere
// on that way is put right by the next one to start: a whole journal is
// carried out, staged files without one are deleted.
//
// Only the files directly in current\ are held; DeleteMatching and
// ListFolder see the disk, not a change in memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo {

// Opens a change; one already open goes on.
void BeginChange();
// Puts the open change in place, as above; nothing when none is open.
// Fatal naming the file when one cannot be written: then the files of
// current\ are as before the change.
void CommitChange();
// Forgets the open change: current\ stays as it was before it.
void DropChange();
bool ChangeOpen();

// What every program that reads current\ does first: carries out a whole
// journal that a stopped program left, or deletes its staged files.
void FinishInterruptedChange();

// For the file layer (files.cpp), by host path. A file of the open change:
// gone (deleted or renamed away) or its new bytes.
struct HeldFile {
    bool gone = false;
    std::vector<uint8_t> bytes;
};
// The held state of the file; nullptr when no change holds it.
const HeldFile* FindHeldFile(const std::string& hostPath);
// Each takes the operation into the open change and says true, or says
// false when no change is open or the file is not directly in current\.
bool HoldWrite(const std::string& hostPath, const std::vector<uint8_t>& bytes);
bool HoldDelete(const std::string& hostPath);
// The source's bytes come from the change or the disk; Fatal naming
// `fromDos` when it has none.
bool HoldRename(const std::string& fromPath, const std::string& toPath, const std::string& fromDos);

}  // namespace tudo
