#include "tudo/picture.h"

#include <algorithm>
#include <cstring>

#include "tudo/fatal.h"
#include "tudo/files.h"
#include "tudo/video.h"

namespace tudo {
namespace {

// One row's bytes. Rows of tiles are short, so a row up to 32 bytes is two
// overlapping moves of a fixed size, with no call and no loop.
inline void CopyRow(uint8_t* to, const uint8_t* from, size_t n) {
    if (n >= 16 && n <= 32) {
        uint8_t head[16], tail[16];
        std::memcpy(head, from, 16);
        std::memcpy(tail, from + n - 16, 16);
        std::memcpy(to, head, 16);
        std::memcpy(to + n - 16, tail, 16);
    } else if (n >= 8 && n < 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else {
        std::memcpy(to, from, n);
    }
}

// The masked copies differ only in where a source column lands and what is
// written for a non-zero pixel. The part that fits the target is found
// once; each row is then one pass over its pixels.
template <bool Mirrored, bool Silhouette>
void MaskedCopy(int x, int y, uint8_t colour, const Picture& source, Picture& target) {
    const int sw = source.width(), sh = source.height();
    const int tw = target.width(), th = target.height();
    const int r0 = std::max(0, -y), r1 = std::min(sh, th - y);
    // Source columns c0..c1-1 land inside the target; mirrored, column c
    // lands at x + sw - 1 - c.
    const int c0 = Mirrored ? std::max(0, x + sw - tw) : std::max(0, -x);
    const int c1 = Mirrored ? std::min(sw, x + sw) : std::min(sw, tw - x);
    if (r0 >= r1 || c0 >= c1) return;
    const int n = c1 - c0;
    const uint8_t* src = source.pixels();
    uint8_t* dst = target.pixels();
    // Each target pixel of the row is written, with itself where the source
    // is 0, so that the loop has no branch and runs many pixels at a time.
    for (int r = r0; r < r1; ++r) {
        uint8_t* to = dst + (y + r) * tw + (Mirrored ? x + sw - c1 : x + c0);
        if (Mirrored) {
            const uint8_t* from = src + r * sw + c1 - 1;
            for (int i = 0; i < n; ++i) {
                const uint8_t pixel = from[-i];
                to[i] = pixel ? (Silhouette ? colour : pixel) : to[i];
            }
        } else {
            const uint8_t* from = src + r * sw + c0;
            for (int i = 0; i < n; ++i) {
                const uint8_t pixel = from[i];
                to[i] = pixel ? (Silhouette ? colour : pixel) : to[i];
            }
        }
    }
}

}  // namespace

void Picture::SetSize(int width, int height) {
    words[0] = PictureWidthField(width);
    words[1] = uint16_t(height);
}

namespace {

void CopyImage(const std::string& fileName, const std::vector<uint8_t>& data, uint8_t* target, size_t room) {
    if (data.size() > room)
        Fatal(fileName + " holds " + std::to_string(data.size()) + " bytes, more than the " + std::to_string(room) +
              " its place has room for");
    // An empty block copies nothing (and its data() may be null).
    if (!data.empty()) std::memcpy(target, data.data(), data.size());
}

}  // namespace

void LoadImage(const std::string& fileName, uint8_t* target, size_t room) {
    CopyImage(fileName, ReadMemoryImage(fileName), target, room);
}

void LoadImage(const std::string& fileName, Picture& target) {
    const std::vector<uint8_t> data = ReadMemoryImage(fileName);
    CopyImage(fileName, data, target.bytes(), target.capacityBytes());
    // A picture whose pixels would run past its array or past the bytes
    // loaded is damaged: refusing it keeps every later copy inside the array
    // and never shows what an earlier picture left there.
    if (data.size() < kPictureHeaderBytes) Fatal(fileName + " is too short to hold a picture");
    const size_t size = size_t(target.width()) * target.height() + kPictureHeaderBytes;
    if (size > target.capacityBytes()) Fatal(fileName + " is a picture larger than its place");
    if (size > data.size()) Fatal(fileName + " is shorter than the picture it holds");
}

void CapturePicture(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Picture& target) {
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (w <= 0 || h <= 0 || size_t(w) * h + kPictureHeaderBytes > target.capacityBytes())
        Fatal("screen capture larger than its place");
    target.SetSize(w, h);
    const uint8_t* screen = ScreenMemory();
    uint8_t* out = target.pixels();
    // Columns c0..c1-1 of each row are on the screen; the rest read as 0.
    const int c0 = std::clamp(-x1, 0, w), c1 = std::clamp(kScreenWidth - x1, c0, w);
    for (int r = 0; r < h; ++r) {
        uint8_t* row = out + r * w;
        const int sy = y1 + r;
        if (sy < 0 || sy >= kScreenHeight) {
            std::memset(row, 0, size_t(w));
            continue;
        }
        std::memset(row, 0, size_t(c0));
        std::memcpy(row + c0, screen + sy * kScreenWidth + x1 + c0, size_t(c1 - c0));
        std::memset(row + c1, 0, size_t(w - c1));
    }
}

void PutPicture(int16_t x, int16_t y, const Picture& picture) {
    const int w = picture.width(), h = picture.height();
    const int r0 = std::max(0, -y), r1 = std::min(h, kScreenHeight - y);
    const int c0 = std::max(0, -x), c1 = std::min(w, kScreenWidth - x);
    if (r0 >= r1 || c0 >= c1) return;
    uint8_t* screen = ScreenMemory();
    const uint8_t* in = picture.pixels();
    // A picture as wide as the screen and not cut at the sides is one block.
    if (w == kScreenWidth && x == 0) {
        std::memcpy(screen + (y + r0) * kScreenWidth, in + r0 * w, size_t(r1 - r0) * kScreenWidth);
        return;
    }
    for (int r = r0; r < r1; ++r)
        CopyRow(screen + (y + r) * kScreenWidth + x + c0, in + r * w + c0, size_t(c1 - c0));
}

void MaskedPut(int16_t x, int16_t y, const Picture& source, Picture& target) {
    MaskedCopy<false, false>(x, y, 0, source, target);
}
void MirroredMaskedPut(int16_t x, int16_t y, const Picture& source, Picture& target) {
    MaskedCopy<true, false>(x, y, 0, source, target);
}
void SilhouettePut(int16_t x, int16_t y, uint8_t colour, const Picture& source, Picture& target) {
    MaskedCopy<false, true>(x, y, colour, source, target);
}
void MirroredSilhouettePut(int16_t x, int16_t y, uint8_t colour, const Picture& source, Picture& target) {
    MaskedCopy<true, true>(x, y, colour, source, target);
}

void OpaqueCopy(int16_t xPair, int16_t y, const Picture& source, Picture& target) {
    const int sp = source.width() / 2, sh = source.height();
    const int tw = target.width(), tp = tw / 2, th = target.height();
    const int r0 = y < 0 ? -y : 0;
    const int r1 = y + sh >= th ? th - y : sh;
    const int c0 = xPair < 0 ? 1 - xPair : 1;
    const int c1 = xPair + sp > tp ? tp - xPair : sp;
    // Whole pixel pairs only: the odd last column of either picture is
    // never written.
    if (r0 >= r1 || c0 > c1) return;
    const uint8_t* src = source.pixels();
    uint8_t* dst = target.pixels();
    const int sw = source.width();
    for (int r = r0; r < r1; ++r)
        CopyRow(dst + (y + r) * tw + (xPair + c0 - 1) * 2, src + r * sw + (c0 - 1) * 2, size_t(c1 - c0 + 1) * 2);
}

int32_t FileSize(const std::string& fileName) {
    // Looking at a missing file must not create it; an empty file is deleted.
    int64_t length = FileLength(fileName);
    if (length < 0) return 0;
    if (length == 0) DeleteFile(fileName);
    return int32_t(length);
}

}  // namespace tudo
