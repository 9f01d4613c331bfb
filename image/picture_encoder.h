#pragma once
// Picture formats that take a picture band by band, as it is drawn, and
// write it to a byte sink. A format that stores its rows top first takes the
// bands top first; BMP, which stores the bottom row first, takes them bottom
// first. Nothing but the bands in hand need be held in memory, except where
// a format's library wants the whole picture (WebP).
#include "image/bitmap.h"
#include "image/byte_sink.h"

#include <functional>
#include <memory>
#include <optional>

namespace image {

class PictureEncoder {
public:
    virtual ~PictureEncoder() = default;

    // True when the bands must come bottom band first.
    virtual bool BottomUp() const = 0;

    // Takes the next band: rows of the picture's full width.
    virtual void Band(TBitmap const& band) = 0;

    // Writes what is left, once every row has been given.
    virtual void Finish() = 0;
};

// The rectangle of a picture that its pixels fill; a format with an alpha
// channel makes every pixel outside it transparent.
struct OpaqueArea {
    int left = 0, top = 0, width = 0, height = 0;

    bool Holds(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

// 24-bit BMP, the bytes tilescribe writes.
std::unique_ptr<PictureEncoder> MakeBmpEncoder(int width, int height, ByteSink& sink);

// 8-bit RGB PNG, compressed for speed rather than size; RGBA when opaque
// leaves pixels transparent.
std::unique_ptr<PictureEncoder> MakePngEncoder(
    int width, int height, ByteSink& sink, std::optional<OpaqueArea> const& opaque = std::nullopt);

// WebP, lossless when quality is 0, otherwise lossy at that quality (1-100).
// The library encodes the whole picture at once: it is gathered in memory
// (4 bytes a pixel, and the library's own 4 and more).
std::unique_ptr<PictureEncoder> MakeWebpEncoder(
    int width, int height, ByteSink& sink, int quality = 0, std::optional<OpaqueArea> const& opaque = std::nullopt);

// Baseline JPEG at a quality of 1-100, its colour sampled at half size
// across and down as cameras and browsers expect.
std::unique_ptr<PictureEncoder> MakeJpegEncoder(int width, int height, int quality, ByteSink& sink);

// Writes a picture held whole: its rows in the order the encoder takes them.
void EncodeWhole(TBitmap const& picture, PictureEncoder& encoder);

// Draws rows top .. top + band.Height() - 1 of a picture into band, which
// has the picture's width.
using DrawBand = std::function<void(TBitmap& band, int top)>;

// A width x height picture, drawn band_height rows at a time (one band may
// be lower) in the order the encoder takes its rows, each band handed to it
// as soon as it is drawn, while it is still in the processor's cache; then
// the encoder is finished.
void EncodeInBands(int width, int height, int band_height, PictureEncoder& encoder, DrawBand const& draw);

}
