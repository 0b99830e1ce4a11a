// The statvfs declarations libc++'s std::filesystem::space wants; the 2022
// wasi-libc has none. WasiStubs.c answers every call with ENOSYS.
#pragma once
#include <sys/types.h>
#ifdef __cplusplus
extern "C" {
#endif

struct statvfs {
    unsigned long f_bsize, f_frsize;
    fsblkcnt_t f_blocks, f_bfree, f_bavail;
    fsfilcnt_t f_files, f_ffree, f_favail;
    unsigned long f_fsid, f_flag, f_namemax;
};

int statvfs(const char* __restrict path, struct statvfs* __restrict buf);
int fstatvfs(int fd, struct statvfs* buf);

#ifdef __cplusplus
}
#endif
