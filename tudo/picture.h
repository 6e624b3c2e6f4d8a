// Pictures held in memory and put on the screen; their file forms are in
// picture_file.h.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tudo/picture_file.h"

namespace tudo {

// A picture held in an array of 16-bit words, as the game sizes them: a
// full screen takes 32002 words. A picture loaded from a file may be
// smaller than its array, never larger.
struct Picture {
    std::vector<uint16_t> words;

    Picture() = default;
    explicit Picture(size_t wordCount) : words(wordCount, 0) {}
    static size_t WordsFor(int width, int height) { return 2 + (size_t(width) * height + 1) / 2; }

    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(words.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(words.data()); }
    size_t capacityBytes() const { return words.size() * 2; }
    int width() const { return words.empty() ? 0 : PictureWidthOfField(words[0]); }
    int height() const { return words.size() < 2 ? 0 : words[1]; }
    uint8_t* pixels() { return bytes() + kPictureHeaderBytes; }
    const uint8_t* pixels() const { return bytes() + kPictureHeaderBytes; }
    // Sets the header; the caller has made the array large enough.
    void SetSize(int width, int height);
};

// Reads a memory-image file into `target`. Fatal for a missing file, a wrong
// first byte, a short file, or a byte count beyond the room of the target.
void LoadImage(const std::string& fileName, Picture& target);
// The same into raw memory of `room` bytes (fonts, map grids).
void LoadImage(const std::string& fileName, uint8_t* target, size_t room);

void CapturePicture(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Picture& target);
// Puts the picture on the screen; the parts beyond the screen's edges are
// dropped.
void PutPicture(int16_t x, int16_t y, const Picture& picture);
void MaskedPut(int16_t x, int16_t y, const Picture& source, Picture& target);
void MirroredMaskedPut(int16_t x, int16_t y, const Picture& source, Picture& target);
void SilhouettePut(int16_t x, int16_t y, uint8_t colour, const Picture& source, Picture& target);
void MirroredSilhouettePut(int16_t x, int16_t y, uint8_t colour, const Picture& source, Picture& target);
void OpaqueCopy(int16_t xPair, int16_t y, const Picture& source, Picture& target);

// The file's length in bytes; 0 for a missing or empty file, and an empty
// file is deleted.
int32_t FileSize(const std::string& fileName);

}  // namespace tudo
