#pragma once
// An ordered list of pictures filled from an image container. Entries are
// decoded when they are first fetched, so a run pays only for the pictures
// it draws; a fetch shares the entry's pixels instead of copying them.
#include "image/bitmap.h"
#include "image/image_container.h"

#include <memory>
#include <span>
#include <vector>

namespace platform {

class TImageList {
public:
    int Width = 0;
    int Height = 0;
    bool Masked = false; // kept for its meaning only: it changes nothing in the entries

    // Replaces all entries with the images of the container. The bytes must
    // outlive the list.
    void LoadFromContainer(std::span<uint8_t const> container);

    int Count() const { return int(texts_.size()); }

    // Target takes on entry index: its size, pixels, mask and transparency
    // flag. Raises EListError "List index (%d) out of bounds".
    void GetBitmap(int index, TBitmap& target) const;

private:
    struct Slot {
        std::shared_ptr<PixelStorage const> storage;
        bool transparent = false;
    };
    std::vector<std::string_view> texts_;
    mutable std::vector<Slot> decoded_;
};

}
