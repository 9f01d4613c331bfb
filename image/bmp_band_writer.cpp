#include "image/bmp_band_writer.h"

#include "image/bmp_encoder.h"
#include "platform/atomic_file.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <span>
#include <system_error>
#include <thread>

namespace platform {

namespace {

// Writes the bands it is handed, in order, on a thread of its own, so that
// the caller can draw the next band meanwhile. At most two bands are in its
// hands at once: the one being written and the one after it.
class BandWriter {
public:
    BandWriter(AtomicFile& file, bool overlapped)
        : file_(file)
    {
        if (!overlapped)
            return;
        try {
            thread_ = std::thread([this] { WriteHandedBands(); });
        } catch (std::system_error const&) {
            // No second thread to be had: the bands are written as they come.
        }
    }

    ~BandWriter()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }

    BandWriter(BandWriter const&) = delete;
    BandWriter& operator=(BandWriter const&) = delete;

    // The bytes must stay untouched until WaitUntilWritten says they are written.
    void Hand(std::span<uint8_t const> rows)
    {
        if (!thread_.joinable()) {
            file_.Write(rows);
            ++handed_;
            ++written_;
            return;
        }
        {
            std::lock_guard lock(mutex_);
            in_hand_[handed_ % 2] = rows;
            ++handed_;
        }
        changed_.notify_all();
    }

    // Waits until the first `count` bands are written. Raises the error that
    // stopped the writing, if one did.
    void WaitUntilWritten(int count)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return written_ >= count || error_; });
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    void WriteHandedBands()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return stop_ || written_ < handed_; });
            if (stop_)
                return;
            std::span<uint8_t const> const rows = in_hand_[written_ % 2];
            lock.unlock();
            try {
                file_.Write(rows);
            } catch (...) {
                lock.lock();
                error_ = std::current_exception();
                changed_.notify_all();
                return;
            }
            lock.lock();
            ++written_;
            changed_.notify_all();
        }
    }

    AtomicFile& file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::span<uint8_t const> in_hand_[2];
    int handed_ = 0;
    int written_ = 0;
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}

void SaveBitmapInBands(std::string const& name, int width, int height, int band_height, DrawBand const& draw)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    band_height = std::clamp(band_height, 1, height);
    int const bands = (height + band_height - 1) / band_height;

    AtomicFile file(name);
    file.Write(EncodeBmpHeaders(width, height));
    TBitmap buffers[2];
    {
        BandWriter writer(file, bands > 1);
        int bottom = height;
        for (int band = 0; band < bands; ++band) {
            // This buffer last held the band before the previous one.
            writer.WaitUntilWritten(band - 1);
            TBitmap& buffer = buffers[band % 2];
            int const top = std::max(bottom - band_height, 0);
            if (buffer.Empty() || buffer.Height() != bottom - top)
                buffer.SetSize(width, bottom - top);
            draw(buffer, top);
            writer.Hand(buffer.StoredRows());
            bottom = top;
        }
        writer.WaitUntilWritten(bands);
    }
    file.Commit();
}

}
