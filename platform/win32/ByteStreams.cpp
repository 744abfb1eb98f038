// Every program of the Windows build reads and writes bytes, as on Linux: the C runtime opens
// files and the standard streams in text mode unless told otherwise, and then reads CR LF as LF,
// ends a file at its first Ctrl+Z and writes LF as CR LF. Linked into every program (see the
// top-level CMakeLists.txt), before any other static object's constructor runs.

#include <initializer_list>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>

namespace {

[[gnu::constructor(101)]] void OpenEverythingAsBytes() {
    _fmode = _O_BINARY;
    for (int fd : {_fileno(stdin), _fileno(stdout), _fileno(stderr)})
        _setmode(fd, _O_BINARY);
}

} // namespace
