/*
 * Implements pictures that share pixels until one of them changes. Several bitmaps may hold one
 * PixelStorage, and writing to pixels after SetSize goes through MakeUnique, which copies the
 * storage unless this bitmap alone holds it. FillRect, CopyRect and Draw clip first and return
 * before MakeUnique when nothing is left, so drawing outside the bitmap costs no copy. Draw passes
 * plain pictures to CopyRect and blends masked ones row by row.
 */
#include "image/bitmap.h"

#include "platform/errors.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace image {

namespace {

StorageBytes Allocate(size_t n, int width, int height)
{
    // The nothrow form gives null on failure, so that the error raised can name the picture's
    // size.
    auto* p = new (std::nothrow) uint8_t[n];
    if (!p)
        throw platform::EOutOfMemory("Out of memory for a bitmap of " + std::to_string(width) + " x " + std::to_string(height) + " pixels");
    return StorageBytes(p);
}

}

StorageBytes NewStorageBytes(size_t n)
{
    return StorageBytes(new uint8_t[n]);
}

void TBitmap::SetSize(int width, int height)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    auto storage = std::make_shared<PixelStorage>();
    storage->width = width_;
    storage->height = height_;
    storage->stride = PixelStorage::StrideFor(width_);
    storage->bytes = Allocate(storage->size(), width_, height_);
    // Padding bytes go to the file as they are: keep them zero.
    if (storage->stride != size_t(width_) * 3) {
        // A width of 5 takes 15 bytes in a stride of 16, so one byte per row is cleared here.
        for (int y = 0; y < height_; ++y)
            std::memset(storage->bytes.get() + size_t(y) * storage->stride + size_t(width_) * 3, 0, storage->stride - size_t(width_) * 3);
    }
    // A size below 1 is made 1; that pixel is never drawn, so make it black.
    if (width < 1 || height < 1)
        std::memset(storage->bytes.get(), 0, storage->size());
    // Leaves exactly two references, owned_ and storage_, which is the count MakeUnique takes as
    // unshared.
    owned_ = storage;
    storage_ = std::move(storage);
    transparent_ = false;
}

void TBitmap::Assign(TBitmap const& other)
{
    storage_ = other.storage_;
    // Without ownership the next write copies. The other bitmap, if it owned the storage, now sees
    // a count above 2 and copies before its own next write too.
    owned_.reset();
    width_ = other.width_;
    height_ = other.height_;
    transparent_ = other.transparent_;
}

void TBitmap::Assign(std::shared_ptr<PixelStorage const> storage, bool transparent)
{
    // The size must be read before storage is moved from.
    width_ = storage->width;
    height_ = storage->height;
    storage_ = std::move(storage);
    owned_.reset();
    transparent_ = transparent;
}

void TBitmap::MakeUnique()
{
    // A third reference means that another bitmap took the storage through Assign; writing in
    // place would change its picture as well. Needs a storage to copy, so MutableRow must not be
    // called on an empty bitmap.
    if (owned_ && owned_.use_count() == 2)
        return;
    auto copy = std::make_shared<PixelStorage>();
    copy->width = storage_->width;
    copy->height = storage_->height;
    copy->stride = storage_->stride;
    copy->bytes = Allocate(copy->size(), copy->width, copy->height);
    std::memcpy(copy->bytes.get(), storage_->bytes.get(), copy->size());
    // The mask and its spans go along, so a copied sprite still draws with its transparent pixels.
    if (storage_->mask) {
        copy->mask = Allocate(copy->size(), copy->width, copy->height);
        std::memcpy(copy->mask.get(), storage_->mask.get(), copy->size());
        copy->opaque = storage_->opaque;
    }
    owned_ = copy;
    storage_ = std::move(copy);
}

uint8_t* TBitmap::MutableRow(int y)
{
    MakeUnique();
    return owned_->bytes.get() + RowOffset(y);
}

