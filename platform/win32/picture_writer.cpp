/*
 * Compresses a picture row by row into PNG or JPEG bytes held in memory and passes them to a
 * callback at the end. The constructor fills State with a chain of objects, each needed by the
 * next, and fixes the options, size and pixel layout. Then come the Row calls, top row first, and
 * one Finish, which closes the frame, then the encoder, and lends out the stream's memory. A
 * failed step leaves through Check and Fail as an exception.
 */
#include "platform/picture_writer.h"

#include "platform/errors.h"

#include <cstdio>
#include <new>
#include <string>
#include <wincodec.h>
#include <windows.h>

namespace platform {

namespace {

// format names the encoder in the message.
[[noreturn]] void Fail(HRESULT result, char const* format, char const* step)
{
    // Running out of memory keeps its standard exception type, so a caller can tell it from an
    // encoder failure.
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw Exception(std::string(format) + " encoder (Windows Imaging Component): " + step + " failed with " + code);
}

void Check(HRESULT result, char const* format, char const* step)
{
    if (FAILED(result))
        Fail(result, format, step);
}

// One reference to a COM object, released with it.
template<typename T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    // A copy would release the same reference twice.
    ComPtr(ComPtr const&) = delete;
    ComPtr& operator=(ComPtr const&) = delete;
    ~ComPtr()
    {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// COM for this thread while the encoder lives.
struct ComApartment {
    // S_FALSE, for a thread that has joined before, counts as success and needs its own
    // CoUninitialize. A thread already in a single-threaded apartment gets an error here: COM
    // works there all the same, and the destructor must not undo what others set up.
    bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    ~ComApartment()
    {
        if (joined)
            CoUninitialize();
    }
};

}

// PNG or JPEG through the Windows Imaging Component: 24-bit rows in
// blue-green-red order; PNG with no filter (as on Linux, for speed). The
// encoder writes into a stream in memory, handed over when the picture is
// complete: the compressed picture is held, not the pixels.
struct SystemPictureWriter::State {
    ComApartment apartment; // first made, last gone
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    UINT row_bytes = 0;
    char const* format = "PNG"; // for messages
};

SystemPictureWriter::SystemPictureWriter(SystemPictureFormat format, int width, int height, int quality, bool alpha)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    bool const jpeg = format == SystemPictureFormat::Jpeg;
    s.format = jpeg ? "JPEG" : "PNG";
    // Rows are packed without padding: a width of 101 takes 303 bytes, or 404 with alpha.
    s.row_bytes = UINT(width) * (alpha ? 4 : 3);
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
              reinterpret_cast<void**>(&s.factory.p)),
        s.format,
        "creating the imaging factory");
    // With a null handle and TRUE the stream allocates its own memory and frees it with its last
    // reference.
    Check(CreateStreamOnHGlobal(nullptr, TRUE, &s.stream.p), s.format, "creating the stream");
    Check(s.factory->CreateEncoder(jpeg ? GUID_ContainerFormatJpeg : GUID_ContainerFormatPng, nullptr, &s.encoder.p), s.format,
        "creating the encoder");
    Check(s.encoder->Initialize(s.stream.p, WICBitmapEncoderNoCache), s.format, "starting the encoder");
    ComPtr<IPropertyBag2> options;
    Check(s.encoder->CreateNewFrame(&s.frame.p, &options.p), s.format, "creating the frame");
    PROPBAG2 option {};
    VARIANT value;
    VariantInit(&value);
    if (jpeg) {
        // The codec's quality runs from 0 to 1.
        value.vt = VT_R4;
        // A quality of 85 becomes 0.85.
        value.fltVal = float(quality) / 100.0f;
        option.pstrName = const_cast<LPOLESTR>(L"ImageQuality");
        Check(options->Write(1, &option, &value), s.format, "choosing the quality");
    } else {
        value.vt = VT_UI1;
        value.bVal = WICPngFilterNone;
        option.pstrName = const_cast<LPOLESTR>(L"FilterOption");
        Check(options->Write(1, &option, &value), s.format, "choosing the filter");
    }
    Check(s.frame->Initialize(options.p), s.format, "starting the frame");
    Check(s.frame->SetSize(UINT(width), UINT(height)), s.format, "setting the size");
    WICPixelFormatGUID const wanted = alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may replace its argument with the nearest layout the codec has and still
    // succeed. The comparison with wanted catches that; otherwise the rows would be read in the
    // wrong layout.
    WICPixelFormatGUID pixel_format = wanted;
    Check(s.frame->SetPixelFormat(&pixel_format), s.format, "setting the pixel format");
    if (pixel_format != wanted)
        Fail(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, s.format, "setting the pixel format");
}

SystemPictureWriter::~SystemPictureWriter() = default;

// Rows are appended in the order of the calls; pixels must hold row_bytes bytes.
void SystemPictureWriter::Row(uint8_t const* pixels)
{
    State& s = *state_;
    Check(s.frame->WritePixels(1, s.row_bytes, s.row_bytes, const_cast<BYTE*>(pixels)), s.format, "writing a row");
}

void SystemPictureWriter::Finish(std::function<void(std::span<uint8_t const>)> const& write)
{
    State& s = *state_;
    Check(s.frame->Commit(), s.format, "finishing the frame");
    Check(s.encoder->Commit(), s.format, "finishing the file");
    HGLOBAL memory = nullptr;
    Check(GetHGlobalFromStream(s.stream.p, &memory), s.format, "reading the stream");
    STATSTG facts {};
    // The memory block can be larger than what was written to it, so the length comes from the
    // stream.
    Check(s.stream->Stat(&facts, STATFLAG_NONAME), s.format, "reading the stream's size");
    auto const* bytes = static_cast<uint8_t const*>(GlobalLock(memory));
    if (!bytes)
        Fail(HRESULT_FROM_WIN32(GetLastError()), s.format, "reading the stream");
    // The bytes are lent for the length of this call: write must use or copy them before it
    // returns, and the block is unlocked even if it throws.
    try {
        write({ bytes, size_t(facts.cbSize.QuadPart) });
    } catch (...) {
        GlobalUnlock(memory);
        throw;
    }
    GlobalUnlock(memory);
}

}
