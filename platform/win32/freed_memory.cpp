#include "platform/freed_memory.h"

namespace platform {

// The Windows heap gives large blocks back on its own.
void KeepLittleFreedMemory() { }

}
