/*
 * Carries an encoder's bytes to a file or to standard output through a shared buffer of 256 KiB.
 * Write gathers small pieces, and Deliver, which each kind of output supplies, sends them on.
 * Commit has to come last, since it sends what the buffer still holds.
 */
#include "app/render_output.h"

#include "platform/atomic_file.h"
#include "platform/standard_output.h"

#include <vector>

namespace {

// Encoders hand over their bytes in small pieces; they are passed on to the
// system a few hundred KiB at a time.
class BufferedOutput : public PictureOutput {
public:
    void Write(std::span<uint8_t const> bytes) override
    {
        // Flushing first keeps the bytes in order: with 200 KiB held, a piece of 300 KiB sends the
        // 200 and then goes out directly, past the buffer.
        if (buffer_.size() + bytes.size() > Capacity)
            Flush();
        if (bytes.size() >= Capacity)
            Deliver(bytes);
        else
            buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    }

protected:
    static constexpr size_t Capacity = size_t(256) << 10;

    void Flush()
    {
        if (!buffer_.empty())
            Deliver(buffer_);
        buffer_.clear();
    }

    virtual void Deliver(std::span<uint8_t const> bytes) = 0;

private:
    std::vector<uint8_t> buffer_;
};

class FileOutput final : public BufferedOutput {
public:
    explicit FileOutput(std::string const& name)
        : file_(name)
    {
    }

    void Commit() override
    {
        // The held bytes must reach file_ before it is committed, or the file would lack its end.
        Flush();
        file_.Commit();
    }

private:
    void Deliver(std::span<uint8_t const> bytes) override { file_.Write(bytes); }

    platform::AtomicFile file_;
};

class StandardOutput final : public BufferedOutput {
public:
    void Commit() override { Flush(); }

private:
    void Deliver(std::span<uint8_t const> bytes) override { platform::WriteStandardOutput(bytes); }
};

}

std::unique_ptr<PictureOutput> PictureOutput::Open(std::string const& name)
{
    if (name == "-")
        return std::make_unique<StandardOutput>();
    return std::make_unique<FileOutput>(name);
}
