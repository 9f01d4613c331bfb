/*
 * Writes a PNG from rows supplied one at a time, with or without an alpha channel, and hands the
 * compressed bytes to a callback. The constructor does the whole setup, so an object that exists
 * is ready for rows. Row feeds the frame from the top down, and Finish ends the picture and must
 * come once, after the last row. State owns the COM objects and is destroyed with the writer, or
 * when its constructor throws.
 */
#include "platform/png_writer.h"

#include "platform/errors.h"

#include <cstdio>
#include <new>
#include <string>
#include <wincodec.h>
#include <windows.h>

namespace platform {

namespace {

[[noreturn]] void Fail(HRESULT result, char const* step)
{
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw Exception(std::string("PNG encoder (Windows Imaging Component): ") + step + " failed with " + code);
}

void Check(HRESULT result, char const* step)
{
    if (FAILED(result))
        Fail(result, step);
}

// One reference to a COM object, released with it.
template<typename T>
struct ComPtr {
    T* p = nullptr;
    ComPtr() = default;
    ComPtr(ComPtr const&) = delete;
    ComPtr& operator=(ComPtr const&) = delete;
    ~ComPtr()
    {
        // The pointer is still null if the call that should have filled it failed.
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// COM for this thread while the encoder lives.
struct ComApartment {
    bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    ~ComApartment()
    {
        if (joined)
            CoUninitialize();
    }
};

}

// PNG through the Windows Imaging Component: 24-bit rows in blue-green-red
// order, or 32-bit with alpha after them, no filter (as on Linux, for speed). The encoder writes into a stream
// in memory, handed over when the picture is complete: the compressed
// picture is held, not the pixels.
struct SystemPngWriter::State {
    ComApartment apartment; // first made, last gone
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    UINT row_bytes = 0;
};

SystemPngWriter::SystemPngWriter(int width, int height, bool alpha)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    // The row length must agree with the pixel format chosen below: four bytes a pixel for BGRA,
    // three for BGR. A width of 10 gives 40 or 30.
    s.row_bytes = UINT(width) * (alpha ? 4 : 3);
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
              reinterpret_cast<void**>(&s.factory.p)),
        "creating the imaging factory");
    Check(CreateStreamOnHGlobal(nullptr, TRUE, &s.stream.p), "creating the stream");
    Check(s.factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &s.encoder.p), "creating the encoder");
    // The encoder writes to the stream from here on, so the stream has to exist first.
    Check(s.encoder->Initialize(s.stream.p, WICBitmapEncoderNoCache), "starting the encoder");
    ComPtr<IPropertyBag2> options;
    Check(s.encoder->CreateNewFrame(&s.frame.p, &options.p), "creating the frame");
    PROPBAG2 filter {};
    filter.pstrName = const_cast<LPOLESTR>(L"FilterOption");
    VARIANT none;
    VariantInit(&none);
    none.vt = VT_UI1;
    // Without filtering, the compressor gets the rows as they are: less work for each row, often
    // at the price of a larger file.
    none.bVal = WICPngFilterNone;
    Check(options->Write(1, &filter, &none), "choosing the filter");
    // Initialize takes the options as they stand now; the size and pixel format can be set after
    // it, and must be before the first row.
    Check(s.frame->Initialize(options.p), "starting the frame");
    Check(s.frame->SetSize(UINT(width), UINT(height)), "setting the size");
    WICPixelFormatGUID const wanted = alpha ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat24bppBGR;
    // A separate copy, because SetPixelFormat writes its answer into the argument.
    WICPixelFormatGUID format = wanted;
    Check(s.frame->SetPixelFormat(&format), "setting the pixel format");
    if (format != wanted)
        Fail(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, "setting the pixel format");
}

// Defined here, where State is a complete type and can be deleted.
SystemPngWriter::~SystemPngWriter() = default;

void SystemPngWriter::Row(uint8_t const* pixels)
{
    State& s = *state_;
    // One row makes the stride and the buffer size the same number. WritePixels asks for a
    // non-const pointer but just reads, hence the cast.
    Check(s.frame->WritePixels(1, s.row_bytes, s.row_bytes, const_cast<BYTE*>(pixels)), "writing a row");
}

void SystemPngWriter::Finish(std::function<void(std::span<uint8_t const>)> const& write)
{
    State& s = *state_;
    Check(s.frame->Commit(), "finishing the frame");
    Check(s.encoder->Commit(), "finishing the file");
    HGLOBAL memory = nullptr;
    // Yields the stream's own memory, not a copy; the stream still owns it, so it is unlocked
    // below but not freed.
    Check(GetHGlobalFromStream(s.stream.p, &memory), "reading the stream");
    STATSTG facts {};
    // STATFLAG_NONAME leaves out the name, which would otherwise be allocated for the caller to
    // free.
    Check(s.stream->Stat(&facts, STATFLAG_NONAME), "reading the stream's size");
    auto const* bytes = static_cast<uint8_t const*>(GlobalLock(memory));
    if (!bytes)
        Fail(HRESULT_FROM_WIN32(GetLastError()), "reading the stream");
    try {
        // Called once with the whole file; the span is invalid after the return.
        write({ bytes, size_t(facts.cbSize.QuadPart) });
    } catch (...) {
        GlobalUnlock(memory);
        throw;
    }
    GlobalUnlock(memory);
}

}
