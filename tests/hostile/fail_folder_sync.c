/* Loaded into a program (LD_PRELOAD) for a test: every fsync of a folder
 * fails with EIO, as on a disk that fails while the folder's entries are
 * written out; fsync of anything else is the system's own. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

int fsync(int fd) {
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    int (*const system_fsync)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return system_fsync ? system_fsync(fd) : 0;
}
