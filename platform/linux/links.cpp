#include "platform/linux/links.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string FolderOf(std::string const& path)
{
    size_t const slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string LeafOf(std::string const& path)
{
    return path.substr(path.rfind('/') + 1);
}

namespace {

// A link in a sticky folder that everyone may write (/tmp) is followed only
// when it belongs to us or to the folder's owner, as the kernel follows
// links with fs.protected_symlinks set: we follow links ourselves, so the
// kernel's guard never applies, and another user could plant a link there
// that leads to a file of ours.
bool Planted(std::string const& link, struct stat const& link_st)
{
    struct stat folder;
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return true;
    bool const shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && link_st.st_uid != ::geteuid() && link_st.st_uid != folder.st_uid;
}

// One walk along the links. `settled` turns false when the end of the chain
// is not what the system reaches through the name; another process renaming
// a file into place between the two looks does that too, so the caller
// looks again.
std::string FollowOnce(std::string const& name, bool& settled)
{
    settled = true;
    std::string path = name;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops <= 40; ++hops) {
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno != ENOENT)
                return "";
            // Nothing there: the name itself, or a dangling link's target.
            // Through a link, the name must lead nowhere either, or it is a
            // link of /proc whose target has no path.
            struct stat through;
            settled = hops == 0 || (::stat(name.c_str(), &through) != 0 && errno == ENOENT);
            return path;
        }
        if (!S_ISLNK(st.st_mode)) {
            // Through a link, the end of the chain must be what the system
            // reaches through the name, which is not so for links of /proc.
            struct stat through;
            settled = hops == 0
                || (::stat(name.c_str(), &through) == 0 && through.st_dev == st.st_dev && through.st_ino == st.st_ino);
            return path;
        }
        if (Planted(path, st)) {
            errno = EACCES;
            return "";
        }
        char target[PATH_MAX];
        ssize_t const n = ::readlink(path.c_str(), target, sizeof target);
        if (n <= 0 || size_t(n) >= sizeof target) {
            errno = n < 0 ? errno : ENAMETOOLONG;
            return "";
        }
        std::string const next(target, size_t(n));
        if (next.front() == '/' || path.find('/') == std::string::npos)
            path = next;
        else
            path = path.substr(0, path.rfind('/') + 1) + next;
    }
    errno = ELOOP;
    return "";
}

}

std::string FollowLinks(std::string const& name)
{
    // A link of /proc never settles; a file replaced by another run while
    // we look does on the next look.
    for (int look = 0; look < 3; ++look) {
        bool settled = false;
        std::string const path = FollowOnce(name, settled);
        if (settled)
            return path;
    }
    // Not an error of the system's: a name that leads to no file.
    errno = 0;
    return "";
}

}
