#include "platform/atomic_file.h"

#include "platform/errors.h"
#include "platform/linux/links.h"
#include "platform/linux/pending_output.h"
#include "platform/temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// With the system's cause where there is one: none for a name that leads
// to no regular file.
[[noreturn]] void CannotCreate(std::string const& name, int error_number = 0)
{
    std::string const cause = error_number != 0 ? ": " + SystemErrorText(error_number) : "";
    throw EFCreateError("Unable to create file \"" + name + "\"" + cause, error_number);
}

[[noreturn]] void CannotWrite(std::string const& name, int error_number)
{
    throw EFCreateError("Unable to write file \"" + name + "\": " + SystemErrorText(error_number), error_number);
}

std::string HiddenName(unsigned attempt)
{
    return TemporaryName(ThisSystemToken(), uint32_t(::getpid()), attempt);
}

// Attempts at a step that another run can undo in between, by removing the
// writing folder once it held nothing.
unsigned constexpr FolderAttempts = 10;

// Whether a temporary of ours is safe in the writing folder: nobody but us,
// root and the folder's owner may put another file in its place, which a
// folder that others may write allows unless it is sticky. Closes it, with
// errno EACCES, when it is not.
bool Trusted(int writing, int folder)
{
    struct stat w, f;
    bool const trusted = ::fstat(writing, &w) == 0 && ::fstat(folder, &f) == 0
        && (w.st_uid == ::geteuid() || w.st_uid == 0 || w.st_uid == f.st_uid || (w.st_mode & S_ISVTX)
            || !(w.st_mode & (S_IWGRP | S_IWOTH)));
    if (!trusted) {
        ::close(writing);
        errno = EACCES;
    }
    return trusted;
}

// The writing folder in `folder`, made when missing with the folder's own
// permission bits, so that whoever may write the folder may write in it, and
// a sticky folder's is sticky. -1, with errno, where it cannot be made or is
// no folder.
int OpenWritingFolder(int folder)
{
    for (unsigned attempt = 0; attempt < FolderAttempts; ++attempt) {
        int const fd = ::openat(folder, WritingFolder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            return Trusted(fd, folder) ? fd : -1;
        if (errno != ENOENT)
            return -1;
        struct stat st;
        if (::fstat(folder, &st) != 0)
            return -1;
        mode_t const bits = st.st_mode & 07777;
        if (::mkdirat(folder, WritingFolder, bits) == 0)
            (void)!::fchmodat(folder, WritingFolder, bits, 0); // what the umask took
        else if (errno != EEXIST)
            return -1;
    }
    errno = ENOENT;
    return -1;
}

// Removes the writing folder where it holds nothing; fails harmlessly
// while another run's temporary is in it.
void RemoveWritingFolder(int folder)
{
    ::unlinkat(folder, WritingFolder, AT_REMOVEDIR);
}

// Its writer holds a lock on a temporary while it writes; the lock also
// speaks for writers on other machines sharing the folder.
void LockForWriting(int fd)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_OFD_SETLK, &lock);
}

int64_t SecondsSince(struct timespec const& then)
{
    struct timespec now { };
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) - int64_t(then.tv_sec);
}

// Whether a temporary in the writing folder is what a stopped run left (see
// Abandoned()); never a file that this run reads, whatever its name.
bool Leftover(int writing, char const* name)
{
    std::optional<TemporaryWriter> const writer = WriterOf(name);
    bool const own_system = writer && writer->system == ThisSystemToken() && ThisSystemToken() != "0";
    if (!writer || (own_system && pid_t(writer->process) == ::getpid()))
        return false;
    int const fd = ::openat(writing, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    struct flock lock { };
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    bool const regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    TemporaryFacts facts;
    facts.own_system = own_system;
    facts.writer_gone = own_system && ::kill(pid_t(writer->process), 0) != 0 && errno == ESRCH;
    facts.unmodified_seconds = regular ? SecondsSince(st.st_mtim) : 0;
    facts.locked = ::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    facts.read_by_this_run
        = !regular || ReadByThisRun({ uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size) });
    ::close(fd);
    return Abandoned(facts);
}

