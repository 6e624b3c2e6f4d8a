// Gathers each fuzz target's seed corpus from the built game directory:
//   gather_corpora GAME_DIR SOURCE_DIR OUT_DIR
// OUT_DIR/<target>/ gets copies of the game's own files of the kind the
// target reads; the state files come out of the new game's slot, and the
// input script's seeds are the start of the recorded playthrough.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "menu/formats/slot_archive.h"

namespace fs = std::filesystem;

namespace {

struct Seeds {
    const char* target;
    const char* folder;  // inside the game directory, "" for its top
    const char* ending;  // the end of the file names taken
    size_t most;         // of each ending, the first this many by name
};

constexpr Seeds kSeeds[] = {
    {"fuzz_memory_image", "", ".fnt", 2},     {"fuzz_memory_image", "", ".pal", 1},
    {"fuzz_memory_image", "map", ".map", 3},  {"fuzz_memory_image", "gif", ".p1", 2},
    {"fuzz_picture", "gif", ".xao", 4},       {"fuzz_picture", "gif", ".hao", 2},
    {"fuzz_picture", "gif", ".p1", 3},        {"fuzz_picture", "gif", ".p4", 2},
    {"fuzz_picture", "gif", ".ros", 2},       {"fuzz_picture", "gif", ".itm", 3},
    {"fuzz_picture", "gif", ".en1", 2},       {"fuzz_picture", "gif", ".scr", 2},
    {"fuzz_picture", "ani", ".1", 3},         {"fuzz_font", "", ".fnt", 2},
    {"fuzz_palette", "", ".pal", 1},          {"fuzz_gif", "gif", ".gif", 6},
    {"fuzz_flc", "ani", ".flc", 3},           {"fuzz_sample", "voc", ".voc", 6},
    {"fuzz_midi", "midi", ".mid", 4},         {"fuzz_map_grid", "map", ".map", 4},
    {"fuzz_map_data", "map", ".dat", 20},     {"fuzz_field_reader", "data", ".dat", 20},
    {"fuzz_field_reader", "", "options.dat", 1}, {"fuzz_catalogues", "data", ".dt2", 20},
    {"fuzz_catalogues", "data", ".dat", 20},  {"fuzz_edata", "data", "edata.dat", 1},
    {"fuzz_introtxt", "data", "introtxt.dat", 1}, {"fuzz_save_slot", "savegame", ".sav", 9},
    {"fuzz_state_files", "", "options.dat", 1}, {"fuzz_scenes", "data", "scenes.dat", 1},
    {"fuzz_scenes", "data", "scenes.dt2", 1},
};

bool EndsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "gather_corpora: cannot write %s\n", p.c_str());
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: gather_corpora GAME_DIR SOURCE_DIR OUT_DIR\n", stderr);
        return 2;
    }
    const fs::path game = argv[1], source = argv[2], out = argv[3];
    fs::remove_all(out);
    for (const Seeds& s : kSeeds) {
        const fs::path folder = game / s.folder;
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && EndsWith(entry.path().filename().string(), s.ending)) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        if (found.empty()) {
            std::fprintf(stderr, "gather_corpora: no %s in %s for %s\n", s.ending, folder.c_str(), s.target);
            return 1;
        }
        if (found.size() > s.most) found.resize(s.most);
        fs::create_directories(out / s.target);
        for (const fs::path& p : found) fs::copy_file(p, out / s.target / p.filename(), fs::copy_options::overwrite_existing);
    }
    // The new game's state files, as the save utility unpacks them; they
    // are text files too.
    std::vector<menu::SlotFile> files;
    std::string why;
    if (!menu::DecodeSlotArchive(ReadAll(game / "savegame" / "0.sav"), files, why)) {
        std::fprintf(stderr, "gather_corpora: the new game's slot cannot be read: %s\n", why.c_str());
        return 1;
    }
    for (const char* target : {"fuzz_state_files", "fuzz_field_reader"}) {
        fs::create_directories(out / target);
        for (const menu::SlotFile& f : files) WriteAll(out / target / f.name, f.bytes);
    }
    // The input script: the recorded playthrough's first lines, and pieces of it.
    std::ifstream recording(source / "tests" / "playthrough" / "recording.txt");
    std::vector<std::string> lines;
    for (std::string line; lines.size() < 400 && std::getline(recording, line);) lines.push_back(line + "\n");
    if (lines.empty()) {
        std::fputs("gather_corpora: no recorded playthrough for the input script's seeds\n", stderr);
        return 1;
    }
    fs::create_directories(out / "fuzz_script");
    for (size_t from = 0, n = 0; from < lines.size(); from += 50, ++n) {
        std::string text;
        for (size_t i = from; i < std::min(lines.size(), from + 50); ++i) text += lines[i];
        WriteAll(out / "fuzz_script" / ("recording" + std::to_string(n) + ".txt"),
                 std::vector<uint8_t>(text.begin(), text.end()));
    }
    return 0;
}
