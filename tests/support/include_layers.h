// Holds the source tree to its layers: which folder may include which, and
// no two modules of one folder including each other. The rules live in
// tools/layers.txt so the README and the check read the same table.
#pragma once
#include <string>
#include <vector>

namespace testing_support {

struct LayerRules {
    struct Layer {
        std::string name;
        std::vector<std::string> prefixes;   // files whose path starts with one of these
        std::vector<std::string> uses;       // layers whose headers it may include
        std::vector<std::string> forbidden;  // system headers it may not include ("SDL", "sys/")
    };
    std::vector<Layer> layers;
};

// Reads the rules; throws std::runtime_error naming the file and line.
LayerRules ReadLayerRules(const std::string& path);

// One wrong include or one loop, as "file:line: what is wrong".
std::vector<std::string> CheckIncludeLayers(const std::string& sourceRoot, const LayerRules& rules,
                                            const std::vector<std::string>& folders);

}  // namespace testing_support
