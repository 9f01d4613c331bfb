#pragma once
// Where tilescribe-render's picture goes: a file that appears only whole,
// through the same atomic output as tilescribe's, or standard output.
#include "image/byte_sink.h"

#include <memory>
#include <string>

class PictureOutput : public image::ByteSink {
public:
    // "-" is standard output. Raises EFCreateError when the file cannot be
    // created.
    static std::unique_ptr<PictureOutput> Open(std::string const& name);

    // Gives the file its name once the picture is complete; standard output
    // is only flushed. Destroying the output without it leaves no file.
    virtual void Commit() = 0;
};
