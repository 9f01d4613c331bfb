#include "image/picture_encoder.h"
#include "image/png_deflate_level.h"

#include "platform/errors.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <optional>
#include <png.h>
#include <span>
#include <string>
#include <system_error>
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

// Bytes left uninitialised until written: zeroing them first would cost as
// much as the copying that fills them.
struct Buffer {
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;

    explicit Buffer(size_t capacity = 0)
        : data(std::make_unique_for_overwrite<uint8_t[]>(capacity))
    {
    }
};

// The deflated bytes hold room for the zlib stream's 2-byte header before
// the first stretch's and its 4-byte checksum after the last's, so that
// each stretch goes out as one IDAT chunk without being copied.
struct Deflated {
    Buffer bytes;
    uint32_t adler = 0; // of the stretch's raw bytes
    size_t raw_length = 0;
    bool last = false;
};

constexpr size_t ZlibHeaderSize = 2, ZlibTrailerSize = 4;

// Sets z to our level, with the working memory it needs, which must be kept
// while z deflates. On the full example map (230 MB of pixels) the whole run
// took 0.66 s at ISA-L's level 3 and 0.59 s at level 2, for 90.5 MB against
// 91.4 MB; zlib's fastest level gives 77 MB in several times the time.
Buffer SetLevel(isal_zstream& z)
{
    Buffer level_buffer(PngLevelBufferSize);
    z.level = PngDeflateLevel;
    z.level_buf = level_buffer.data.get();
    z.level_buf_size = PngLevelBufferSize;
    return level_buffer;
}

// The zlib stream's header: deflate with a 32 KiB window, no dictionary, a
// fast level; the two bytes are a multiple of 31.
void PutZlibHeader(Buffer& b)
{
    b.data[0] = 0x78;
    b.data[1] = 0x01;
    b.size = ZlibHeaderSize;
}

// The zlib stream's trailer after the bytes: the Adler-32 checksum of all
// the raw bytes, most significant byte first.
void PutZlibTrailer(Buffer& b, uint32_t adler)
{
    for (int i = 0; i < 4; ++i)
        b.data[b.size++] = uint8_t(adler >> (24 - 8 * i));
}

// Room for a stretch's deflated bytes and the zlib header and trailer around
// them; the header is written when the stretch is the stream's first. At
// worst the stretch is stored: 5 bytes of block header per 64 KiB.
size_t StartDeflated(Deflated& d, size_t raw_size, bool first)
{
    size_t const bound = raw_size + raw_size / 16 + 1024;
    d.bytes = Buffer(ZlibHeaderSize + bound + ZlibTrailerSize);
    if (first)
        PutZlibHeader(d.bytes);
    return bound;
}

// A stretch of the image data (each row its filter byte, 0 for none, then
// red, green, blue) deflated on its own, as pigz deflates its blocks: no
// history from the stretch before, ended on a byte boundary (a full flush)
// so that the next stretch's blocks follow it directly, or, for the last,
// with the stream's final block.
Deflated Deflate(Buffer raw, bool first, bool last)
{
    Deflated d;
    d.last = last;
    d.adler = isal_adler32(1, raw.data.get(), raw.size);
    d.raw_length = raw.size;
    // Zeroed first: isal_deflate_stateless_init leaves some of the state as
    // it finds it, and a stack that held other things deflated the last two
    // stretches of the full map five times larger.
    isal_zstream z {};
    isal_deflate_stateless_init(&z);
    Buffer const level_buffer = SetLevel(z);
    z.end_of_stream = last ? 1 : 0;
    z.flush = last ? NO_FLUSH : FULL_FLUSH;
    size_t const bound = StartDeflated(d, raw.size, first);
    z.next_in = raw.data.get();
    z.avail_in = uint32_t(raw.size);
    z.next_out = d.bytes.data.get() + d.bytes.size;
    z.avail_out = uint32_t(bound);
    if (isal_deflate_stateless(&z) != COMP_OK || z.avail_in != 0)
        throw platform::Exception("PNG encoder: deflate failed");
    d.bytes.size += bound - z.avail_out;
    return d;
}

// Deflated on a thread of its own, or where none can be started (a limit on
// the user's processes or on address space) on the calling thread when the
// future is asked for it. The job is copied, never moved, into the thread's
// state: what it holds is still there when the thread cannot start.
template<typename Job>
auto OnAThreadIfAny(Job const& job) -> std::future<decltype(job())>
{
    try {
        return std::async(std::launch::async, job);
    } catch (std::system_error const&) {
        return std::async(std::launch::deferred, job);
    }
}

