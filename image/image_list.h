#pragma once
// An ordered list of pictures filled from an image container, whose entries
// are decoded when they are first fetched, or from decoded pictures, whose
// entries are the carried bytes themselves. Either way a run pays only for
// the pictures it draws, and a fetch shares the entry's pixels instead of
// copying them.
#include "image/bitmap.h"
#include "image/image_container.h"

#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace image {

class TImageList {
public:
    int Width = 0;
    int Height = 0;
    bool Masked = false; // kept for its meaning only: it changes nothing in the entries

    // Replaces all entries with the images of the container. The bytes must
    // outlive the list.
    void LoadFromContainer(std::span<uint8_t const> container);
    // Replaces all entries with decoded pictures (see decoded_pictures.h).
    // Nothing beyond the header is read until an entry is fetched, so a run
    // touches only the memory of the entries it draws. The bytes must
    // outlive the list.
    void LoadFromDecodedPictures(std::span<uint8_t const> pictures);

    int Count() const { return int(decoded_.size()); }

    // Target takes on entry index: its size, pixels, mask and transparency
    // flag. Raises platform::EListError "List index (%d) out of bounds".
    void GetBitmap(int index, TBitmap& target) const;

    // Entry index itself, for drawing many times over without sharing its
    // pixels each time. Raises as GetBitmap. Threads may fetch at once: an
    // entry is made once, and the others wait for it.
    TBitmap const& Entry(int index) const;

private:
    std::vector<std::string_view> texts_;    // from a container
    std::span<uint8_t const> pictures_;      // or decoded pictures
    mutable std::vector<TBitmap> decoded_;   // the entries fetched so far
    std::unique_ptr<std::once_flag[]> made_; // one for each entry of decoded_
};

}
