/*
 * Packs a set of files into one checksummed block of bytes and takes it apart again. The encoder
 * sorts the files, appends header, names, sizes and contents, and closes with the CRC of all that.
 * The decoder goes the other way round: it proves the marker and the CRC first, then walks the
 * file table with a Cursor. Both apply the same name rule and limits, but the encoder stops the
 * program on bad input while the decoder returns a reason.
 */
#include "menu/formats/slot_archive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tudo/fatal.h"
#include "tudo/files.h"

namespace menu {

uint32_t SlotArchiveCrc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0 minus the low bit is all ones or zero, so the polynomial is mixed in only when the bit
        // shifted out was 1.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

namespace {

constexpr char kMagic[8] = {'M', 'O', 'R', 'V', 'S', 'L', 'O', 'T'};
constexpr uint16_t kVersion = 1;

// Low byte first, whatever the host's own order: 0x0102 is stored as 02 01. Bits above 16 are
// dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads with every length checked against what is left.
struct Cursor {
    const std::vector<uint8_t>& bytes;
    size_t pos = 0;
    size_t end = 0;
    // Subtracting cannot overflow as pos + n could, but it relies on pos never passing end. The
    // Get methods check nothing themselves, so the room must be established before they are
    // called.
    bool Has(size_t n) const { return end - pos >= n; }
    uint32_t Get16() {
        uint32_t v = bytes[pos] | bytes[pos + 1] << 8;
        pos += 2;
        return v;
    }
    uint32_t Get32() {
        // The low half needs its own statement, because the two operands of | may be evaluated in
        // either order.
        uint32_t low = Get16();
        return low | Get16() << 16;
    }
};

}  // namespace

std::string SlotArchiveFile(int16_t slot) { return "savegame\\" + std::to_string(slot) + ".sav"; }
std::string SlotLabelFile(int16_t slot) { return "savegame\\" + std::to_string(slot) + ".ide"; }

bool IsConfinedSlotName(const std::string& name) {
    size_t dot = name.find('.');
    // The split is at the first dot; without one, substr takes the whole name. In "a.b.c" the
    // extension becomes "b.c", which passes the length test but fails below on its second dot.
    std::string base = name.substr(0, dot);
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string::npos && ext.empty()) return false;
    for (char c : base + ext)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return true;
}

// Takes the list by value so that it can sort its own copy. The order handed in therefore does not
// affect the bytes that come out.
std::vector<uint8_t> EncodeSlotArchive(std::vector<SlotFile> files) {
    if (files.size() > kMaxSlotFiles) tudo::Fatal("too many files for one save slot");
    // Names that differ only in case sort side by side, so a repeat is seen.
    std::sort(files.begin(), files.end(), [](const SlotFile& x, const SlotFile& y) {
        std::string lx = Lower(x.name), ly = Lower(y.name);
        return lx != ly ? lx < ly : x.name < y.name;
    });
    std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
    Put16(out, kVersion);
    Put16(out, uint32_t(files.size()));
    for (size_t i = 0; i < files.size(); ++i) {
        const SlotFile& file = files[i];
        if (!IsConfinedSlotName(file.name)) tudo::Fatal("cannot save a file named \"" + file.name + "\"");
        if (i > 0 && Lower(files[i - 1].name) == Lower(file.name))
            tudo::Fatal("two files named " + file.name + " in one save slot");
        if (file.bytes.size() > kMaxSlotFileSize) tudo::Fatal(file.name + " is too big for a save slot");
        // A confined name has at most 8 + 1 + 3 = 12 characters, so one byte holds its length.
        out.push_back(uint8_t(file.name.size()));
        out.insert(out.end(), file.name.begin(), file.name.end());
        Put32(out, uint32_t(file.bytes.size()));
        out.insert(out.end(), file.bytes.begin(), file.bytes.end());
    }
    Put32(out, SlotArchiveCrc32(out.data(), out.size()));
    return out;
}