Color TBitmap::Pixel(int x, int y) const
{
    uint8_t const* p = Row(y) + size_t(x) * 3;
    return { p[2], p[1], p[0] };
}

static Rect Clip(Rect r, int width, int height)
{
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, width);
    r.bottom = std::min(r.bottom, height);
    return r;
}

void TBitmap::FillRect(Rect r, Color c)
{
    r = Clip(r, width_, height_);
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    MakeUnique();
    size_t const n = size_t(r.right - r.left);
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p = owned_->bytes.get() + RowOffset(y) + size_t(r.left) * 3;
        // Grey has three equal bytes, so the order of the channels does not matter and the row is
        // filled in one call.
        if (c.r == c.g && c.g == c.b) {
            std::memset(p, c.r, n * 3);
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            p[3 * i] = c.b;
            p[3 * i + 1] = c.g;
            p[3 * i + 2] = c.r;
        }
    }
}

void TBitmap::CopyRect(Rect dst, TBitmap const& src, Rect src_rect)
{
    // Rectangles of one size: move the source rectangle along with any
    // clipping of the destination, then clip it to the source too.
    int const dx = src_rect.left - dst.left;
    // dx and dy lead from destination to source: with dst.left 5 and src_rect.left 2, dx is -3, so
    // source column 2 is written back at 2 - (-3) = 5.
    int const dy = src_rect.top - dst.top;
    dst = Clip(dst, width_, height_);
    Rect s { dst.left + dx, dst.top + dy, dst.right + dx, dst.bottom + dy };
    s = Clip(s, src.width_, src.height_);
    if (s.left >= s.right || s.top >= s.bottom)
        return;
    MakeUnique();
    size_t const n = size_t(s.right - s.left) * 3;
    for (int y = s.top; y < s.bottom; ++y)
        std::memcpy(owned_->bytes.get() + RowOffset(y - dy) + size_t(s.left - dx) * 3, src.Row(y) + size_t(s.left) * 3, n);
}

void TBitmap::Draw(int x, int y, TBitmap const& src)
{
    if (src.Empty())
        return;
    // This bitmap's area in the source's coordinates. With width_ 10, x = -3 and a source 8 wide,
    // columns 3 to 13 are clipped to 3 to 8 and land on 0 to 5.
    Rect const s = Clip(Rect { -x, -y, width_ - x, height_ - y }, src.width_, src.height_);
    if (s.left >= s.right || s.top >= s.bottom)
        return;
    if (!(src.transparent_ && src.HasMask())) {
        CopyRect({ s.left + x, s.top + y, s.right + x, s.bottom + y }, src, s);
        return;
    }
    MakeUnique();
    std::vector<OpaqueSpan> const& opaque = src.storage_->opaque;
    for (int sy = s.top; sy < s.bottom; ++sy) {
        // Spans are stored top row first, so sy indexes them directly, unlike the pixel rows.
        // Without spans the whole clipped width is blended.
        int const left = std::max(s.left, opaque.empty() ? 0 : int(opaque[size_t(sy)].begin));
        int const right = std::min(s.right, opaque.empty() ? src.width_ : int(opaque[size_t(sy)].end));
        if (left >= right)
            continue;
        uint8_t const* from = src.Row(sy) + size_t(left) * 3;
        uint8_t const* keep = src.MaskRow(sy) + size_t(left) * 3;
        uint8_t* to = owned_->bytes.get() + RowOffset(sy + y) + size_t(left + x) * 3;
        // Byte logic rather than runs of opaque pixels: shadows alternate
        // transparent and opaque pixels, and this runs many bytes at a time.
        size_t const n = size_t(right - left) * 3;
        // A mask byte of 0xFF keeps the destination byte, and 0 takes the source byte.
        for (size_t i = 0; i < n; ++i)
            to[i] = uint8_t((to[i] & keep[i]) | (from[i] & ~keep[i]));
    }
}

}
