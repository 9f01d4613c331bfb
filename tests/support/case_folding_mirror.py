#!/usr/bin/python3
"""Shows a folder at a mount point through FUSE, with names that ignore case,
as a case-insensitive file system does: "MAP.MAP" there is "map.map" in the
folder. Each file has another device and inode number there than in the
folder. Returns once the mount is ready, and serves it in the background
until it is unmounted (fusermount -u).

    case_folding_mirror.py <folder> <mount point>
"""
import errno
import os
import sys

from fusepy import FUSE, FuseOSError, Operations


class CaseFoldingMirror(Operations):
    def __init__(self, root):
        self.root = root

    def real(self, path):
        """The folder's path for a name, matched part by part without case."""
        real = self.root
        for part in filter(None, path.split("/")):
            candidate = os.path.join(real, part)
            if not os.path.lexists(candidate) and os.path.isdir(real):
                matches = [n for n in os.listdir(real) if n.lower() == part.lower()]
                if matches:
                    candidate = os.path.join(real, matches[0])
            real = candidate
        return real

    def getattr(self, path, fh=None):
        st = os.lstat(self.real(path))
        return {key: getattr(st, key) for key in
                ("st_mode", "st_nlink", "st_uid", "st_gid", "st_size", "st_atime", "st_mtime", "st_ctime")}

    def readdir(self, path, fh):
        return [".", ".."] + os.listdir(self.real(path))

    def access(self, path, mode):
        if not os.access(self.real(path), mode):
            raise FuseOSError(errno.EACCES)

    def open(self, path, flags):
        return os.open(self.real(path), flags)

    def create(self, path, mode, fi=None):
        return os.open(self.real(path), os.O_WRONLY | os.O_CREAT | os.O_EXCL, mode)

    def read(self, path, size, offset, fh):
        return os.pread(fh, size, offset)

    def write(self, path, data, offset, fh):
        return os.pwrite(fh, data, offset)

    def truncate(self, path, length, fh=None):
        os.truncate(self.real(path), length)

    def flush(self, path, fh):
        return 0

    def fsync(self, path, datasync, fh):
        os.fsync(fh)

    def release(self, path, fh):
        os.close(fh)

    def unlink(self, path):
        os.unlink(self.real(path))

    def rename(self, old, new):
        os.rename(self.real(old), self.real(new))

    def chmod(self, path, mode):
        os.chmod(self.real(path), mode)

    def chown(self, path, uid, gid):
        os.chown(self.real(path), uid, gid)

    def utimens(self, path, times=None):
        os.utime(self.real(path), times)

    def statfs(self, path):
        st = os.statvfs(self.real(path))
        return {key: getattr(st, key) for key in
                ("f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_frsize",
                 "f_namemax")}


if __name__ == "__main__":
    FUSE(CaseFoldingMirror(os.path.abspath(sys.argv[1])), sys.argv[2], foreground=False, nothreads=True)
