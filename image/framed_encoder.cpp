#include "image/framed_encoder.h"

#include <algorithm>
#include <cstring>

namespace image {

namespace {

class FramedEncoder final : public PictureEncoder {
public:
    FramedEncoder(int picture_width, int picture_height, Frame const& frame, std::unique_ptr<PictureEncoder> inner)
        : picture_width_(picture_width)
        , picture_height_(picture_height)
        , frame_(frame)
        , inner_(std::move(inner))
        , bottom_up_(inner_->BottomUp())
        , next_(bottom_up_ ? picture_height : 0)
    {
    }

    bool BottomUp() const override { return bottom_up_; }

    void Band(TBitmap const& band) override
    {
        int const top = bottom_up_ ? next_ - band.Height() : next_;
        next_ = bottom_up_ ? top : top + band.Height();
        Lead();
        // The band's rows that fall inside the frame.
        int const first = std::max(top, -frame_.top), last = std::min(top + band.Height(), frame_.height - frame_.top);
        if (first >= last)
            return;
        Rows(last - first);
        for (int y = first; y < last; ++y)
            Compose(band.Row(y - top), out_.MutableRow(y - first));
        inner_->Band(out_);
    }

    void Finish() override
    {
        Lead();
        // Below the picture when its rows came top first, above it when
        // they came bottom first.
        if (bottom_up_)
            Background(0, frame_.top);
        else
            Background(frame_.top + picture_height_, frame_.height);
        inner_->Finish();
    }

private:
    void Rows(int count)
    {
        if (out_.Empty() || out_.Height() != count)
            out_.SetSize(frame_.width, count);
    }

    // The frame's rows that come before any of the picture's, once.
    void Lead()
    {
        if (led_)
            return;
        led_ = true;
        if (bottom_up_)
            Background(frame_.top + picture_height_, frame_.height);
        else
            Background(0, frame_.top);
    }

    // Frame rows from .. to - 1 (as many as lie in the frame) in the
    // background alone.
    void Background(int from, int to)
    {
        from = std::max(from, 0);
        to = std::min(to, frame_.height);
        if (from >= to)
            return;
        Rows(to - from);
        for (int y = 0; y < out_.Height(); ++y)
            Fill(out_.MutableRow(y), 0, frame_.width);
        inner_->Band(out_);
    }

    // One frame row: the picture row's columns that fall inside the frame,
    // the background on either side.
    void Compose(uint8_t const* picture_row, uint8_t* row) const
    {
        int const first = std::max(0, frame_.left), last = std::min(frame_.width, frame_.left + picture_width_);
        if (first >= last) {
            Fill(row, 0, frame_.width);
            return;
        }
        Fill(row, 0, first);
        std::memcpy(row + size_t(first) * 3, picture_row + size_t(first - frame_.left) * 3, size_t(last - first) * 3);
        Fill(row, last, frame_.width);
    }

    // Pixels from .. to - 1 of a row in the background, blue first as the
    // bitmap holds them.
    void Fill(uint8_t* row, int from, int to) const
    {
        for (int x = from; x < to; ++x) {
            row[size_t(x) * 3] = frame_.background.b;
            row[size_t(x) * 3 + 1] = frame_.background.g;
            row[size_t(x) * 3 + 2] = frame_.background.r;
        }
    }

    int picture_width_, picture_height_;
    Frame frame_;
    std::unique_ptr<PictureEncoder> inner_;
    bool bottom_up_;
    int next_; // the picture row where the next band starts (or, bottom first, ends)
    bool led_ = false;
    TBitmap out_;
};

}

std::unique_ptr<PictureEncoder> MakeFramedEncoder(
    int picture_width, int picture_height, Frame const& frame, std::unique_ptr<PictureEncoder> inner)
{
    return std::make_unique<FramedEncoder>(picture_width, picture_height, frame, std::move(inner));
}

}
