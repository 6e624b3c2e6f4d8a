/*
 * Turns a table of layers into rules and holds a source tree's #include lines against them.
 * ReadLayerRules fills the layers, and CheckIncludeLayers uses them to place both the including
 * file and the quoted target by path prefix. While it walks the files it also gathers the includes
 * between different modules of one folder, and hands that graph to FindLoops at the end. Wrong
 * includes are collected as text, so one run lists them together, whereas a bad rules file stops
 * the reading with an exception.
 */
#include "tests/support/include_layers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

// Splits at any run of blanks, so a blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The layer a path belongs to: the one with the longest matching prefix.
const LayerRules::Layer* LayerOf(const LayerRules& rules, const std::string& path) {
    const LayerRules::Layer* best = nullptr;
    size_t bestLength = 0;
    for (const LayerRules::Layer& layer : rules.layers)
        for (const std::string& prefix : layer.prefixes)
            if (path.compare(0, prefix.size(), prefix) == 0 && prefix.size() >= bestLength) {
                // With >= a tie goes to the layer listed later. Given prefixes src/ and src/ui/,
                // the path src/ui/a.h ends at src/ui/ (7 characters beat 4) whatever their order.
                best = &layer;
                bestLength = prefix.size();
            }
    // Still null when no prefix matches; callers must test for it.
    return best;
}

struct Include {
    // The text between the quotes or angle brackets, exactly as written.
    std::string target;
    bool system = false;
    int line = 0;
};

// A scan line by line, not a preprocessor: includes inside an #if count whether or not the
// condition holds. In "#  include <SDL.h>" the # is at 0, the word at 3 and the bracket at 11; the
// closing one at 17 leaves the 5 characters SDL.h.
std::vector<Include> IncludesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Include> includes;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line[at] != '#') continue;
        at = line.find_first_not_of(" \t", at + 1);
        if (at == std::string::npos || line.compare(at, 7, "include") != 0) continue;
        at = line.find_first_of("\"<", at + 7);
        if (at == std::string::npos) continue;
        char close = line[at] == '"' ? '"' : '>';
        size_t end = line.find(close, at + 1);
        // No closing mark on the same line: skipped, not reported.
        if (end == std::string::npos) continue;
        includes.push_back({line.substr(at + 1, end - at - 1), close == '>', number});
    }
    return includes;
}

bool IsSource(const fs::path& p) { return p.extension() == ".h" || p.extension() == ".cpp"; }

// One include seen from the module that holds it, which is the key in the graph.
struct Edge {
    std::string to;
    std::string where;  // file:line of the include
};

// Modules are a folder's files by stem (foo.h with foo.cpp); reports every
// loop of includes between modules of one folder once.
void FindLoops(const std::map<std::string, std::vector<Edge>>& graph, std::vector<std::string>& problems) {
    std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
    std::vector<std::string> path;
    std::set<std::string> reported;
    // Depth first: a module in state 1 is still on the path, so an edge back to it closes a loop.
    // If a includes b and b includes a, the path is a, b when b's edge meets a, and the message
    // reads "a -> b -> a" at b's include.
    auto visit = [&](auto&& self, const std::string& node) -> void {
        state[node] = 1;
        path.push_back(node);
        auto it = graph.find(node);
        if (it != graph.end())
            for (const Edge& edge : it->second) {
                if (state[edge.to] == 1) {
                    auto from = std::find(path.begin(), path.end(), edge.to);
                    std::vector<std::string> loop(from, path.end());
                    // A sorted copy makes the same set of modules give the same id wherever the
                    // loop was entered; loop itself keeps the include order for the message.
                    std::vector<std::string> key = loop;
                    std::sort(key.begin(), key.end());
                    std::string id;
                    for (const std::string& k : key) id += k + " ";
                    if (reported.insert(id).second) {
                        std::string text = edge.where + ": modules include each other:";
                        for (const std::string& m : loop) text += " " + m + " ->";
                        problems.push_back(text + " " + edge.to);
                    }
                } else if (state[edge.to] == 0) {
                    self(self, edge.to);
                }
            }
        // Off the path before it is marked done, so that later edges to this module are not taken
        // for loops.
        path.pop_back();
        state[node] = 2;
    };
    // One start need not reach every module, so each one still new gets its own.
    for (const auto& [node, edges] : graph)
        if (state[node] == 0) visit(visit, node);
}

}  // namespace

