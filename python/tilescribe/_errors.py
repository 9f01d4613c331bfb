"""The exceptions of tilescribe, one for each way a call of the library fails.

The native half raises them through from_status(), so that each is built the
way Python builds its own: an OSError subclass gets errno, strerror and
filename from OSError's own constructor.
"""

import os


class Error(Exception):
    """A call of tilescribe failed; str() is the library's one-line message."""

    #: libtilescribe's status, the same number as tilescribe-render's exit status
    status = 1

    #: the library's message, set when the library raised it
    message = None

    def __str__(self):
        return self.message if self.message is not None else super().__str__()


class UsageError(Error, ValueError):
    """The arguments ask for nothing sensible (two thumbnail sizes, a map side
    out of 3..220, a cell value out of range)."""

    status = 2


class MapError(Error, OSError):
    """The map cannot be read, is not a complete map, or holds a cell value out
    of range. When the system refused the file, errno says why."""

    status = 3


class RegionError(Error, ValueError):
    """The region lies outside the map's drawable cells."""

    status = 4


class WriteError(Error, OSError):
    """The picture or map file cannot be written; errno says why when the
    system refused it."""

    status = 5


_BY_STATUS = {kind.status: kind for kind in (UsageError, MapError, RegionError, WriteError)}


def from_status(status, message, system_code, filename):
    """The exception for a failed call: its class by status, errno and
    filename set for the kinds that are also OSError."""
    kind = _BY_STATUS.get(status, Error)
    if issubclass(kind, OSError):
        error = kind(system_code or None, message, filename)
        error.message = message
        if system_code:
            error.strerror = os.strerror(system_code)
        return error
    error = kind(message)
    error.message = message
    return error

# They are tilescribe's own, as help() and tracebacks name them.
for _kind in (Error, UsageError, MapError, RegionError, WriteError):
    _kind.__module__ = "tilescribe"
