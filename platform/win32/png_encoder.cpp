/*
 * Implements PictureEncoder for PNG, turning bands of bitmap rows into one compressed block that
 * goes to a ByteSink. MakePngEncoder returns the encoder ready for pixels, or throws if a step of
 * the setup fails. Band then appends rows from the top of the picture down, and Finish closes the
 * frame and the encoder before it writes the stream's memory to the sink in a single call. Nothing
 * reaches the sink before that, so a failure while encoding leaves it untouched.
 */
#include "image/picture_encoder.h"

#include "platform/errors.h"

#include <cstdio>
#include <new>
#include <string>
#include <wincodec.h>
#include <windows.h>

namespace image {

namespace {

[[noreturn]] void Fail(HRESULT result, char const* step)
{
    if (result == E_OUTOFMEMORY)
        throw std::bad_alloc();
    char code[16];
    // The code is written as eight hex digits: E_FAIL gives 0x80004005, which with its terminator
    // takes 11 of the 16 characters.
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw platform::Exception(std::string("PNG encoder (Windows Imaging Component): ") + step + " failed with " + code);
}

void Check(HRESULT result, char const* step)
{
    // FAILED is true for negative results, so success codes other than S_OK pass as well.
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
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
};

// COM for this thread while the encoder lives.
struct ComApartment {
    // Remembers whether this object owes COM a CoUninitialize; a refused CoInitializeEx must not
    // be paired with one.
    bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
    ~ComApartment()
    {
        if (joined)
            CoUninitialize();
    }
};

// PNG through the Windows Imaging Component: 24-bit rows in the bitmap's own
// blue-green-red order, no filter (as on Linux, for speed). The encoder
// writes into a stream in memory, handed to the sink when the picture is
// complete: the compressed picture is held, not the pixels.
class WicPngEncoder final : public PictureEncoder {
public:
    WicPngEncoder(int width, int height, ByteSink& sink)
        : sink_(sink)
    {
        Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                  reinterpret_cast<void**>(&factory_.p)),
            "creating the imaging factory");
        Check(CreateStreamOnHGlobal(nullptr, TRUE, &stream_.p), "creating the stream");
        Check(factory_->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder_.p), "creating the encoder");
        Check(encoder_->Initialize(stream_.p, WICBitmapEncoderNoCache), "starting the encoder");
        // The frame's option bag comes from CreateNewFrame and is read by the frame's Initialize,
        // so the filter has to be written between the two.
        ComPtr<IPropertyBag2> options;
        Check(encoder_->CreateNewFrame(&frame_.p, &options.p), "creating the frame");
        PROPBAG2 filter {};
        filter.pstrName = const_cast<LPOLESTR>(L"FilterOption");
        VARIANT none;
        // The variant holds a plain byte, so there is nothing to clear after use.
        VariantInit(&none);
        none.vt = VT_UI1;
        none.bVal = WICPngFilterNone;
        Check(options->Write(1, &filter, &none), "choosing the filter");
        Check(frame_->Initialize(options.p), "starting the frame");
        Check(frame_->SetSize(UINT(width), UINT(height)), "setting the size");
        WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
        Check(frame_->SetPixelFormat(&format), "setting the pixel format");
        // The codec answers with the layout it will really take; a different one would misread the
        // three-byte pixels passed by Band.
        if (format != GUID_WICPixelFormat24bppBGR)
            Fail(WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT, "setting the pixel format");
    }

    // The encoder takes the top row first and cannot go back.
    bool BottomUp() const override { return false; }

    void Band(image::TBitmap const& band) override
    {
        // The row length follows the band's own width, which must equal the width given to the
        // constructor. Passing one row at a time keeps any padding between the bitmap's rows out
        // of the picture.
        UINT const row = UINT(band.Width()) * 3;
        for (int y = 0; y < band.Height(); ++y)
            Check(frame_->WritePixels(1, row, row, const_cast<BYTE*>(band.Row(y))), "writing a row");
    }

    void Finish() override
    {
        // The frame must be committed before the encoder; the stream holds the complete file after
        // both.
        Check(frame_->Commit(), "finishing the frame");
        Check(encoder_->Commit(), "finishing the file");
        HGLOBAL memory = nullptr;
        Check(GetHGlobalFromStream(stream_.p, &memory), "reading the stream");
        STATSTG facts {};
        Check(stream_->Stat(&facts, STATFLAG_NONAME), "reading the stream's size");
        auto const* bytes = static_cast<uint8_t const*>(GlobalLock(memory));
        if (!bytes)
            Fail(HRESULT_FROM_WIN32(GetLastError()), "reading the stream");
        try {
            sink_.Write({ bytes, size_t(facts.cbSize.QuadPart) });
        } catch (...) {
            // The sink may throw, and the lock has to be given back on that path too.
            GlobalUnlock(memory);
            throw;
        }
        GlobalUnlock(memory);
    }

private:
    // Held by reference: the sink must outlive the last use of the encoder.
    ByteSink& sink_;
    // Members go in reverse order, so the COM objects below are released while the apartment still
    // stands.
    ComApartment apartment_; // first made, last gone
    ComPtr<IWICImagingFactory> factory_;
    ComPtr<IStream> stream_;
    ComPtr<IWICBitmapEncoder> encoder_;
    ComPtr<IWICBitmapFrameEncode> frame_;
};

}

std::unique_ptr<PictureEncoder> MakePngEncoder(int width, int height, ByteSink& sink)
{
    return std::make_unique<WicPngEncoder>(width, height, sink);
}

}
