#pragma once
// PNG and JPEG through the system's own codec, where the system carries one
// (on Windows, the Windows Imaging Component), so that a build for that
// system links no picture library of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

enum class SystemPictureFormat {
    Png,  // no filter, for speed
    Jpeg, // at a quality
};

class SystemPictureWriter {
public:
    // A width x height picture of 24-bit rows, or of 32-bit rows with alpha
    // (PNG only); quality (1-100) is JPEG's. Raises platform::Exception
    // naming the step the codec refused.
    SystemPictureWriter(SystemPictureFormat format, int width, int height, int quality = 0, bool alpha = false);
    ~SystemPictureWriter();
    SystemPictureWriter(SystemPictureWriter const&) = delete;
    SystemPictureWriter& operator=(SystemPictureWriter const&) = delete;

    // The next row, top row first: width pixels of blue, green, red, and
    // alpha where the picture has it.
    void Row(uint8_t const* pixels);

    // Completes the file and hands its bytes to write, in one piece.
    void Finish(std::function<void(std::span<uint8_t const>)> const& write);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}
