// The message catalogues from content/messages/<name>.txt: each record is
// "message N", an optional "portrait NAME", and up to three lines of each
// language as "pt|TEXT" and "en|TEXT" (the text exactly as stored, from the
// character after "|"). They become data\<name>.dat (Portuguese) and
// data\<name>.dt2 (English), four values per record.
#include <array>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "content/builder/window_lines.h"

namespace mkgame {
namespace {

struct Record {
    size_t at = 0;   // line of "message N"
    std::string portrait;
    std::array<std::array<std::string, 3>, 2> lines;   // [language][line]
    std::array<int, 2> lineCount{};
};

std::vector<Record> ReadRecords(const SourceFile& file) {
    std::vector<Record> records;
    for (size_t at = 0; at < file.lines.size(); ++at) {
        const std::string& line = file.lines[at];
        if (line.compare(0, 3, "pt|") == 0 || line.compare(0, 3, "en|") == 0) {
            if (records.empty()) Fail(file, at, "a text line before the first \"message N\"");
            Record& record = records.back();
            int language = line[0] == 'p' ? 0 : 1;
            int& count = record.lineCount[size_t(language)];
            if (count == 3) Fail(file, at, "a message has three lines in each language");
            std::string text = line.substr(3);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            CheckWindowLine(file, at, text, count, true);
            record.lines[size_t(language)][size_t(count++)] = text;
            continue;
        }
        std::vector<std::string> words = SplitWords(StripComment(line));
        if (words.empty()) continue;
        if (words[0] == "message" && words.size() == 2) {
            int number = ParseNumber(file, at, words[1], 1, 32767);
            if (number != int(records.size()) + 1)
                Fail(file, at, "message " + std::to_string(number) + " where message " + std::to_string(records.size() + 1) + " comes next");
            records.push_back(Record{});
            records.back().at = at;
        } else if (words[0] == "portrait" && words.size() == 2 && !records.empty()) {
            records.back().portrait = words[1];
        } else {
            Fail(file, at, "expected \"message N\", \"portrait NAME\", \"pt|TEXT\" or \"en|TEXT\"");
        }
    }
    if (records.empty()) Fail(file, "the catalogue holds no messages");
    for (size_t n = 0; n < records.size(); ++n) {
        const Record& record = records[n];
        bool chainsPt = !record.lines[0][0].empty() && record.lines[0][0][0] == '_';
        bool chainsEn = !record.lines[1][0].empty() && record.lines[1][0][0] == '_';
        if (chainsPt != chainsEn) Fail(file, record.at, "one language chains to the next message and the other does not");
        if (chainsPt && n + 1 == records.size()) Fail(file, record.at, "the last message cannot chain to a next one");
    }
    return records;
}

}  // namespace

void MakeMessages(const BuildPaths& paths) {
    for (const SourceFile& file : ReadSourceFolder(paths, "messages", ".txt")) {
        std::string base = file.name.substr(file.name.rfind('/') + 1);
        base = base.substr(0, base.size() - 4);
        std::vector<Record> records = ReadRecords(file);
        const char* endings[2] = {".dat", ".dt2"};
        for (size_t language = 0; language < 2; ++language) {
            std::string text;
            for (const Record& record : records) {
                text += CatalogueValueLine(record.portrait);
                for (const std::string& line : record.lines[language]) text += CatalogueValueLine(line);
            }
            WriteGameFile(paths, "data\\" + base + endings[language], text);
        }
    }
}

}  // namespace mkgame
