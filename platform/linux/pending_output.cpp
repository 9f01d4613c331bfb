#include "platform/linux/pending_output.h"

#include "platform/temporary_files.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace platform {

namespace {

enum State : int {
    Free,
    Filling,
    Armed
};

// A run writes one file at a time on each of its threads (tilescribe-render
// draws at most 64 maps at once); a few slots leave room to spare.
struct Slot {
    std::atomic<int> state { Free };
    int folder_fd = -1;         // with name: a temporary to remove
    int parent_fd = -1;         // with name: the folder whose writing folder it is in
    std::atomic<int> fd { -1 }; // without name: a file to cut; with one: to close first
    char name[NAME_MAX + 1] = {};
};

Slot Slots[64 + 4];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");

int Claim(int folder_fd, char const* name, int parent_fd, int fd)
{
    if (name && std::strlen(name) > NAME_MAX)
        return -1;
    for (int i = 0; i < int(std::size(Slots)); ++i) {
        Slot& slot = Slots[i];
        int expected = Free;
        if (!slot.state.compare_exchange_strong(expected, Filling))
            continue;
        slot.folder_fd = folder_fd;
        slot.parent_fd = parent_fd;
        slot.fd = fd;
        if (name)
            std::strcpy(slot.name, name);
        else
            slot.name[0] = '\0';
        slot.state.store(Armed);
        return i;
    }
    return -1;
}

}

int RememberTemporary(int folder_fd, char const* name, int fd, int parent_fd)
{
    return Claim(folder_fd, name, parent_fd, fd);
}

int RememberInPlace(int fd)
{
    return Claim(-1, nullptr, -1, fd);
}

void RememberDescriptor(int ticket, int fd)
{
    if (ticket >= 0)
        Slots[ticket].fd.store(fd);
}

void Forget(int ticket)
{
    if (ticket >= 0)
        Slots[ticket].state.store(Free);
}

void DiscardPendingOutput()
{
    for (Slot& slot : Slots) {
        if (slot.state.load() != Armed)
            continue;
        if (slot.name[0]) {
            // The process ends at once: nothing opens a file in between.
            ::close(slot.fd);
            ::unlinkat(slot.folder_fd, slot.name, 0);
            // Fails harmlessly while another run's temporary is in it.
            if (slot.parent_fd >= 0)
                ::unlinkat(slot.parent_fd, WritingFolder, AT_REMOVEDIR);
        } else
            (void)!::ftruncate(slot.fd, 0);
    }
}

}
