// The message catalogues from content/messages/<name>.txt: each record is
// "message N", an optional "portrait NAME", and up to three lines of each
// language as "pt|TEXT" and "en|TEXT" (the text exactly as stored, from the
// character after "|"). They become data\<name>.dat (Portuguese) and
// data\<name>.dt2 (English), four values per record.
//
// A catalogue may be written in parts, <name>.<part>.txt beside
// <name>.txt, so that each region of the world keeps its texts with it.
// Within a file the numbers rise; across the parts each number is written
// once, and a number no part writes becomes an empty record (nothing is
// said there, and the world's data check refuses it where it is spoken).
#include <array>
#include <map>

#include "content/builder/game_files.h"
#include "content/builder/makers.h"
#include "content/builder/window_lines.h"

namespace mkgame {
namespace {

struct Record {
    const SourceFile* file = nullptr;
    size_t at = 0;   // line of "message N"
    std::string portrait;
    std::array<std::array<std::string, 3>, 2> lines;   // [language][line]
    std::array<int, 2> lineCount{};
    int number = 0;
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
            if (!records.empty() && number <= records.back().number)
                Fail(file, at, "message " + std::to_string(number) + " after message " + std::to_string(records.back().number) + ": numbers rise");
            records.push_back(Record{});
            records.back().file = &file;
            records.back().at = at;
            records.back().number = number;
        } else if (words[0] == "portrait" && words.size() == 2 && !records.empty()) {
            records.back().portrait = words[1];
        } else {
            Fail(file, at, "expected \"message N\", \"portrait NAME\", \"pt|TEXT\" or \"en|TEXT\"");
        }
    }
    if (records.empty()) Fail(file, "the catalogue holds no messages");
    return records;
}

// The catalogue a source file belongs to: its name up to the first dot.
std::string CatalogueOf(const SourceFile& file) {
    std::string base = file.name.substr(file.name.rfind('/') + 1);
    return base.substr(0, base.find('.'));
}

// Every record of one catalogue's parts, numbered 1..N, gaps left empty.
std::vector<Record> MergeParts(const std::vector<const SourceFile*>& parts, std::vector<std::vector<Record>>& read) {
    std::map<int, const Record*> byNumber;
    for (const SourceFile* file : parts) {
        read.push_back(ReadRecords(*file));
        for (const Record& record : read.back()) {
            auto [at, fresh] = byNumber.emplace(record.number, &record);
            if (!fresh)
                Fail(*file, record.at, "message " + std::to_string(record.number) + " is written in " + at->second->file->name + " too");
        }
    }
    std::vector<Record> records(size_t(byNumber.rbegin()->first));
    for (const auto& [number, record] : byNumber) records[size_t(number - 1)] = *record;
    for (size_t n = 0; n < records.size(); ++n) {
        const Record& record = records[n];
        bool chainsPt = !record.lines[0][0].empty() && record.lines[0][0][0] == '_';
        bool chainsEn = !record.lines[1][0].empty() && record.lines[1][0][0] == '_';
        if (chainsPt != chainsEn) Fail(*record.file, record.at, "one language chains to the next message and the other does not");
        bool nextWritten = n + 1 < records.size() && records[n + 1].file != nullptr;
        if (chainsPt && !nextWritten) Fail(*record.file, record.at, "the message chains to a next one that is not written");
    }
    return records;
}

}  // namespace

void MakeMessages(const BuildPaths& paths) {
    const std::vector<SourceFile> files = ReadSourceFolder(paths, "messages", ".txt");
    std::map<std::string, std::vector<const SourceFile*>> catalogues;
    for (const SourceFile& file : files) catalogues[CatalogueOf(file)].push_back(&file);
    for (const auto& [base, parts] : catalogues) {
        std::vector<std::vector<Record>> read;
        read.reserve(parts.size());
        std::vector<Record> records = MergeParts(parts, read);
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
