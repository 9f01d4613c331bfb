#include "platform/memory_hints.h"

namespace platform {

// Large pages on Windows need a privilege that an ordinary user lacks and
// memory set aside at once; the advice is not worth that here.
void PreferHugePages(uint8_t*, size_t) { }

}
