#pragma once
// Output that must not outlive the process should a signal stop it mid-write:
// hidden temporary files to remove, and files written in place to cut to
// length 0. The signal handler acts on what is remembered here.
namespace platform {

// Remembers a temporary file `name` in the folder open as `folder_fd` (the
// name is copied), and, where that is the writing folder, the output's folder
// open as `parent_fd`, whose writing folder goes too if nothing else is in
// it. The file is open as `fd`, closed before it is removed: some file
// systems (FUSE) keep an open file's name until it is closed. Returns a
// ticket for Forget, or -1 when nothing could be remembered.
int RememberTemporary(int folder_fd, char const* name, int fd, int parent_fd = -1);

// The remembered temporary of this ticket is open now, as `fd`.
void RememberDescriptor(int ticket, int fd);

// Remembers a file written in place through `fd`.
int RememberInPlace(int fd);

// The file of this ticket is named, removed or closed: leave it alone.
void Forget(int ticket);

// Removes every remembered temporary and cuts every file written in place.
// Safe to call from a signal handler.
void DiscardPendingOutput();

}