// The whole image data of a picture of one stretch (a thumbnail) drawn in
// several bands, deflated as one stream on a worker as the rows come and
// written by it as IDAT chunks as they are deflated: the next band is drawn
// while the last is deflated and written, each on its own core, and once the
// last band is drawn only its last piece is left to deflate and write. The
// worker reads no row before Rows says it is there, and nothing else writes
// the PNG from its start to End. Where no thread can be started, the drawing
// thread deflates and writes the pieces as their rows are given.
//
// The stream is deflated in pieces of a fixed size, each written as a chunk
// or more, however the bands and the worker's turns happen to fall: ISA-L's
// output depends on how its input is split, and a picture's bytes must not
// depend on which thread was quicker.
class StreamedStretch {
public:
    // Writes one IDAT chunk; raises on failure.
    using ChunkWriter = std::function<void(uint8_t const*, size_t)>;

    StreamedStretch(uint8_t const* raw, size_t length, ChunkWriter write)
        : raw_(raw)
        , length_(length)
        , write_(std::move(write))
        , out_(OutSize)
    {
        // Made ready here, before the worker starts, and used by it alone
        // after.
        isal_deflate_init(&z_);
        level_buffer_ = SetLevel(z_);
        z_.flush = NO_FLUSH;
        PutZlibHeader(out_);
        try {
            done_ = std::async(std::launch::async, &StreamedStretch::Run, this);
        } catch (std::system_error const&) {
            // No worker: Rows deflates.
        }
    }

    // Dropped before all its rows came (the drawing failed), the worker is
    // told to stop; the future waits for it.
    ~StreamedStretch()
    {
        if (!ended_) {
            ready_.store(Abandoned);
            ready_.notify_one();
        }
    }

    StreamedStretch(StreamedStretch const&) = delete;
    StreamedStretch& operator=(StreamedStretch const&) = delete;

    // The first bytes of the stretch are filled; at its length it ends.
    void Rows(size_t bytes)
    {
        if (!done_.valid()) {
            Take(bytes);
            return;
        }
        ready_.store(bytes);
        ready_.notify_one();
    }

    // Once every row has been given: waits until the last chunk is written,
    // and raises what the worker raised.
    void End()
    {
        ended_ = true;
        if (done_.valid())
            done_.get();
    }

private:
    static constexpr size_t Abandoned = SIZE_MAX;
    // Raw bytes deflated at a time: a sixteenth of a stretch, so that the
    // worker still keeps pace with the drawing.
    static constexpr size_t PieceSize = size_t(64) * 1024;
    // Deflated bytes are written a chunk at a time when this much is held,
    // and whatever a piece gave once it is deflated.
    static constexpr size_t OutSize = size_t(64) * 1024;

    // The worker: the pieces as their rows come, until the last or until
    // abandoned.
    void Run()
    {
        size_t seen = 0;
        while (taken_ < length_) {
            ready_.wait(seen);
            seen = ready_.load();
            if (seen == Abandoned)
                return;
            Take(seen);
        }
    }

    // Deflates and writes every whole piece up to ready; at the stretch's
    // length, the last piece and the stream's end too.
    void Take(size_t ready)
    {
        while (taken_ < length_) {
            size_t const end = std::min(taken_ + PieceSize, length_);
            if (end > ready)
                return;
            TakePiece(end);
        }
    }

    void TakePiece(size_t end)
    {
        adler_ = isal_adler32(adler_, raw_ + taken_, end - taken_);
        z_.next_in = const_cast<uint8_t*>(raw_ + taken_);
        z_.avail_in = uint32_t(end - taken_);
        z_.end_of_stream = end == length_ ? 1 : 0;
        // Until the piece is taken, and at the end until the stream is.
        do {
            z_.next_out = out_.data.get() + out_.size;
            z_.avail_out = uint32_t(OutSize - out_.size);
            if (isal_deflate(&z_) != COMP_OK)
                throw platform::Exception("PNG encoder: deflate failed");
            out_.size = OutSize - z_.avail_out;
            if (out_.size == OutSize)
                WriteOut(out_);
        } while (z_.avail_in > 0 || (z_.end_of_stream && z_.internal_state.state != ZSTATE_END));
        taken_ = end;
        if (taken_ < length_) {
            WriteOut(out_);
            return;
        }
        if (out_.size + ZlibTrailerSize > OutSize)
            WriteOut(out_);
        PutZlibTrailer(out_, adler_);
        WriteOut(out_);
    }

    void WriteOut(Buffer& out)
    {
        if (out.size > 0)
            write_(out.data.get(), out.size);
        out.size = 0;
    }