LayerRules ReadLayerRules(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    LayerRules rules;
    int number = 0;
    // The reference points into rules.layers and is good only until the next layer is added; each
    // use ends within its own line of the rules.
    auto find = [&](const std::string& name) -> LayerRules::Layer& {
        for (LayerRules::Layer& layer : rules.layers)
            if (layer.name == name) return layer;
        throw std::runtime_error(path + ":" + std::to_string(number) + ": no layer " + name + " above this line");
    };
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Everything from # on is a comment; without one, find gives npos and substr keeps the
        // whole line.
        std::vector<std::string> w = Words(line.substr(0, line.find('#')));
        if (w.empty()) continue;
        if (w.size() < 2) throw std::runtime_error(path + ":" + std::to_string(number) + ": too few words");
        if (w[0] == "layer") {
            // "layer base src/base/" makes a layer base with one prefix; further words are further
            // prefixes.
            rules.layers.push_back({w[1], {w.begin() + 2, w.end()}, {}, {}});
        } else if (w[0] == "uses") {
            LayerRules::Layer& layer = find(w[1]);
            for (size_t i = 2; i < w.size(); ++i) {
                // Called for its throw alone: an unknown name stops here instead of becoming a
                // permission that never matches.
                find(w[i]);
                layer.uses.push_back(w[i]);
            }
        } else if (w[0] == "forbid") {
            LayerRules::Layer& layer = find(w[1]);
            layer.forbidden.insert(layer.forbidden.end(), w.begin() + 2, w.end());
        } else {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown rule " + w[0]);
        }
    }
    return rules;
}

std::vector<std::string> CheckIncludeLayers(const std::string& sourceRoot, const LayerRules& rules,
                                            const std::vector<std::string>& folders) {
    std::vector<std::string> problems;
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        fs::path top = fs::path(sourceRoot) / folder;
        if (!fs::exists(top)) continue;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(top))
            if (e.is_regular_file() && IsSource(e.path()))
                files.push_back(fs::relative(e.path(), sourceRoot).generic_string());
    }
    // Directory order is unspecified; sorting keeps the list of problems the same from run to run.
    std::sort(files.begin(), files.end());

    std::map<std::string, std::vector<Edge>> modules;
    for (const std::string& file : files) {
        const LayerRules::Layer* layer = LayerOf(rules, file);
        if (!layer) {
            problems.push_back(file + ":1: the file is in no layer");
            continue;
        }
        fs::path self(file);
        // src/ui/foo.h and src/ui/foo.cpp both become src/ui/foo, so their includes are pooled
        // under one key.
        std::string module = (self.parent_path() / self.stem()).generic_string();
        for (const Include& inc : IncludesOf(fs::path(sourceRoot) / file)) {
            std::string where = file + ":" + std::to_string(inc.line);
            // System headers have no layer: they are held only against the forbidden prefixes,
            // where "SDL" also catches SDL_image.h.
            if (inc.system) {
                for (const std::string& bad : layer->forbidden)
                    if (inc.target.compare(0, bad.size(), bad) == 0)
                        problems.push_back(where + ": <" + inc.target + "> may not be included in " + layer->name);
                continue;
            }
            // The target is matched as written, so quoted includes have to be spelled from the
            // source root, like the prefixes.
            const LayerRules::Layer* target = LayerOf(rules, inc.target);
            if (!target) {
                problems.push_back(where + ": \"" + inc.target + "\" is in no layer");
                continue;
            }
            // Both pointers lead into rules.layers, so equal addresses mean the same layer. Uses
            // are not passed on: if a uses b and b uses c, a still needs its own entry for c.
            bool allowed = target == layer ||
                           std::find(layer->uses.begin(), layer->uses.end(), target->name) != layer->uses.end();
            if (!allowed)
                problems.push_back(where + ": " + layer->name + " may not include \"" + inc.target + "\" (" +
                                   target->name + ")");
            fs::path to(inc.target);
            // A module's .cpp including its own header is left out, or it would count as a loop of
            // one.
            if (to.parent_path() == self.parent_path() && to.stem() != self.stem())
                modules[module].push_back({(to.parent_path() / to.stem()).generic_string(), where});
        }
    }
    FindLoops(modules, problems);
    return problems;
}

}  // namespace testing_support
