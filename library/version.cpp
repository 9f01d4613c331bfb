// The library's version, from the project's (CMakeLists.txt).
#include "tilescribe/tilescribe.h"

extern "C" char const* tilescribe_version(void)
{
    return TILESCRIBE_VERSION;
}