    uint8_t const* raw_;
    size_t length_;
    ChunkWriter write_;
    isal_zstream z_ {};
    Buffer level_buffer_;           // the working memory of z_'s level
    Buffer out_;                    // deflated bytes not yet written
    uint32_t adler_ = 1;            // of the raw bytes taken
    size_t taken_ = 0;              // raw bytes deflated
    std::atomic<size_t> ready_ = 0; // bytes of the stretch filled, or Abandoned
    bool ended_ = false;
    std::future<void> done_; // the worker's; none where it could not start
};

// libpng's write and info structures, freed together whatever happens. The
// structures are made in a delegating constructor's body: once the delegated
// one has returned the owner exists, and a failure there still frees what
// was made.
struct PngStructs {
    png_structp png = nullptr;
    png_infop info = nullptr;

    PngStructs(void* error_owner, png_error_ptr on_error, png_error_ptr on_warning)
        : PngStructs()
    {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error_owner, on_error, on_warning);
        if (png)
            info = png_create_info_struct(png);
        if (!png || !info)
            throw std::bad_alloc();
    }

    ~PngStructs() { png_destroy_write_struct(&png, &info); }

    PngStructs(PngStructs const&) = delete;
    PngStructs& operator=(PngStructs const&) = delete;

private:
    PngStructs() = default;
};

