#pragma once
// Bitmaps, their pixels and the few canvas operations the program uses.
//
// Pixels are held the way a 24-bit BMP file stores them: blue, green, red,
// each row padded to a multiple of 4 bytes, the bottom row first. Saving is
// then the two headers followed by the storage as it lies in memory.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace image {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(Color const&) const = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0; // right and bottom excluded
};

// The bytes of a storage: allocated for it (and freed with it), or lying in
// the program's read-only data, where the artwork is carried decoded. The
// latter are only ever read: a bitmap copies a storage before drawing into
// one it does not own alone.
struct FreeStorageBytes {
    bool owned = true;
    void operator()(uint8_t* p) const
    {
        if (owned)
            delete[] p;
    }
};
using StorageBytes = std::unique_ptr<uint8_t[], FreeStorageBytes>;

// Bytes allocated for a storage, their contents undefined.
StorageBytes NewStorageBytes(size_t n);

// Where a row's opaque pixels lie: from begin to end, end excluded.
struct OpaqueSpan {
    uint16_t begin = 0, end = 0;
};

// The storage of one picture. The mask, when present, is laid out like the
// pixel bytes and holds 0xFF in each of the three bytes of a transparent
// pixel and 0 elsewhere, so that drawing through it is plain byte logic; and
// opaque then holds each row's opaque span (top row first), so that drawing
// passes over the transparent margins, half of a typical sprite's box.
struct PixelStorage {
    int width = 0;
    int height = 0;
    size_t stride = 0;
    StorageBytes bytes;
    StorageBytes mask;
    std::vector<OpaqueSpan> opaque;

    static size_t StrideFor(int width) { return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3); }
    size_t size() const { return stride * static_cast<size_t>(height); }
};

class TBitmap {
public:
    int Width() const { return width_; }
    int Height() const { return height_; }

    // A new, unshared storage of this size; a width or height below 1 is
    // made 1. Pixel contents are undefined until drawn.
    void SetSize(int width, int height);

    // Shares the other bitmap's pixels, mask and transparency flag.
    void Assign(TBitmap const& other);
    void Assign(std::shared_ptr<PixelStorage const> storage, bool transparent);

    bool Transparent() const { return transparent_; }
    bool HasMask() const { return storage_ && storage_->mask; }
    bool Empty() const { return !storage_; }

    // Top-down row access (y = 0 is the top row).
    uint8_t const* Row(int y) const { return storage_->bytes.get() + RowOffset(y); }
    uint8_t* MutableRow(int y);
    uint8_t const* MaskRow(int y) const { return storage_->mask.get() + RowOffset(y); }
    Color Pixel(int x, int y) const;
    bool PixelTransparent(int x, int y) const { return HasMask() && MaskRow(y)[size_t(x) * 3] != 0; }

    // The storage as a BMP file stores it (bottom row first).
    std::span<uint8_t const> StoredRows() const { return { storage_->bytes.get(), storage_->size() }; }
    size_t Stride() const { return storage_->stride; }

    // Canvas operations.
    void FillRect(Rect r, Color c);
    // Copies src_rect of src into dst_rect; both rectangles have one size.
    void CopyRect(Rect dst_rect, TBitmap const& src, Rect src_rect);
    // Draws the whole of src with its top-left pixel at (x, y), clipped to this
    // bitmap. When src is transparent and has a mask, masked pixels leave
    // this bitmap's pixels as they were.
    void Draw(int x, int y, TBitmap const& src);

private:
    size_t RowOffset(int y) const { return static_cast<size_t>(storage_->height - 1 - y) * storage_->stride; }
    void MakeUnique();

    std::shared_ptr<PixelStorage const> storage_;
    std::shared_ptr<PixelStorage> owned_; // set when storage_ is ours alone
    int width_ = 0;
    int height_ = 0;
    bool transparent_ = false;
};

}
