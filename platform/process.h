#pragma once
// What the process needs from the system before anything else runs.

namespace platform {

// Called first thing in main. Failures that the system reports as signals
// (a file size limit reached, a standard error nobody reads any more) become
// errors the run reports; a signal that stops the process mid-write first
// removes the half-written output.
void PrepareProcess();

}
