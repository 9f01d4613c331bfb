#pragma once
// A reader of standard output that goes away, met as a filter meets it.
namespace platform {

// Notes whether the caller had SIGPIPE ignored; called before the process
// ignores it itself, so that a write to a closed pipe fails with EPIPE.
void RememberPipeSignal();

// Standard output's reader has gone: ends the process by SIGPIPE, quietly,
// as cat and gzip end, so that a shell's pipeline sees the reader's wish
// and no message. Returns only where the caller had SIGPIPE ignored, which
// asks for the write's error instead.
void EndByBrokenPipe();

}
