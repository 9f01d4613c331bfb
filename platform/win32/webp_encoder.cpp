#include "image/picture_encoder.h"

#include "platform/errors.h"

namespace image {

// Windows carries no WebP encoder, and the Windows build links no library
// beyond the system's.
std::unique_ptr<PictureEncoder> MakeWebpEncoder(int, int, ByteSink&)
{
    throw platform::Exception("WebP is not available on Windows; write PNG or BMP");
}

}
