#pragma once
// Output names are judged by what they lead to: a symbolic link to a folder
// or a device is refused like its target, and one to a file is written through.
#include <string>

namespace platform {

// The path a name leads to through symbolic links: the name itself when it
// is no link, else the last link's target, which need not exist (a dangling
// link). Empty, with errno telling why, when the links loop, when a link
// lies in a sticky folder that everyone may write and belongs neither to us
// nor to the folder's owner (EACCES, as fs.protected_symlinks refuses it),
// or when they lead where no path can name (errno 0: a pipe or a removed
// file behind a link of /proc).
std::string FollowLinks(std::string const& name);

// The folder part of a path ("." when there is none) and its last part.
std::string FolderOf(std::string const& path);
std::string LeafOf(std::string const& path);

}
