// The file of one save slot, "savegame\" + n + ".sav": every file of
// "current\" packed into one archive, so a slot is replaced in one rename and
// is either the old save or the new one, never a mixture.
//
// Layout (numbers little-endian):
//   8 bytes  "MORVSLOT"
//   2 bytes  format version, 1
//   2 bytes  number of files
//   per file, in name order: 1 byte name length, the name, 4 bytes size,
//            the bytes
//   4 bytes  CRC-32 of everything before it
// Names are plain DOS 8.3 names (letters, digits, '_' and '-', one dot), so
// unpacking can only ever write inside "current\".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace menu {

struct SlotFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// "savegame\3.sav", and "savegame\3.ide", the label the chooser shows for it.
std::string SlotArchiveFile(int16_t slot);
std::string SlotLabelFile(int16_t slot);

constexpr uint32_t kMaxSlotFiles = 512;
constexpr uint32_t kMaxSlotFileSize = 16u << 20;

bool IsConfinedSlotName(const std::string& name);

// The archive's closing CRC-32 (reflected, polynomial EDB88320h) of `size` bytes.
uint32_t SlotArchiveCrc32(const uint8_t* data, size_t size);

// Fatal on a name that is not confined, a repeated name or too many files.
std::vector<uint8_t> EncodeSlotArchive(std::vector<SlotFile> files);
// False, with the reason in `why`, for a cut, altered or foreign archive.
bool DecodeSlotArchive(const std::vector<uint8_t>& archive, std::vector<SlotFile>& files, std::string& why);

// For the game-data builder: the archive of every file of a host folder
// (the new game's starting state), the same bytes for the same files.
std::vector<uint8_t> SlotArchiveOfFolder(const std::string& hostFolder);
void PackFolderIntoSlotArchive(const std::string& hostFolder, const std::string& hostArchivePath);

}  // namespace menu
