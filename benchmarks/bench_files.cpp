// `bench_morvane files [RUNS]`, run in a game folder: what reading a whole
// game file by its DOS name costs, beside one fread of the same file by its
// host name, and what looking a name up costs. Prints "NAME VALUE" lines,
// each the median in microseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "benchmarks/bench_programs.h"
#include "tudo/files.h"

namespace bench {
namespace {

double NowUs() {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <class Work>
double MedianUs(int runs, Work work) {
    std::vector<double> us;
    for (int i = 0; i < runs; ++i) {
        double t0 = NowUs();
        work();
        us.push_back(NowUs() - t0);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

size_t FreadWhole(const std::string& host) {
    std::FILE* f = std::fopen(host.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::vector<unsigned char> bytes(size_t(std::max(0L, size)));
    size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return got;
}

}  // namespace

int FilesMain(int argc, char** argv) {
    const int runs = argc >= 3 ? std::max(1, std::atoi(argv[2])) : 2000;
    struct Case {
        const char* row;
        const char* dos;
    };
    size_t sink = 0;
    for (Case c : {Case{"read_flc_88k", "ANI\\Espada.FLC"}, Case{"read_gif", "gif\\titulo.gif"},
                   Case{"read_small", "data\\introtxt.dat"}}) {
        if (!tudo::FileExists(c.dos)) continue;
        const std::string host = tudo::HostPath(c.dos);
        double ours = MedianUs(runs, [&] { sink += tudo::ReadFileBytes(c.dos).size(); });
        double theirs = MedianUs(runs, [&] { sink += FreadWhole(host); });
        std::printf("%s_us %.2f\n%s_fread_us %.2f\n", c.row, ours, c.row, theirs);
    }
    double exists = MedianUs(runs, [&] { sink += tudo::FileExists("data\\introtxt.dat") ? 1 : 0; });
    double missing = MedianUs(runs, [&] { sink += tudo::FileExists("savegame\\9.sav") ? 1 : 0; });
    std::printf("exists_us %.2f\nmissing_us %.2f\n", exists, missing);
    return sink == 0 ? 1 : 0;
}

}  // namespace bench
