#pragma once
// An ordered list of pictures filled from an image container. Entries are
// decoded when they are first fetched, so a run pays only for the pictures
// it draws; a fetch shares the entry's pixels instead of copying them.
#include "image/bitmap.h"
#include "image/image_container.h"

#include <memory>
#include <span>
#include <string>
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
    // The same with the container's index (WriteImageContainerIndex), which
    // must outlive the list too. Nothing of the container beyond its header
    // is read until an entry is fetched, so a run touches only the memory of
    // the entries it draws.
    void LoadFromContainer(std::span<uint8_t const> container, std::span<uint8_t const> index);

    int Count() const { return int(index_.size() / 4); }

    // Target takes on entry index: its size, pixels, mask and transparency
    // flag. Raises EListError "List index (%d) out of bounds".
    void GetBitmap(int index, TBitmap& target) const;

    // Entry index itself, for drawing many times over without sharing its
    // pixels each time. Raises as GetBitmap.
    TBitmap const& Entry(int index) const;

private:
    std::span<uint8_t const> container_;
    std::span<uint8_t const> index_;
    std::string own_index_; // the index, when the list made it itself
    mutable std::vector<TBitmap> decoded_;
};

}
