#include "image/picture_encoder.h"

#include "platform/errors.h"

#include <algorithm>
#include <csetjmp>
#include <deque>
#include <exception>
#include <future>
#include <png.h>
#include <string>
#include <thread>
#include <vector>
#include <zlib.h>

namespace image {

namespace {

// Calls into libpng. Its errors leave through longjmp (it is C, and an
// exception cannot pass through it), so each call is made from a frame of
// its own that holds nothing to destroy, and says whether it went well.
bool WriteInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_info(png, info);
    return true;
}

bool WriteChunk(png_structp png, char const* name, uint8_t const* data, size_t length)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_write_chunk(png, reinterpret_cast<png_const_bytep>(name), data, length);
    return true;
}

// A stretch of the image data (each row its filter byte, 0 for none, then
// red, green, blue) deflated on its own, as pigz deflates its blocks: a
// fresh compressor with no history, ended on a byte boundary (a sync flush)
// so that the next stretch's blocks follow it directly, or, for the last,
// with the stream's final block.
struct Deflated {
    std::vector<uint8_t> bytes;
    uLong adler = 0; // of the stretch's raw bytes
    size_t raw_length = 0;
};

Deflated Deflate(std::vector<uint8_t> raw, bool last)
{
    Deflated d;
    d.adler = adler32(adler32(0, nullptr, 0), raw.data(), uInt(raw.size()));
    d.raw_length = raw.size();
    z_stream z {};
    // zlib's fastest level: speed over size.
    if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    d.bytes.resize(deflateBound(&z, uLong(raw.size())) + 16);
    z.next_in = raw.data();
    z.avail_in = uInt(raw.size());
    z.next_out = d.bytes.data();
    z.avail_out = uInt(d.bytes.size());
    int const result = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
    d.bytes.resize(d.bytes.size() - z.avail_out);
    deflateEnd(&z);
    if (result != (last ? Z_STREAM_END : Z_OK) || z.avail_in != 0)
        throw platform::Exception("PNG encoder: deflate failed");
    return d;
}

// PNG through libpng and zlib: libpng writes the signature, the header and
// every chunk with its checksum; the image data is deflated here, a few MiB
// at a time, on every core, and written in order as IDAT chunks as the
// stretches are done. Memory stays a few stretches whatever the size.
// Measured on the full example map (230 MB of pixels), zlib's fastest level
// without a filter gave both the smallest file and the shortest time; the
// sub filter or a filter chosen per row cost time and gave a larger file.
class PngEncoder final : public PictureEncoder {
public:
    PngEncoder(int width, int height, ByteSink& sink)
        : sink_(sink)
        , row_bytes_(1 + size_t(width) * 3)
        , in_flight_(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4))
    {
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, this, OnError, OnWarning);
        if (png_)
            info_ = png_create_info_struct(png_);
        if (!png_ || !info_) {
            png_destroy_write_struct(&png_, &info_);
            throw std::bad_alloc();
        }
        png_set_write_fn(png_, this, Put, nullptr);
        png_set_IHDR(png_, info_, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
            PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!WriteInfo(png_, info_)) {
            // Thrown from here, the encoder is never destroyed: its libpng
            // structures go first.
            png_destroy_write_struct(&png_, &info_);
            Raise();
        }
        // A stretch of whole rows, about 1 MiB.
        stretch_rows_ = std::max<size_t>(1, (size_t(1) << 20) / row_bytes_);
        rows_left_ = size_t(height);
        // The zlib stream's header: deflate with a 32 KiB window, no
        // dictionary, the fastest level; the two bytes are a multiple of 31.
        pending_ = { 0x78, 0x01 };
    }

    ~PngEncoder() override
    {
        // Stretches still being deflated finish before their buffers go.
        for (auto& f : queue_) {
            if (f.valid())
                f.wait();
        }
        png_destroy_write_struct(&png_, &info_);
    }

    bool BottomUp() const override { return false; }

    void Band(TBitmap const& band) override
    {
        for (int y = 0; y < band.Height(); ++y) {
            // The bitmap holds blue, green, red; PNG wants red first.
            uint8_t const* in = band.Row(y);
            size_t const at = raw_.size();
            raw_.resize(at + row_bytes_);
            uint8_t* out = raw_.data() + at;
            *out++ = 0; // filter: none
            for (size_t i = 0; i + 1 < row_bytes_; i += 3) {
                out[i] = in[i + 2];
                out[i + 1] = in[i + 1];
                out[i + 2] = in[i];
            }
            --rows_left_;
            if (raw_.size() / row_bytes_ == stretch_rows_ || rows_left_ == 0)
                Submit(rows_left_ == 0);
        }
    }

    void Finish() override
    {
        while (!queue_.empty())
            WriteOldest();
        uint8_t const trailer[4] = { uint8_t(adler_ >> 24), uint8_t(adler_ >> 16), uint8_t(adler_ >> 8), uint8_t(adler_) };
        pending_.insert(pending_.end(), trailer, trailer + 4);
        WriteIdat();
        if (!WriteChunk(png_, "IEND", nullptr, 0))
            Raise();
    }

private:
    void Submit(bool last)
    {
        if (queue_.size() >= in_flight_)
            WriteOldest();
        queue_.push_back(std::async(std::launch::async, Deflate, std::move(raw_), last));
        raw_ = {};
        raw_.reserve(stretch_rows_ * row_bytes_);
    }

    // The oldest stretch, in file order, once deflated.
    void WriteOldest()
    {
        Deflated d = queue_.front().get();
        queue_.pop_front();
        adler_ = adler32_combine(adler_, d.adler, z_off_t(d.raw_length));
        pending_.insert(pending_.end(), d.bytes.begin(), d.bytes.end());
        WriteIdat();
    }

    void WriteIdat()
    {
        if (!pending_.empty() && !WriteChunk(png_, "IDAT", pending_.data(), pending_.size()))
            Raise();
        pending_.clear();
    }

    static PngEncoder& Of(png_structp png) { return *static_cast<PngEncoder*>(png_get_error_ptr(png)); }

    static void OnError(png_structp png, png_const_charp message)
    {
        Of(png).message_ = message;
        png_longjmp(png, 1);
    }

    static void OnWarning(png_structp, png_const_charp) { }

    // An error of the sink is kept and raised again once libpng has returned.
    static void Put(png_structp png, png_bytep data, size_t length)
    {
        PngEncoder& self = *static_cast<PngEncoder*>(png_get_io_ptr(png));
        try {
            self.sink_.Write({ data, length });
        } catch (...) {
            self.sink_error_ = std::current_exception();
            png_error(png, "write failed");
        }
    }

    [[noreturn]] void Raise()
    {
        if (sink_error_)
            std::rethrow_exception(sink_error_);
        throw platform::Exception("PNG encoder: " + message_);
    }

    ByteSink& sink_;
    size_t row_bytes_;
    size_t in_flight_;
    size_t stretch_rows_ = 1;
    size_t rows_left_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<uint8_t> raw_;     // the stretch being filled
    std::vector<uint8_t> pending_; // deflated bytes for the next IDAT chunk
    std::deque<std::future<Deflated>> queue_;
    uLong adler_ = 1; // of the raw bytes written so far (the empty checksum is 1)
    std::string message_;
    std::exception_ptr sink_error_;
};

}

std::unique_ptr<PictureEncoder> MakePngEncoder(int width, int height, ByteSink& sink)
{
    return std::make_unique<PngEncoder>(width, height, sink);
}

}
