/*
 * Turns values and blocks into the byte forms the game reads and stores finished files under
 * paths.game. Both WriteGameFile overloads and MakeGameFolder find their place through HostPathOf,
 * so a DOS name in any mix of case reaches the same file. The text overload passes its bytes on to
 * the other one.
 */
#include "content/builder/game_files.h"

#include <cctype>
#include <fstream>

#include "tudo/picture_file.h"

namespace mkgame {

// Bits above the sixteenth are dropped without complaint: 0x1234 becomes 34 12, and -1 becomes FF
// FF.
void PutWord(Bytes& out, int value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

Bytes MemoryImage(const Bytes& data) {
    if (data.size() > tudo::kMaxMemoryImageBytes)
        throw SourceError("a memory image of " + std::to_string(data.size()) + " bytes does not fit its 16-bit count");
    return tudo::MemoryImage(data);
}

Bytes PictureData(int width, int height, const Bytes& pixels) { return tudo::PictureData(width, height, pixels); }

std::filesystem::path HostPathOf(const BuildPaths& paths, const std::string& dosName) {
    std::filesystem::path path = paths.game;
    std::string part;
    // The added backslash flushes the last part; empty parts are skipped, so a doubled separator
    // does no harm.
    for (char c : dosName + "\\") {
        if (c == '\\') {
            if (!part.empty()) path /= part;
            part.clear();
        } else {
            // The cast matters because tolower is undefined for a negative char.
            part += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return path;
}

void WriteGameFile(const BuildPaths& paths, const std::string& dosName, const Bytes& bytes) {
    std::filesystem::path path = HostPathOf(paths, dosName);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw SourceError("cannot write " + path.string());
}

void WriteGameFile(const BuildPaths& paths, const std::string& dosName, const std::string& text) {
    WriteGameFile(paths, dosName, Bytes(text.begin(), text.end()));
}

void MakeGameFolder(const BuildPaths& paths, const std::string& dosName) {
    std::filesystem::create_directories(HostPathOf(paths, dosName));
}

std::string CatalogueValueLine(const std::string& value) {
    // The empty test must come first, since front() and back() need at least one character.
    bool quote = value.empty() || value.find(',') != std::string::npos || value.front() == ' ' || value.back() == ' ';
    return quote ? "\"" + value + "\"\r\n" : value + "\r\n";
}

}  // namespace mkgame