namespace {

bool ReadArchive(const std::vector<uint8_t>& archive, std::vector<SlotFile>& files, std::string& why) {
    files.clear();
    // The smallest archive, with no files, is 16 bytes: 8 of marker, 2 of version, 2 of count and
    // 4 of CRC. Testing the size first keeps the comparison and the subtractions of 4 below within
    // the data.
    if (archive.size() < sizeof kMagic + 8 || !std::equal(std::begin(kMagic), std::end(kMagic), archive.begin())) {
        why = "it is not a save slot file";
        return false;
    }
    // The end stops short of the CRC, so no file entry can reach into it.
    Cursor in{archive, sizeof kMagic, archive.size() - 4};
    uint32_t stored = Cursor{archive, archive.size() - 4, archive.size()}.Get32();
    // Checked ahead of the version, so a damaged version field is reported as damage and not as
    // another version.
    if (stored != SlotArchiveCrc32(archive.data(), archive.size() - 4)) {
        why = "it is cut short or damaged (checksum mismatch)";
        return false;
    }
    if (in.Get16() != kVersion) {
        why = "it was written by another version of the game";
        return false;
    }
    uint32_t count = in.Get16();
    if (count > kMaxSlotFiles) {
        why = "it claims too many files";
        return false;
    }
    // Each break leaves before push_back, so the list stays shorter than count and the test after
    // the loop supplies the reason: a third file cut short leaves 2 of 3.
    for (uint32_t i = 0; i < count; ++i) {
        SlotFile file;
        if (!in.Has(1)) break;
        size_t nameLength = archive[in.pos++];
        // The 4 covers the size field behind the name, which Get32 reads unchecked.
        if (!in.Has(nameLength + 4)) break;
        file.name.assign(archive.begin() + long(in.pos), archive.begin() + long(in.pos + nameLength));
        in.pos += nameLength;
        uint32_t size = in.Get32();
        if (!IsConfinedSlotName(file.name)) {
            why = "it holds a file with a forbidden name";
            return false;
        }
        for (const SlotFile& earlier : files)
            if (Lower(earlier.name) == Lower(file.name)) {
                why = "it holds " + file.name + " twice";
                return false;
            }
        if (size > kMaxSlotFileSize || !in.Has(size)) break;
        file.bytes.assign(archive.begin() + long(in.pos), archive.begin() + long(in.pos + size));
        in.pos += size;
        files.push_back(std::move(file));
    }
    // The position is compared too, since surplus bytes after the last file would leave the count
    // correct.
    if (files.size() != count || in.pos != in.end) {
        why = "its file table does not match its length";
        return false;
    }
    return true;
}

}  // namespace

bool DecodeSlotArchive(const std::vector<uint8_t>& archive, std::vector<SlotFile>& files, std::string& why) {
    // Nothing of a damaged archive is handed out.
    bool sound = ReadArchive(archive, files, why);
    if (!sound) files.clear();
    return sound;
}

std::vector<uint8_t> SlotArchiveOfFolder(const std::string& hostFolder) {
    namespace fs = std::filesystem;
    std::vector<SlotFile> files;
    // Hidden files (the folder's .gitattributes) are not game files, and the
    // listing leaves them out.
    for (const tudo::FolderEntry& entry : tudo::ListHostFolder(hostFolder)) {
        fs::path path = fs::path(hostFolder) / entry.name;
        // A subfolder stops the packing; skipping it would leave the archive incomplete without a
        // word.
        if (!entry.plainFile) tudo::Fatal(path.string() + " is not a plain file");
        SlotFile file;
        file.name = entry.name;
        std::ifstream in(path, std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that could not be opened has its fail bit set without the end-of-file bit, so it
        // stops here and is not packed as an empty one.
        if (!in && !in.eof()) tudo::Fatal("cannot read " + path.string());
        files.push_back(std::move(file));
    }
    return EncodeSlotArchive(std::move(files));
}

void PackFolderIntoSlotArchive(const std::string& hostFolder, const std::string& hostArchivePath) {
    // The archive is complete before the write begins, so a fatal error while packing leaves the
    // target untouched.
    tudo::WriteHostFile(hostArchivePath, SlotArchiveOfFolder(hostFolder));
}

}  // namespace menu