// PNG through libpng: libpng writes the signature, the header and every
// chunk with its checksum; the image data is deflated here by ISA-L, a MiB
// at a time, on every core, and written in order as IDAT chunks as the
// stretches are done. Memory stays a few stretches whatever the size.
// Measured on the full example map (230 MB of pixels), no filter gave both
// the smallest file and the shortest time; the sub filter or a filter
// chosen per row cost time and gave a larger file.
class PngEncoder final : public PictureEncoder {
public:
    PngEncoder(int width, int height, ByteSink& sink, std::optional<OpaqueArea> const& opaque)
        : sink_(sink)
        , height_(size_t(height))
        , row_bytes_(1 + size_t(width) * (opaque ? 4 : 3))
        , in_flight_(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4))
        , opaque_(opaque)
        , structs_(this, OnError, OnWarning)
        , png_(structs_.png)
    {
        png_set_write_fn(png_, this, Put, nullptr);
        png_set_IHDR(png_, structs_.info, png_uint_32(width), png_uint_32(height), 8,
            opaque ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
            PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        if (!WriteInfo(png_, structs_.info))
            Raise();
        // A stretch of whole rows, about 1 MiB.
        stretch_rows_ = std::max<size_t>(1, (size_t(1) << 20) / row_bytes_);
        raw_ = Buffer(std::min<size_t>(stretch_rows_, size_t(height)) * row_bytes_);
        rows_left_ = size_t(height);
        one_stretch_ = rows_left_ <= stretch_rows_;
    }

    // The members go in reverse order: a stream's worker, which may still be
    // writing chunks, is stopped first; stretches still being deflated own
    // their buffers, and their futures wait for them as the queue goes (one
    // that was to be deflated when written is dropped undone); libpng's
    // structures go last.
    ~PngEncoder() override = default;

    PngEncoder(PngEncoder const&) = delete;
    PngEncoder& operator=(PngEncoder const&) = delete;

    bool BottomUp() const override { return false; }

    void Band(TBitmap const& band) override
    {
        if (size_t(band.Height()) > rows_left_)
            throw platform::Exception("PNG encoder: given more rows than the picture's " + std::to_string(height_));
        for (int y = 0; y < band.Height(); ++y) {
            // The bitmap holds blue, green, red; PNG wants red first.
            uint8_t const* in = band.Row(y);
            uint8_t* out = raw_.data.get() + raw_.size;
            raw_.size += row_bytes_;
            *out++ = 0; // filter: none
            if (opaque_)
                PutWithAlpha(in, out, int(height_ - rows_left_));
            else
                for (size_t i = 0; i + 1 < row_bytes_; i += 3) {
                    out[i] = in[i + 2];
                    out[i + 1] = in[i + 1];
                    out[i + 2] = in[i];
                }
            --rows_left_;
            if (!stream_ && (raw_.size / row_bytes_ == stretch_rows_ || rows_left_ == 0))
                Submit(rows_left_ == 0);
        }
        if (one_stretch_ && !stream_ && rows_left_ > 0)
            stream_.emplace(raw_.data.get(), raw_.size + rows_left_ * row_bytes_,
                [this](uint8_t const* bytes, size_t length) { WriteImageData(bytes, length); });
        if (stream_)
            stream_->Rows(raw_.size);
    }

    // Before every row has been given it fails at once: a stream's worker
    // would wait for them for ever, and the picture would lack them.
    void Finish() override
    {
        if (rows_left_ > 0)
            throw platform::Exception("PNG encoder: finished with " + std::to_string(height_ - rows_left_) + " of "
                + std::to_string(height_) + " rows given");
        if (stream_)
            stream_->End();
        while (!queue_.empty())
            WriteOldest();
        if (!WriteChunk(png_, "IEND", nullptr, 0))
            Raise();
    }

private:
    // Row y's pixels as red, green, blue and alpha: opaque inside the area,
    // transparent black outside it.
    void PutWithAlpha(uint8_t const* in, uint8_t* out, int y) const
    {
        int const width = int((row_bytes_ - 1) / 4);
        for (int x = 0; x < width; ++x, in += 3, out += 4) {
            bool const shown = opaque_->Holds(x, y);
            out[0] = shown ? in[2] : 0;
            out[1] = shown ? in[1] : 0;
            out[2] = shown ? in[0] : 0;
            out[3] = shown ? 0xFF : 0;
        }
    }

    void Submit(bool last)
    {
        if (queue_.size() >= in_flight_)
            WriteOldest();
        // A picture of one stretch given in one band is deflated right here
        // when it is written: a thread of its own would cost more than it
        // saves. Given in several bands, it is streamed.
        bool const alone = last && !submitted_;
        auto const raw = std::make_shared<Buffer>(std::move(raw_));
        auto const job = [raw, first = !submitted_, last] { return Deflate(std::move(*raw), first, last); };
        queue_.push_back(alone ? std::async(std::launch::deferred, job) : OnAThreadIfAny(job));
        submitted_ = true;
        if (!last)
            raw_ = Buffer(std::min(stretch_rows_, rows_left_) * row_bytes_);
    }

    // The oldest stretch, in file order, once deflated.
    void WriteOldest()
    {
        Deflated d = queue_.front().get();
        queue_.pop_front();
        adler_ = adler32_combine(adler_, d.adler, z_off_t(d.raw_length));
        if (d.last)
            PutZlibTrailer(d.bytes, uint32_t(adler_));
        WriteImageData(d.bytes.data.get(), d.bytes.size);
    }

    void WriteImageData(uint8_t const* bytes, size_t length)
    {
        if (!WriteChunk(png_, "IDAT", bytes, length))
            Raise();
    }

    static PngEncoder& Of(png_structp png) { return *static_cast<PngEncoder*>(png_get_error_ptr(png)); }

    static void OnError(png_structp png, png_const_charp message)
    {
        Of(png).message_ = message;
        png_longjmp(png, 1);
    }

    static void OnWarning(png_structp, png_const_charp) { }

    // libpng is left by its longjmp, which must not leave a handler (the
    // exception it handles would stay caught for ever): the sink's error is
    // kept, the handler left, and then libpng told.
    static void Put(png_structp png, png_bytep data, size_t length)
    {
        if (!static_cast<PngEncoder*>(png_get_io_ptr(png))->Write({ data, length }))
            png_error(png, "write failed");
    }

    // False when the sink failed; its error is raised again once libpng has
    // returned.
    bool Write(std::span<uint8_t const> bytes) noexcept
    {
        try {
            sink_.Write(bytes);
            return true;
        } catch (...) {
            sink_error_ = std::current_exception();
            return false;
        }
    }

    [[noreturn]] void Raise()
    {
        if (sink_error_)
            std::rethrow_exception(sink_error_);
        throw platform::Exception("PNG encoder: " + message_);
    }

    ByteSink& sink_;
    size_t height_;
    size_t row_bytes_;
    size_t in_flight_;
    std::optional<OpaqueArea> opaque_; // none: RGB, every pixel opaque
    size_t stretch_rows_ = 1;
    size_t rows_left_ = 0;
    bool one_stretch_ = false;
    bool submitted_ = false;        // a stretch has gone to be deflated
    std::string message_;           // libpng's, set before its longjmp
    std::exception_ptr sink_error_; // the sink's, set before libpng is told
    PngStructs structs_;
    png_structp png_;
    Buffer raw_; // the stretch being filled
    std::deque<std::future<Deflated>> queue_;
    std::optional<StreamedStretch> stream_; // of a picture of one stretch given in several bands
    uLong adler_ = 1;                       // of the raw bytes written so far (the empty checksum is 1)
};

}

std::unique_ptr<PictureEncoder> MakePngEncoder(int width, int height, ByteSink& sink, std::optional<OpaqueArea> const& opaque)
{
    return std::make_unique<PngEncoder>(width, height, sink, opaque);
}

}
