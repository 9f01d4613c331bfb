#include "platform/freed_memory.h"

#include <malloc.h>

namespace platform {

// A fixed trim threshold also fixes the threshold above which blocks are
// mapped on their own, which are given back as soon as they are freed.
void KeepLittleFreedMemory() { ::mallopt(M_TRIM_THRESHOLD, 1 << 20); }

}
