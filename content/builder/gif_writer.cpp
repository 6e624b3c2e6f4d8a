/*
 * Encodes one picture as a GIF in memory: giflib hands its output to Collect, which appends it to
 * the vector that EncodeGif passes as user data. Opening, screen, image, rows and close must run
 * in this order, and the bytes are complete only after the close.
 */
#include "content/builder/gif_writer.h"

#include <gif_lib.h>

#include <string>

namespace mkgame {
namespace {

// giflib takes any count other than the one it asked for as a failed write.
int Collect(GifFileType* gif, const GifByteType* bytes, int count) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

[[noreturn]] void GifFailed(const char* step, int error) {
    const char* why = GifErrorString(error);
    throw SourceError(std::string("the GIF encoder failed at ") + step + ": " + (why ? why : "unknown error"));
}

}  // namespace

Bytes EncodeGif(const IndexedPicture& picture) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, Collect, &error);
    if (!gif) GifFailed("open", error);
    GifColorType colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {picture.colours[size_t(3 * i)], picture.colours[size_t(3 * i + 1)], picture.colours[size_t(3 * i + 2)]};
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // No extension blocks: the plain 87a form, the same bytes on every build.
    EGifSetGifVersion(gif, false);
    bool ok = map && EGifPutScreenDesc(gif, kScreenWidth, kScreenHeight, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, kScreenWidth, kScreenHeight, false, nullptr) == GIF_OK;
    Bytes row(kScreenWidth);
    for (int y = 0; ok && y < kScreenHeight; ++y) {
        // giflib wants a row it may modify, so each one is copied out of the const picture.
        row.assign(picture.pixels.begin() + y * kScreenWidth, picture.pixels.begin() + (y + 1) * kScreenWidth);
        ok = EGifPutLine(gif, row.data(), kScreenWidth) == GIF_OK;
    }
    // Save the error now, because closing frees gif.
    int failure = ok ? 0 : gif->Error;
    GifFreeMapObject(map);
    // The close runs even after a failure, to release the encoder, but the earlier error is the
    // one reported.
    if (EGifCloseFile(gif, &error) != GIF_OK && ok) GifFailed("close", error);
    if (!ok) GifFailed("writing the image", failure);
    return out;
}

}  // namespace mkgame
