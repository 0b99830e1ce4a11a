// The calls libc++'s file-system sources make that Debian's 2022 wasi-libc
// does not have. WASI has no such operations: each fails with ENOSYS, which
// libc++ reports as an error_code (or a filesystem_error).
#include "wasi_compat.h"

#include <errno.h>
#include <stddef.h>
#include <sys/statvfs.h>

static int Unsupported(void) {
    errno = ENOSYS;
    return -1;
}

int statvfs(const char* __restrict path, struct statvfs* __restrict buf) {
    (void)path, (void)buf;
    return Unsupported();
}

int fstatvfs(int fd, struct statvfs* buf) {
    (void)fd, (void)buf;
    return Unsupported();
}

char* realpath(const char* __restrict path, char* __restrict resolved) {
    (void)path, (void)resolved;
    Unsupported();
    return NULL;
}

int fchmod(int fd, mode_t mode) {
    (void)fd, (void)mode;
    return Unsupported();
}

int fchmodat(int dirfd, const char* path, mode_t mode, int flags) {
    (void)dirfd, (void)path, (void)mode, (void)flags;
    return Unsupported();
}

ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags) {
    (void)in, (void)inOffset, (void)out, (void)outOffset, (void)length, (void)flags;
    return Unsupported();
}
