// The save-slot files "savegame\" + n + ".sav", as the save utility loads
// them into current\: a damaged archive hands out nothing; a sound one
// holds only confined, distinct names, unpacks inside current\ and packs
// again to the same files. Each input is tried as it is and with its
// checksum made right, so the file table behind the checksum is reached.
#include <algorithm>
#include <filesystem>

#include "menu/formats/slot_archive.h"
#include "tests/fuzz/fuzz_support.h"
#include "tudo/files.h"

namespace {

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void TryArchive(const std::vector<uint8_t>& archive) {
    fuzz::WriteGameFile("savegame/3.sav", archive.data(), archive.size());
    std::vector<menu::SlotFile> files = {{"stale.dat", {1}}};
    std::string why;
    const bool sound = menu::DecodeSlotArchive(tudo::ReadFileBytes(menu::SlotArchiveFile(3)), files, why);
    if (!sound) {
        fuzz::Require(files.empty() && !why.empty(), "a damaged archive handed out files or gave no reason");
        return;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        fuzz::Require(menu::IsConfinedSlotName(files[i].name), "an archive handed out the name " + files[i].name);
        for (size_t j = 0; j < i; ++j)
            fuzz::Require(Lower(files[i].name) != Lower(files[j].name), "an archive handed out " + files[i].name + " twice");
    }
    tudo::DeleteMatching("current\\*.*");
    for (const menu::SlotFile& file : files) tudo::WriteFileBytes("current\\" + file.name, file.bytes);
    size_t unpacked = 0;
    for (const auto& entry : std::filesystem::directory_iterator("current")) {
        fuzz::Require(entry.is_regular_file(), "unpacking made something other than a file in current");
        ++unpacked;
    }
    fuzz::Require(unpacked == files.size(), "the files did not all land in current as files of their own");
    tudo::DeleteMatching("current\\*.*");

    std::vector<menu::SlotFile> again;
    fuzz::Require(menu::DecodeSlotArchive(menu::EncodeSlotArchive(files), again, why),
                  "the files of a sound archive do not pack again: " + why);
    auto byName = [](const menu::SlotFile& x, const menu::SlotFile& y) { return Lower(x.name) < Lower(y.name); };
    std::sort(files.begin(), files.end(), byName);
    fuzz::Require(again.size() == files.size(), "packed again, the archive holds another number of files");
    for (size_t i = 0; i < files.size(); ++i)
        fuzz::Require(again[i].name == files[i].name && again[i].bytes == files[i].bytes,
                      "packed again, the archive holds other files");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EnterScratchGame();
    std::vector<uint8_t> archive(data, data + size);
    TryArchive(archive);
    if (size >= 4) {
        const uint32_t crc = menu::SlotArchiveCrc32(data, size - 4);
        for (int k = 0; k < 4; ++k) archive[size - 4 + k] = uint8_t(crc >> (8 * k));
        TryArchive(archive);
    }
    return 0;
}