// Removes the temporaries that runs stopped without a chance to clean up
// (SIGKILL, a power cut) left. Only the writing folder is listed: the cost
// grows with the temporaries in it, never with the output's folder.
void SweepAbandoned(int folder)
{
    int const fd = ::openat(folder, WritingFolder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    while (dirent const* entry = ::readdir(listing)) {
        if (Leftover(fd, entry->d_name))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(listing);
    RemoveWritingFolder(folder);
}

// Gives the temporary what the file it replaces had: its permission bits,
// its owner and group where this process may set them, and its extended
// attributes (the POSIX ACL among them) where the system takes them.
void TakeOverMetadata(int fd, int folder, std::string const& leaf)
{
    struct stat old;
    if (::fstatat(folder, leaf.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(old.st_mode))
        return;
    struct stat now;
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        // Only root gives a file away; a member of the old group may keep it.
        if (::fchown(fd, old.st_uid, old.st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), old.st_gid);
    }
    // After the owner, whose change clears the set-id bits.
    ::fchmod(fd, old.st_mode & 07777);
    std::string const path = "/proc/self/fd/" + std::to_string(folder) + "/" + leaf;
    ssize_t const size = ::llistxattr(path.c_str(), nullptr, 0);
    if (size <= 0)
        return;
    std::vector<char> names(size_t(size) + 1, '\0');
    ssize_t const listed = ::llistxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < listed; at += ssize_t(std::strlen(names.data() + at)) + 1) {
        char const* const key = names.data() + at;
        ssize_t const length = ::lgetxattr(path.c_str(), key, nullptr, 0);
        if (length < 0)
            continue;
        std::vector<char> value(size_t(length) + 1);
        ssize_t const got = ::lgetxattr(path.c_str(), key, value.data(), value.size());
        if (got >= 0)
            ::fsetxattr(fd, key, value.data(), size_t(got), 0); // not taken (ENOTSUP, EPERM): left out
    }
}

// The errors of a folder or file that we may not change as we would like,
// though the file itself may still be written.
bool Refused(int error_number)
{
    return error_number == EACCES || error_number == EPERM || error_number == EBUSY;
}

bool WriteAll(int fd, std::span<std::span<uint8_t const> const> pieces)
{
    std::vector<iovec> iov;
    for (auto p : pieces) {
        if (!p.empty())
            iov.push_back({ const_cast<uint8_t*>(p.data()), p.size() });
    }
    size_t first = 0;
    while (first < iov.size()) {
        size_t count = std::min<size_t>(iov.size() - first, IOV_MAX);
        ssize_t n = ::writev(fd, iov.data() + first, int(count));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        size_t done = size_t(n);
        while (first < iov.size() && done >= iov[first].iov_len) {
            done -= iov[first].iov_len;
            ++first;
        }
        if (first < iov.size()) {
            iov[first].iov_base = static_cast<uint8_t*>(iov[first].iov_base) + done;
            iov[first].iov_len -= done;
        }
    }
    return true;
}

// Gives the unnamed file a name in the folder.
bool LinkUnnamed(int fd, int folder, std::string const& hidden)
{
    if (::linkat(fd, "", folder, hidden.c_str(), AT_EMPTY_PATH) == 0)
        return true;
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proc.c_str(), folder, hidden.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Opens an existing regular file for writing from its start, cut to length 0.
int OpenExistingToOverwrite(int folder, std::string const& leaf)
{
    // No O_CREAT: only a file that is there, and no link may have crept in.
    int const fd = ::openat(folder, leaf.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

enum class Mode {
    Unnamed,
    Hidden,
    InPlace
};

// Where a temporary cannot go in the writing folder (another user's, not
// ours to write), it goes beside the target under this prefix. No sweep
// lists the output's folder, so what SIGKILL leaves there stays.
char const BesideTargetPrefix[] = ".tilescribe-";

}

struct AtomicFile::State {
    std::string name;   // as given, for messages
    std::string leaf;   // the target's own name in its folder
    std::string hidden; // the temporary's name where it lies, once it has one
    int folder = -1;    // the target's folder: where links lead, not where they lie
    int writing = -1;   // the writing folder in it, while a temporary lies there
    int fd = -1;
    int ticket = -1; // for the clean-up should a signal stop the process
    Mode mode = Mode::Unnamed;
    uint64_t written = 0;           // bytes written so far
    uint64_t writeback_started = 0; // bytes the disk has been set to work on

    ~State() { Release(false); }

    // The folder the temporary lies in.
    int Holder() const { return writing >= 0 ? writing : folder; }

    bool CreateUnnamed();
    bool CreateHidden();
    bool OpenInPlace();
    void Write(std::span<std::span<uint8_t const> const> pieces);
    void Commit();
    void LinkHidden();
    // Names the temporary in the writing folder, made where missing and
    // made again where another run removed it meanwhile, or, where it is not
    // ours to use, beside the target. `name_it` makes the file under
    // `hidden` in Holder(); false, with errno, on failure.
    template<typename NameIt>
    bool Place(NameIt const& name_it);
    template<typename NameIt>
    bool PlaceIn(std::string const& prefix, NameIt const& name_it);
    void CloseWriting();
    void CopyInPlace(int refusal);
    // Closes what is open and removes the temporary; a file written in
    // place is cut to length 0 unless it was written whole.
    void Release(bool whole);
    [[noreturn]] void Fail(int error_number);
};

AtomicFile::AtomicFile(std::string const& name)
    : state_(std::make_unique<State>())
{
    State& s = *state_;
    s.name = name;
    // Only a regular file may be replaced, and a name is judged by what it
    // leads to: renaming over a link to a folder, a device or a pipe
    // (/dev/stdout) would put a plain file where the link was.
    if (name.empty() || name.back() == '/')
        CannotCreate(name);
    std::string const target = FollowLinks(name);
    if (target.empty())
        CannotCreate(name, errno);
    struct stat st;
    if (::stat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        CannotCreate(name);
    s.leaf = LeafOf(target);
    s.folder = ::open(FolderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (s.folder < 0)
        CannotCreate(name, errno);

    // What runs stopped by SIGKILL or a power cut left here goes first.
    SweepAbandoned(s.folder);
    // Prefer a file without a name, which vanishes by itself if the process
    // dies mid-write; fall back to a hidden name on file systems without it.
    if (s.CreateUnnamed())
        return;
    int cause = errno;
    if (cause == EOPNOTSUPP || cause == EISDIR || cause == EINVAL) {
        if (s.CreateHidden())
            return;
        cause = errno;
    }
    if (Refused(cause) && s.OpenInPlace())
        return;
    s.Release(false);
    CannotCreate(name, cause);
}

AtomicFile::~AtomicFile() = default;

bool AtomicFile::State::CreateUnnamed()
{
    fd = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    // Locked before it ever has a name, so that no sweep takes it for a leftover.
    LockForWriting(fd);
    return true;
}

template<typename NameIt>
bool AtomicFile::State::PlaceIn(std::string const& prefix, NameIt const& name_it)
{
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        hidden = prefix + HiddenName(attempt);
        // Remembered before it exists, so that no signal can come between.
        ticket = RememberTemporary(Holder(), hidden.c_str(), fd, writing >= 0 ? folder : -1);
        if (name_it())
            return true;
        int const e = errno;
        Forget(ticket);
        ticket = -1;
        hidden.clear();
        if (e != EEXIST) {
            errno = e;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

template<typename NameIt>
bool AtomicFile::State::Place(NameIt const& name_it)
{
    for (unsigned attempt = 0; attempt < FolderAttempts; ++attempt) {
        writing = OpenWritingFolder(folder);
        if (writing < 0)
            break;
        if (PlaceIn("", name_it))
            return true;
        int const e = errno;
        CloseWriting();
        if (e == ENOENT)
            continue; // another run removed the writing folder meanwhile
        if (!Refused(e)) {
            errno = e;
            return false;
        }
        break;
    }
    return PlaceIn(BesideTargetPrefix, name_it);
}

void AtomicFile::State::CloseWriting()
{
    if (writing >= 0)
        ::close(writing);
    writing = -1;
}

bool AtomicFile::State::CreateHidden()
{
    bool const made = Place([this] {
        fd = ::openat(Holder(), hidden.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        RememberDescriptor(ticket, fd);
        return fd >= 0;
    });
    if (!made)
        return false;
    mode = Mode::Hidden;
    LockForWriting(fd);
    return true;
}

bool AtomicFile::State::OpenInPlace()
{
    // No temporary can go beside it, but the old output may still be
    // written, though not atomically.
    fd = OpenExistingToOverwrite(folder, leaf);
    if (fd < 0)
        return false;
    mode = Mode::InPlace;
    ticket = RememberInPlace(fd);
    return true;
}

void AtomicFile::State::Release(bool whole)
{
    // A file written in place is cut unless it was written whole, so that a
    // half-written picture cannot pass for a whole one.
    if (fd >= 0 && mode == Mode::InPlace && !whole)
        (void)!::ftruncate(fd, 0);
    // Closed before its name goes: FUSE keeps an open file's name (as
    // .fuse_hidden*) until it is closed, and the writing folder with it.
    if (fd >= 0 && mode != Mode::InPlace) {
        ::close(fd);
        fd = -1;
    }
    if (!hidden.empty())
        ::unlinkat(Holder(), hidden.c_str(), 0);
    hidden.clear();
    if (writing >= 0)
        RemoveWritingFolder(folder);
    // Forgotten once nothing is left to remove or cut, and before the file
    // descriptors can be used again for something else (this thread opens
    // nothing in between).
    Forget(ticket);
    ticket = -1;
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    CloseWriting();
    if (folder >= 0)
        ::close(folder);
    folder = -1;
}

void AtomicFile::State::Fail(int error_number)
{
    Release(false);
    CannotWrite(name, error_number);
}

void AtomicFile::Write(std::span<uint8_t const> bytes)
{
    std::span<uint8_t const> const pieces[] = { bytes };
    state_->Write(pieces);
}

void AtomicFile::Write(std::span<std::span<uint8_t const> const> pieces)
{
    state_->Write(pieces);
}

void AtomicFile::State::Write(std::span<std::span<uint8_t const> const> pieces)
{
    if (!WriteAll(fd, pieces))
        Fail(errno);
    for (auto p : pieces)
        written += p.size();
    // Start the disk on each few MiB as soon as they are written, so that it
    // works while the caller makes the rest and Commit's sync has little left
    // to wait for. Only a hint: its errors show in that sync.
    uint64_t constexpr WritebackStep = uint64_t(8) << 20;
    if (written - writeback_started >= WritebackStep) {
        ::sync_file_range(fd, off64_t(writeback_started), off64_t(written - writeback_started), SYNC_FILE_RANGE_WRITE);
        writeback_started = written;
    }
}

void AtomicFile::Commit()
{
    state_->Commit();
}

void AtomicFile::State::Commit()
{
    // The bytes reach the disk before the file gets its name, so that not
    // even a power cut leaves a short file under the output's name.
    if (::fdatasync(fd) != 0 && errno != EINVAL)
        Fail(errno);

    if (mode == Mode::Unnamed)
        LinkHidden();
    if (mode != Mode::InPlace) {
        TakeOverMetadata(fd, folder, leaf);
        if (::renameat(Holder(), hidden.c_str(), folder, leaf.c_str()) == 0)
            hidden.clear(); // the temporary is the output now
        else if (Refused(errno))
            CopyInPlace(errno); // the temporary goes below
        else
            Fail(errno);
    }
    Release(true);
}

void AtomicFile::State::LinkHidden()
{
    if (!Place([this] { return LinkUnnamed(fd, Holder(), hidden); }))
        Fail(errno);
}

void AtomicFile::State::CopyInPlace(int refusal)
{
    // Another user's file in a sticky folder (/tmp) may be written but not
    // replaced: the finished temporary is copied over it.
    int const out = OpenExistingToOverwrite(folder, leaf);
    if (out < 0)
        Fail(refusal);
    int const cut = RememberInPlace(out);
    std::vector<uint8_t> buffer(size_t(1) << 20);
    off_t offset = 0;
    int error_number = 0;
    for (;;) {
        ssize_t const n = ::pread(fd, buffer.data(), buffer.size(), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : 0;
            break;
        }
        std::span<uint8_t const> const piece[] = { { buffer.data(), size_t(n) } };
        if (!WriteAll(out, piece)) {
            error_number = errno;
            break;
        }
        offset += n;
    }
    if (error_number == 0 && ::fdatasync(out) != 0 && errno != EINVAL)
        error_number = errno;
    if (error_number != 0)
        (void)!::ftruncate(out, 0);
    Forget(cut);
    ::close(out);
    if (error_number != 0)
        Fail(error_number);
}

}
