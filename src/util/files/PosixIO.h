#pragma once

// Repeats a read(2)/pread(2)/write(2)-style call until all bytes moved, the file ended or an
// error came. transfer(done) moves bytes from offset done on and returns what the call did.

#include <cerrno>
#include <cstdint>

#include <sys/types.h>

// The count moved, or -1 when an error came before any byte.
template <typename Transfer> int64_t transferFully(int64_t count, Transfer transfer)
{
    int64_t done = 0;
    while (done < count) {
        const ssize_t moved = transfer(done);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0)
            return done > 0 ? done : -1;
        if (moved == 0)
            break;
        done += moved;
    }
    return done;
}
