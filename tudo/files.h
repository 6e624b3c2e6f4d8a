// Game files by their DOS names ("current\main.dat", "gif\Rhero.ros").
// Every name is taken relative to the game directory (the working directory
// the program started in), matched without regard to case, and confined to
// that directory: names also come from data files.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo {

// Maps a DOS name to a host path relative to the game directory. An existing
// file or folder is found whatever the case of its name; a part that does not
// exist yet is given in lower case, which is how the game creates its files.
// Each folder is listed once and its listing kept until this program
// changes that folder through these calls (a write, rename, deletion or new
// folder, the journal's too) or moves to another working folder. A name the
// kept listing lacks is looked up once more in a new listing, so a file
// another program made since is found; a kept name the disk no longer has
// (another program removed it) is looked up anew by the calls that look at
// the disk (FileExists, FileLength, NameInUse, ReadFileBytes).
// Refuses (Fatal) absolute names ("\x", "/x", "\\server\x"), drive
// letters (any ':'), ".." parts wherever they stand, NUL bytes and names
// longer than 255 characters. Other parts are plain host names: "..." or
// ". ." is a file of that name inside the folder, never a way up.
std::string HostPath(const std::string& dosName);

// Whether a plain file (not a folder) of that name is there; looking never
// creates it.
bool FileExists(const std::string& dosName);
// The length in bytes of a plain file; -1 when there is none of that name.
int64_t FileLength(const std::string& dosName);

// Whether anything (a file, a folder, a device) is there by that name.
bool NameInUse(const std::string& dosName);

// The whole file; Fatal naming the file when it is missing or unreadable,
// when it is a folder, a device or a FIFO, and when it is larger than any
// file of its kind the game writes (the bounds of platform/host_limits.h):
// such a file is refused before it is read.
std::vector<uint8_t> ReadFileBytes(const std::string& dosName);
// The same for a text file, whose lines are bounded too: Fatal naming the
// file and the line for a line longer than any the game writes.
std::vector<uint8_t> ReadTextFileBytes(const std::string& dosName);

// Replaces the file whole: the bytes go to a temporary file in the same
// folder, which is then renamed over the old one, so a crash or a full disk
// never leaves half a file. Fatal on failure, the old file left as it was.
void WriteFileBytes(const std::string& dosName, const std::vector<uint8_t>& bytes);
void WriteFileText(const std::string& dosName, const std::string& text);

// Deletes one file; a missing file is no error.
void DeleteFile(const std::string& dosName);

// Deletes every file matching a DOS wildcard in its last part
// ("current\*.*", "savegame\3.*"). Folders are left alone.
void DeleteMatching(const std::string& dosPattern);

// Renames (replacing the target) within the game directory.
void RenameFile(const std::string& fromDos, const std::string& toDos);

// Copies one file whole (through WriteFileBytes).
void CopyFile(const std::string& fromDos, const std::string& toDos);

// The same as WriteFileBytes for a file named by its host path, which the
// data builder writes; the message names the host path.
void WriteHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);

// A size limit (a shell's ulimit -f) fails a write with a message naming
// the file instead of ending the program in the middle of it, leaving its
// temporary file behind; every program calls this as it starts.
void IgnoreFileSizeSignal();

// Removes the temporary files that a program stopped in the middle of a
// replace left in the game directory, "current\" and "savegame\" (the
// folders the game writes), as each program does when it starts; those of
// a program still running are kept. Returns how many went.
int RemoveLeftoverTemporaryFiles();

// Makes this game folder the program's for its session; fatal when another
// session plays in it already (a program the session started shares it).
// For the programs that make no machine of their own (the others claim it
// as they make theirs).
void ClaimGameFolder();

// Creates the folder (and its parents) when missing.
void MakeFolder(const std::string& dosName);

struct FolderEntry {
    std::string name;
    bool plainFile = false;  // not a folder, a device or a broken link
};
// The entries of a folder ("current"), by name in sorted order. Names that
// begin with a dot are left out: they are a whole-file replace in progress
// or the host's hidden files, never the game's. Fatal when the folder
// cannot be listed ("cannot list current\") or an entry cannot be looked
// at.
std::vector<FolderEntry> ListFolder(const std::string& dosFolder);
// The same for a folder named by its host path, which the data builder
// reads its sources from; the messages name the host path.
std::vector<FolderEntry> ListHostFolder(const std::string& hostFolder);

// DOS wildcard match of one name part, without regard to case;
// "*.*" matches names with no dot too.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace tudo
