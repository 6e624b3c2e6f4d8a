/*
 * Turns a finished session into a text file and back, and sets up the throwaway game folder a
 * session plays in. The writer puts what it knows about the run in "# " header lines ahead of the
 * script; the reader recognises those lines by their prefixes, so the two must change together.
 */
#include "tests/tools/playthrough/recording.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace playthrough {

namespace fs = std::filesystem;

void WriteRecording(const std::string& file, const Recording& r) {
    std::ofstream out(file, std::ios::binary);
    out << "# A playthrough of a new game, made by tests/tools/playthrough from the route below;\n"
           "# replay it with MORVANE_SCRIPT=this file and MORVANE_SEED=the seed.\n";
    out << "# seed " << r.seed << "\n# route " << r.route << "\n# first part " << r.firstPartMs << (r.firstPartBoss ? " boss" : " hero") << "\n";
    out << (r.reachedEnd ? "# reached the ending\n" : "# stopped before the ending\n");
    for (const CheckAt& check : r.checks) out << "# check " << check.ms << " " << check.text << "\n";
    out << r.script;
    if (!out) throw std::runtime_error("cannot write the recording " + file);
}

Recording ReadRecording(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the recording " + file);
    Recording r;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("# seed ", 0) == 0) r.seed = line.substr(7);
        else if (line.rfind("# route ", 0) == 0) r.route = line.substr(8);
        else if (line.rfind("# first part ", 0) == 0) {
            // The number starts at column 13 and strtoull stops at the blank after it, so "# first
            // part 81500 boss" gives 81500 and a true flag.
            r.firstPartMs = std::strtoull(line.c_str() + 13, nullptr, 10);
            r.firstPartBoss = line.size() > 5 && line.compare(line.size() - 5, 5, " boss") == 0;
        }
        else if (line == "# reached the ending") r.reachedEnd = true;
        else if (line.rfind("# check ", 0) == 0) {
            // The search starts at column 8, past the prefix: "# check 4200 a b" gives 4200 and
            // the text "a b", inner blanks kept.
            const size_t blank = line.find(' ', 8);
            r.checks.push_back({std::strtoull(line.c_str() + 8, nullptr, 10), blank == std::string::npos ? "" : line.substr(blank + 1)});
        }
        else if (line.rfind("#", 0) != 0) r.script += line + "\n";
    }
    if (r.seed.empty()) throw std::runtime_error("the recording " + file + " names no seed");
    return r;
}

// The caller owns the returned folder and has to remove it. The game must have a savegame folder,
// as listing a missing one throws.
fs::path MakeScratchGame(const fs::path& game) {
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/morvane-playthrough-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a scratch folder");
    const fs::path work = pattern;
    for (const fs::directory_entry& entry : fs::directory_iterator(game)) {
        const std::string name = entry.path().filename().string();
        if (name == "current" || name == "savegame") continue;
        fs::copy(entry.path(), work / name, fs::copy_options::recursive);
    }
    fs::create_directories(work / "current");
    fs::create_directories(work / "savegame");
    for (const fs::directory_entry& entry : fs::directory_iterator(game / "savegame")) {
        const std::string name = entry.path().filename().string();
        // Matches only at the start of the name: "0.x" is copied, "10.x" is not.
        if (name.rfind("0.", 0) == 0) fs::copy(entry.path(), work / "savegame" / name);
    }
    return work;
}

}  // namespace playthrough
