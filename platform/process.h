#pragma once
// Process-wide settings made once at start, before any file is touched.

namespace platform {

// Failures the system would otherwise report by ending the process or by
// a window of its own (a file size limit, a drive without a disk) come back
// as errors of the call that met them.
void PrepareProcess();

}
