// Force-included into libc++'s file-system sources: the declarations the
// 2022 wasi-libc leaves out (WASI has no modes, absolute paths or sockets in
// directories). WasiStubs.c answers the calls with ENOSYS.
#pragma once
#include <sys/types.h>

#ifndef DT_SOCK
#define DT_SOCK __WASI_FILETYPE_SOCKET_DGRAM
#endif

#ifdef __cplusplus
extern "C" {
#endif
char* realpath(const char* __restrict path, char* __restrict resolved);
int fchmod(int fd, mode_t mode);
int fchmodat(int dirfd, const char* path, mode_t mode, int flags);
ssize_t copy_file_range(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags);
#ifdef __cplusplus
}
#endif
