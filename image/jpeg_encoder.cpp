#include "image/picture_encoder.h"

#include "platform/errors.h"

#include <csetjmp>
#include <cstdio>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

// jpeglib.h uses size_t and FILE without including their headers.
#include <jpeglib.h>

namespace image {

namespace {

// Compressed bytes are handed to the sink this many at a time.
constexpr size_t OutSize = size_t(64) * 1024;

// libjpeg's state with the encoder's own beside it: the library hands its
// callbacks the compress structure alone, which is the first member here.
struct JpegState {
    jpeg_compress_struct info {};
    jpeg_error_mgr errors {};
    jpeg_destination_mgr destination {};
    std::jmp_buf jump {};
    std::string message;           // the library's, set before its longjmp
    std::exception_ptr sink_error; // the sink's, set before the library is told
    ByteSink* sink = nullptr;
    std::vector<uint8_t> out = std::vector<uint8_t>(OutSize);
};

JpegState& Of(j_common_ptr info) { return *reinterpret_cast<JpegState*>(info); }
JpegState& Of(j_compress_ptr info) { return *reinterpret_cast<JpegState*>(info); }

// The library's errors leave through longjmp (it is C, and an exception
// cannot pass through it); its warnings are of no use to a writer.
void OnError(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    Of(info).message = text;
    std::longjmp(Of(info).jump, 1);
}

void OnMessage(j_common_ptr) { }

// False when the sink failed; its error is raised again once the library
// has returned, so the library is never left from inside a handler.
bool Put(JpegState& s, size_t length) noexcept
{
    try {
        s.sink->Write(std::span<uint8_t const>(s.out.data(), length));
        return true;
    } catch (...) {
        s.sink_error = std::current_exception();
        return false;
    }
}

void StartOut(j_compress_ptr info)
{
    JpegState& s = Of(info);
    s.destination.next_output_byte = s.out.data();
    s.destination.free_in_buffer = s.out.size();
}

boolean FullOut(j_compress_ptr info)
{
    JpegState& s = Of(info);
    if (!Put(s, s.out.size()))
        OnError(reinterpret_cast<j_common_ptr>(info));
    StartOut(info);
    return TRUE;
}

void EndOut(j_compress_ptr info)
{
    JpegState& s = Of(info);
    if (!Put(s, s.out.size() - s.destination.free_in_buffer))
        OnError(reinterpret_cast<j_common_ptr>(info));
}

// Each call into the library is made from a frame of its own that holds
// nothing to destroy, and says whether it went well.
bool Start(JpegState& s, int width, int height, int quality)
{
    if (setjmp(s.jump))
        return false;
    jpeg_create_compress(&s.info);
    s.info.dest = &s.destination;
    s.info.image_width = JDIMENSION(width);
    s.info.image_height = JDIMENSION(height);
    // The bitmap's own byte order: no copy to turn it round.
    s.info.input_components = 3;
    s.info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&s.info);
    jpeg_set_quality(&s.info, quality, TRUE);
    // Huffman tables made for the picture: a few per cent smaller for one
    // more pass over the coefficients it already holds.
    s.info.optimize_coding = TRUE;
    jpeg_start_compress(&s.info, TRUE);
    return true;
}

bool WriteRows(JpegState& s, JSAMPARRAY rows, JDIMENSION count)
{
    if (setjmp(s.jump))
        return false;
    jpeg_write_scanlines(&s.info, rows, count);
    return true;
}

bool End(JpegState& s)
{
    if (setjmp(s.jump))
        return false;
    jpeg_finish_compress(&s.info);
    return true;
}

// JPEG through libjpeg-turbo's libjpeg interface, which takes rows as they
// come: each band is compressed as it is given (the library holds a strip of
// 16 rows), so memory stays small whatever the picture's size.
class JpegEncoder final : public PictureEncoder {
public:
    JpegEncoder(int width, int height, int quality, ByteSink& sink)
        : state_(std::make_unique<JpegState>())
    {
        if (width > JPEG_MAX_DIMENSION || height > JPEG_MAX_DIMENSION)
            throw platform::Exception("JPEG holds at most " + std::to_string(JPEG_MAX_DIMENSION) + " pixels a side, the picture is "
                + std::to_string(width) + " x " + std::to_string(height));
        JpegState& s = *state_;
        s.sink = &sink;
        s.info.err = jpeg_std_error(&s.errors);
        s.errors.error_exit = OnError;
        s.errors.output_message = OnMessage;
        s.destination.init_destination = StartOut;
        s.destination.empty_output_buffer = FullOut;
        s.destination.term_destination = EndOut;
        if (!Start(s, width, height, quality))
            Raise();
    }

    ~JpegEncoder() override { jpeg_destroy_compress(&state_->info); }

    JpegEncoder(JpegEncoder const&) = delete;
    JpegEncoder& operator=(JpegEncoder const&) = delete;

    bool BottomUp() const override { return false; }

    void Band(TBitmap const& band) override
    {
        rows_.resize(size_t(band.Height()));
        for (int y = 0; y < band.Height(); ++y)
            rows_[size_t(y)] = const_cast<JSAMPROW>(band.Row(y));
        if (!WriteRows(*state_, rows_.data(), JDIMENSION(rows_.size())))
            Raise();
    }

    void Finish() override
    {
        if (!End(*state_))
            Raise();
    }

private:
    [[noreturn]] void Raise()
    {
        if (state_->sink_error)
            std::rethrow_exception(state_->sink_error);
        throw platform::Exception("JPEG encoder: " + state_->message);
    }

    std::unique_ptr<JpegState> state_; // where it is, for the callbacks
    std::vector<JSAMPROW> rows_;
};

}

std::unique_ptr<PictureEncoder> MakeJpegEncoder(int width, int height, int quality, ByteSink& sink)
{
    return std::make_unique<JpegEncoder>(width, height, quality, sink);
}

}
