// Sound effects from content/sounds/*.txt, synthesised from the parameters
// there into Creative Voice files. Each source names its file, the rate the
// game plays it at, its length, and the tones that are mixed into it:
//   sample voc\beep.voc
//   rate 11000
//   length 0.08
//   tone wave=square from=1046 to=1046 at=0 for=0.08 volume=0.45 attack=0.002 release=0.02
// A tone's pitch glides from `from` to `to` Hz (for noise the filter moves
// instead); its level rises over `attack`, falls by e every `decay` seconds,
// and fades out over its last `release` seconds. `cutoff` low-passes a tone,
// `formants` gives it the resonances of a vowel, `filter` and `q` shape noise.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>

#include "content/builder/decimal_number.h"
#include "content/builder/game_files.h"
#include "content/builder/makers.h"

namespace mkgame {
namespace {

constexpr int kMaxSamples = 32767;  // what the game's player takes from a file

// The state-variable filter: one low, band and high output per input.
struct Filter {
    double ic1 = 0, ic2 = 0;
    void Run(double x, double hz, double q, double rate, double& low, double& band, double& high) {
        double g = std::tan(std::numbers::pi * std::min(hz, rate * 0.45) / rate), k = 1 / q;
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2, v1 = a1 * ic1 + a2 * v3, v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        low = v2;
        band = v1;
        high = x - k * v1 - v2;
    }
};

struct Tone {
    std::string wave = "sine", filter = "lowpass";
    double from = 440, to = 440, at = 0, length = 0.1, volume = 0.5;
    double attack = 0.002, decay = 0, release = 0.005, cutoff = 0, q = 0.7;
    std::vector<double> formants;
    uint32_t seed = 1;
};

Tone ReadTone(const SourceFile& file, size_t at, const std::vector<std::string>& words) {
    Tone tone;
    for (size_t i = 1; i < words.size(); ++i) {
        size_t equals = words[i].find('=');
        if (equals == std::string::npos) Fail(file, at, "expected NAME=VALUE, not \"" + words[i] + "\"");
        std::string key = words[i].substr(0, equals), value = words[i].substr(equals + 1);
        if (key == "wave") {
            if (value != "sine" && value != "square" && value != "triangle" && value != "saw" && value != "noise")
                Fail(file, at, "wave is sine, square, triangle, saw or noise");
            tone.wave = value;
        } else if (key == "filter") {
            if (value != "lowpass" && value != "bandpass" && value != "highpass") Fail(file, at, "filter is lowpass, bandpass or highpass");
            tone.filter = value;
        } else if (key == "formants") {
            std::stringstream list(value);
            for (std::string part; std::getline(list, part, ',');) tone.formants.push_back(ParseDecimal(file, at, part, 50, 20000));
        } else if (key == "from") tone.from = ParseDecimal(file, at, value, 1, 20000);
        else if (key == "to") tone.to = ParseDecimal(file, at, value, 1, 20000);
        else if (key == "at") tone.at = ParseDecimal(file, at, value, 0, 10);
        else if (key == "for") tone.length = ParseDecimal(file, at, value, 0.001, 10);
        else if (key == "volume") tone.volume = ParseDecimal(file, at, value, 0, 4);
        else if (key == "attack") tone.attack = ParseDecimal(file, at, value, 0, 10);
        else if (key == "decay") tone.decay = ParseDecimal(file, at, value, 0, 10);
        else if (key == "release") tone.release = ParseDecimal(file, at, value, 0, 10);
        else if (key == "cutoff") tone.cutoff = ParseDecimal(file, at, value, 20, 20000);
        else if (key == "q") tone.q = ParseDecimal(file, at, value, 0.1, 50);
        else if (key == "seed") tone.seed = uint32_t(ParseDecimal(file, at, value, 1, 1e9));
        else Fail(file, at, "unknown tone setting \"" + key + "\"");
    }
    return tone;
}

void AddTone(const Tone& tone, double rate, std::vector<double>& mix) {
    const int first = int(std::lround(tone.at * rate)), count = int(std::lround(tone.length * rate));
    double phase = 0;
    uint32_t noise = tone.seed * 2654435761u;
    Filter shape;
    std::vector<Filter> formants(tone.formants.size());
    for (int i = 0; i < count && first + i < int(mix.size()); ++i) {
        double t = i / rate, along = double(i) / count;
        // Pitch (or the filter's frequency) moves evenly through the octaves.
        double hz = tone.from * std::pow(tone.to / tone.from, along);
        double x;
        if (tone.wave == "noise") {
            noise = noise * 1664525u + 1013904223u;
            double white = double(noise >> 8) / double(1 << 23) - 1;
            double low, band, high;
            shape.Run(white, hz, tone.q, rate, low, band, high);
            x = tone.filter == "lowpass" ? low : tone.filter == "bandpass" ? band : high;
        } else {
            phase = std::fmod(phase + hz / rate, 1.0);
            if (tone.wave == "sine") x = std::sin(2 * std::numbers::pi * phase);
            else if (tone.wave == "square") x = phase < 0.5 ? 1 : -1;
            else if (tone.wave == "triangle") x = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
            else x = 2 * phase - 1;
            if (!tone.formants.empty()) {
                double voiced = 0, low, band, high;
                for (size_t f = 0; f < formants.size(); ++f) {
                    formants[f].Run(x, tone.formants[f], 8, rate, low, band, high);
                    voiced += band / 8 / double(f + 1);  // unit gain at each resonance, the higher ones softer
                }
                x = voiced;
            }
            if (tone.cutoff > 0) {
                double low, band, high;
                shape.Run(x, tone.cutoff, 0.7, rate, low, band, high);
                x = low;
            }
        }
        double level = tone.attack > 0 && t < tone.attack ? t / tone.attack : 1;
        if (tone.decay > 0 && t > tone.attack) level *= std::exp(-(t - tone.attack) / tone.decay);
        double left = tone.length - t;
        if (tone.release > 0 && left < tone.release) level *= left / tone.release;
        mix[size_t(first + i)] += x * level * tone.volume;
    }
}

// A Creative Voice file whose samples begin at byte 43: the 26-byte header,
// a 7-byte text block, the sound block's 6 bytes, and the terminator after
// the samples, so the game's player takes every sample and nothing else.
Bytes VoiceFile(const Bytes& samples, int rate) {
    const std::string signature = "Creative Voice File\x1A";
    Bytes out(signature.begin(), signature.end());
    PutWord(out, 26);
    PutWord(out, 0x010A);
    PutWord(out, ~0x010A + 0x1234);
    const std::string note = "mkgame";
    out.insert(out.end(), {5, uint8_t(note.size() + 1), 0, 0});
    out.insert(out.end(), note.begin(), note.end());
    out.push_back(0);
    const size_t blockLength = samples.size() + 2;
    out.insert(out.end(), {1, uint8_t(blockLength), uint8_t(blockLength >> 8), uint8_t(blockLength >> 16)});
    out.push_back(uint8_t(256 - 1000000 / rate));
    out.push_back(0);  // 8-bit unsigned, not packed
    out.insert(out.end(), samples.begin(), samples.end());
    out.push_back(0);
    return out;
}

}  // namespace

void MakeSounds(const BuildPaths& paths) {
    std::map<std::string, std::string> madeBy;
    for (const SourceFile& file : ReadSourceFolder(paths, "sounds", ".txt")) {
        std::string name;
        double rate = 0, length = 0;
        std::vector<Tone> tones;
        for (size_t at = 0; at < file.lines.size(); ++at) {
            std::vector<std::string> words = SplitWords(StripComment(file.lines[at]));
            if (words.empty()) continue;
            if (words[0] == "sample" && words.size() == 2) name = words[1];
            else if (words[0] == "rate" && words.size() == 2) rate = ParseDecimal(file, at, words[1], 4000, 44100);
            else if (words[0] == "length" && words.size() == 2) length = ParseDecimal(file, at, words[1], 0.001, 3);
            else if (words[0] == "tone") tones.push_back(ReadTone(file, at, words));
            else Fail(file, at, "expected \"sample NAME\", \"rate N\", \"length SECONDS\" or \"tone ...\"");
        }
        if (name.empty() || rate == 0 || length == 0 || tones.empty())
            Fail(file, "a sound needs its sample name, rate, length and at least one tone");
        auto [made, fresh] = madeBy.emplace(name, file.name);
        if (!fresh) Fail(file, name + " is already made by " + made->second);
        const size_t count = size_t(std::lround(length * rate));
        if (count > size_t(kMaxSamples)) Fail(file, "longer than the " + std::to_string(kMaxSamples) + " samples the game plays");
        std::vector<double> mix(count, 0.0);
        for (const Tone& tone : tones) AddTone(tone, rate, mix);
        Bytes samples(count);
        for (size_t i = 0; i < count; ++i) samples[i] = uint8_t(std::lround(128 + 127 * std::clamp(mix[i], -1.0, 1.0)));
        WriteGameFile(paths, name, VoiceFile(samples, int(rate)));
    }
}

}  // namespace mkgame
