#pragma once
// Keeps the X server from deciding how a run ends. Left to itself, Xlib ends
// the process when the connection breaks, prints protocol errors, and waits
// without limit for a server that has stopped answering. Here a broken
// connection is only noted, and talk with the server that waits too long has
// its connection cut, which Xlib then reports as broken: from then on the
// desktop is given up and nothing more is shown.
#include <X11/Xlib.h>

#include <string>

namespace platform {

// Installs the handlers and starts the watcher; false, with the reason, when
// no thread can be made for it.
bool WatchServer(Display* display, std::string& reason);

// Whether the connection has broken or been cut.
bool ServerGone();

// Brackets talk with the server: it may wait `seconds` on purpose (the
// toolkit waiting for events) and a few seconds more for the server's
// answers, and is cut off after that.
class ServerCall {
public:
    explicit ServerCall(double seconds = 0);
    ~ServerCall();
    ServerCall(ServerCall const&) = delete;
    ServerCall& operator=(ServerCall const&) = delete;
};

}
