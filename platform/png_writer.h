#pragma once
// PNG through the system's own codec, where the system carries one (on
// Windows, the Windows Imaging Component), so that a build for that system
// links no picture library of its own.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace platform {

class SystemPngWriter {
public:
    // A width x height picture of 24-bit rows, or of 32-bit rows with
    // alpha. Raises platform::Exception naming the step the codec refused.
    SystemPngWriter(int width, int height, bool alpha = false);
    ~SystemPngWriter();
    SystemPngWriter(SystemPngWriter const&) = delete;
    SystemPngWriter& operator=(SystemPngWriter const&) = delete;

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
