// Game files by their DOS names ("current\main.dat", "gif\Rhero.ros").
// Every name is taken relative to the game directory (the working directory
// the program started in), matched without regard to case, and confined to
// that directory: names also come from data files.
//
// An installed game's directory is two folders seen as one
// (platform/host_folders.h): the player's folder, the working folder, and
// the data folder that MORVANE_DATA names. A name is read from the player's
// folder when it is there, else from the data; everything written (a
// replace, a rename, a new folder, a replace's temporary file, the journal)
// goes to the player's folder, so the data is never changed, and a file
// written there hides the data's from then on. A deletion deletes the
// player's file only: a name the data has stays visible from the data. The
// game deletes only what it wrote itself (the files of current\, which the
// data holds none of, the save slots 1 to 9 and stat.dat), so a name it
// deletes is gone; the data's new-game slot 0 is never erased. Without
// MORVANE_DATA the game directory is the working folder alone.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tudo {

// Maps a DOS name to the host path it is read from: relative to the working
// folder, or an absolute path into the data folder. An existing
// file or folder is found whatever the case of its name; a part that does not
// exist yet is given in lower case, which is how the game creates its files.
// Each folder is listed once and its listing kept until this program
// changes that folder through these calls (a write, rename, deletion or new
// folder, the journal's too) or moves to another working folder. A name the
// kept listing lacks is looked up once more in a new listing, so a file
// another program made since is found; a kept name the disk no longer has
// (another program removed it) is looked up anew by the calls that look at
// the disk (FileExists, FileLength, NameInUse, ReadFileBytes). Both folders
// keep their listings so: a name the kept listings of the player's folder
// lacks and those of the data hold is read from the data without a new
// listing of the player's folder, so a file that another program (not this
// one) put in the player's folder over a data file since this program last
// listed that folder is seen once this program changes or lists it again.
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

// The whole file; Fatal naming the file (and the data folder when it is
// the data's) when it is missing or unreadable,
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

// Deletes one file; a missing file is no error. A file of the data stays.
void DeleteFile(const std::string& dosName);

// Deletes every file matching a DOS wildcard in its last part
// ("current\*.*", "savegame\3.*"). Folders are left alone, and so are the
// data's files.
void DeleteMatching(const std::string& dosPattern);

// Renames (replacing the target) within the game directory. Fatal for a
// file that only the data has: renaming it would change the data.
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
// folders the game writes, in the player's folder), as each program does when it starts; those of
// a program still running are kept. Returns how many went.
int RemoveLeftoverTemporaryFiles();

// Makes this game folder the program's for its session; fatal when another
// session plays in it already (a program the session started shares it).
// Started by hand with MORVANE_DATA set, the program first enters the
// player's folder, as the session's first program does.
// For the programs that make no machine of their own (the others claim it
// as they make theirs).
void ClaimGameFolder();

// Creates the folder (and its parents) in the player's folder when missing.
void MakeFolder(const std::string& dosName);

struct FolderEntry {
    std::string name;
    bool plainFile = false;  // not a folder, a device or a broken link
};
// The entries of a folder ("current"), by name in sorted order. Names that
// begin with a dot are left out: they are a whole-file replace in progress
// or the host's hidden files, never the game's. Fatal when the folder
// cannot be listed ("cannot list current\") or an entry cannot be looked
// at. An installed game lists the folder of both: a name of the player's
// folder hides the data's of that name, whatever the case.
std::vector<FolderEntry> ListFolder(const std::string& dosFolder);
// The same for a folder named by its host path, which the data builder
// reads its sources from; the messages name the host path.
std::vector<FolderEntry> ListHostFolder(const std::string& hostFolder);

// DOS wildcard match of one name part, without regard to case;
// "*.*" matches names with no dot too.
bool WildcardMatch(const std::string& pattern, const std::string& name);

}  // namespace tudo
