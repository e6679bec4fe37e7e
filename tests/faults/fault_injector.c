// Preloaded into the wizard: counts every file-system call on the installation folder, its files
// and (for the flush after creating it) its parent, and makes the Nth one fail or kills the
// process there. Calls on anything else, the display connection included, pass untouched.
//
//   ZELTRIX_FAULT_ROOT    the installation folder; calls on it and below it count
//   ZELTRIX_FAULT_PARENT  its parent; calls on exactly this path count too
//   ZELTRIX_FAULT_AT      the call to hit, from 1; none when unset
//   ZELTRIX_FAULT_ERROR   "kill", or the errno number the call fails with
//   ZELTRIX_FAULT_TRACE   file that gets one line per counted call: "<n> <kind> <path>"
//   ZELTRIX_FAULT_NO_TMPFILE  when set, unnamed files are refused as a file system without
//                         them does (not counted)
//   ZELTRIX_FAULT_PROCESS "helper": count in the root helper of a split instead of the window
// A test in the process itself can hold one call instead: zeltrix_fault_hold(KIND, PATH, wait) has
// the first counted call of that kind on that path call wait() before it is made, as a slow disk
// keeps the program waiting there.
// Counting starts when the program calls zeltrix_fault_arm(), so start-up is not swept. The root
// helper clears its environment before it serves, so the settings are read when the library is
// loaded, and the helper is armed where it clears it with root's rights (the window's process
// has dropped them by then). The helper names its files relative to folder descriptors; those
// calls count by the folder's path and the name.

// Both the plain and the 64 names are defined here, so the headers must not alias one to the other.
#undef _FILE_OFFSET_BITS
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

enum { kMaxTracked = 4096 };

static int g_armed;
static long g_count;
static long g_at;
static int g_error;  // 0: kill
static const char* g_root;
static const char* g_parent;
static int g_traceFd = -1;
static char g_trackedPaths[kMaxTracked][512];  // descriptors opened on a counted path
static int g_helper;                           // ZELTRIX_FAULT_PROCESS=helper
static int g_noTmpfile;                        // ZELTRIX_FAULT_NO_TMPFILE
static const char* g_atSetting;
static const char* g_errorSetting;
static const char* g_traceSetting;

static const char* Setting(const char* name) {
    const char* value = getenv(name);
    return value ? strdup(value) : NULL;
}

__attribute__((constructor)) static void ReadSettings(void) {
    g_root = Setting("ZELTRIX_FAULT_ROOT");
    g_parent = Setting("ZELTRIX_FAULT_PARENT");
    g_atSetting = Setting("ZELTRIX_FAULT_AT");
    g_errorSetting = Setting("ZELTRIX_FAULT_ERROR");
    g_traceSetting = Setting("ZELTRIX_FAULT_TRACE");
    g_noTmpfile = getenv("ZELTRIX_FAULT_NO_TMPFILE") != NULL;
    const char* process = getenv("ZELTRIX_FAULT_PROCESS");
    g_helper = process != NULL && strcmp(process, "helper") == 0;
}

static void Arm(void) {
    if (g_armed) {
        return;
    }
    g_at = g_atSetting ? atol(g_atSetting) : 0;
    g_error = (g_errorSetting && strcmp(g_errorSetting, "kill") != 0) ? atoi(g_errorSetting) : 0;
    if (g_traceSetting) {
        g_traceFd = (int)syscall(SYS_openat, AT_FDCWD, g_traceSetting,
                                 O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    g_armed = g_root != NULL;
}

static char g_holdKind[32];
static char g_holdPath[512];
static void (*g_holdWait)(void);

void zeltrix_fault_hold(const char* kind, const char* path, void (*wait)(void)) {
    snprintf(g_holdKind, sizeof g_holdKind, "%s", kind);
    snprintf(g_holdPath, sizeof g_holdPath, "%s", path);
    g_holdWait = wait;
}

void zeltrix_fault_arm(void) {
    if (!g_helper) {
        Arm();
    }
}

static int Counted(const char* path) {
    if (!g_armed || path == NULL) {
        return 0;
    }
    const size_t length = strlen(g_root);
    if (strncmp(path, g_root, length) == 0 && (path[length] == '\0' || path[length] == '/')) {
        return 1;
    }
    return g_parent != NULL && strcmp(path, g_parent) == 0;
}

static const char* TrackedPath(int fd) {
    if (!g_armed || fd < 0 || fd >= kMaxTracked || g_trackedPaths[fd][0] == '\0') {
        return NULL;
    }
    return g_trackedPaths[fd];
}

static void Track(int fd, const char* path) {
    if (fd >= 0 && fd < kMaxTracked) {
        snprintf(g_trackedPaths[fd], sizeof g_trackedPaths[fd], "%s", path);
    }
}

// Counts one call; returns nonzero when it is to fail (errno is then set). Kills at the mark.
static int Hit(const char* kind, const char* path) {
    ++g_count;
    if (g_traceFd >= 0) {
        char line[700];
        const int size = snprintf(line, sizeof line, "%ld %s %s\n", g_count, kind, path);
        syscall(SYS_write, g_traceFd, line, (size_t)size);
    }
    if (g_holdWait != NULL && strcmp(kind, g_holdKind) == 0 && strcmp(path, g_holdPath) == 0) {
        void (*wait)(void) = g_holdWait;
        g_holdWait = NULL;
        wait();
    }
    if (g_count != g_at) {
        return 0;
    }
    if (g_error == 0) {
        syscall(SYS_kill, getpid(), SIGKILL);
    }
    errno = g_error;
    return 1;
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

int clearenv(void) {
    if (g_helper && geteuid() == 0) {
        Arm();
    }
    return REAL(clearenv)();
}

// The path a name relative to a folder descriptor stands for, in `buffer`; the name itself when
// it is absolute or relative to the working folder; NULL when the folder's path is unknown.
static const char* Resolved(int dirfd, const char* name, char* buffer, size_t size) {
    if (name == NULL || name[0] == '/' || dirfd == AT_FDCWD) {
        return name;
    }
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
    const ssize_t length = readlink(link, buffer, size - 1);
    if (length <= 0) {
        return NULL;
    }
    buffer[length] = '\0';
    if (name[0] == '\0') {
        return buffer;
    }
    snprintf(buffer + length, size - (size_t)length, "%s%s", buffer[length - 1] == '/' ? "" : "/",
             name);
    return buffer;
}

static const char* OpenKind(int flags) {
    return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) ? "open-write" : "open-read";
}

static int OpenAt(int dirfd, const char* name, int flags, mode_t mode,
                  int (*real)(int, const char*, int, ...)) {
    char buffer[600];
    const char* path = g_armed ? Resolved(dirfd, name, buffer, sizeof buffer) : NULL;
    if (Counted(path)) {
        if ((flags & O_TMPFILE) == O_TMPFILE && g_noTmpfile) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (Hit(OpenKind(flags), path)) {
            return -1;
        }
        const int fd = real(dirfd, name, flags, mode);
        Track(fd, path);
        return fd;
    }
    return real(dirfd, name, flags, mode);
}

#define MODE_ARG(flags, mode)                                  \
    mode_t mode = 0;                                           \
    if ((flags)&O_CREAT || ((flags)&O_TMPFILE) == O_TMPFILE) { \
        va_list args;                                          \
        va_start(args, flags);                                 \
        mode = va_arg(args, mode_t);                           \
        va_end(args);                                          \
    }

int openat(int dirfd, const char* path, int flags, ...) {
    MODE_ARG(flags, mode);
    return OpenAt(dirfd, path, flags, mode, REAL(openat));
}

int openat64(int dirfd, const char* path, int flags, ...) {
    MODE_ARG(flags, mode);
    return OpenAt(dirfd, path, flags, mode, REAL(openat64));
}

static int OpenCwd(const char* path, int flags, mode_t mode, int (*real)(const char*, int, ...)) {
    if (Counted(path)) {
        if ((flags & O_TMPFILE) == O_TMPFILE && g_noTmpfile) {
            errno = EOPNOTSUPP;
            return -1;
        }
        if (Hit(OpenKind(flags), path)) {
            return -1;
        }
        const int fd = real(path, flags, mode);
        Track(fd, path);
        return fd;
    }
    return real(path, flags, mode);
}

int open(const char* path, int flags, ...) {
    MODE_ARG(flags, mode);
    return OpenCwd(path, flags, mode, REAL(open));
}

int open64(const char* path, int flags, ...) {
    MODE_ARG(flags, mode);
    return OpenCwd(path, flags, mode, REAL(open64));
}

DIR* opendir(const char* path) {
    if (Counted(path) && Hit("open-read", path)) {
        return NULL;
    }
    return REAL(opendir)(path);
}

#define PATH_CALL(name, kind, params, args, path) \
    int name params {                             \
        if (Counted(path) && Hit(kind, path)) {   \
            return -1;                            \
        }                                         \
        return REAL(name) args;                   \
    }

PATH_CALL(stat, "lookup", (const char* p, struct stat* s), (p, s), p)
PATH_CALL(stat64, "lookup", (const char* p, struct stat64* s), (p, s), p)
PATH_CALL(lstat, "lookup", (const char* p, struct stat* s), (p, s), p)
PATH_CALL(lstat64, "lookup", (const char* p, struct stat64* s), (p, s), p)
PATH_CALL(access, "lookup", (const char* p, int m), (p, m), p)
PATH_CALL(mkdir, "mkdir", (const char* p, mode_t m), (p, m), p)
PATH_CALL(rmdir, "delete", (const char* p), (p), p)
PATH_CALL(unlink, "delete", (const char* p), (p), p)
PATH_CALL(remove, "delete", (const char* p), (p), p)
PATH_CALL(rename, "rename", (const char* from, const char* to), (from, to), Counted(to) ? to : from)

// Calls on a name in a folder descriptor, as the root helper makes them.
#define AT_CALL(name, kind, params, args, dirfd, relative)                                    \
    int name params {                                                                         \
        char buffer[600];                                                                     \
        const char* path = g_armed ? Resolved(dirfd, relative, buffer, sizeof buffer) : NULL; \
        if (Counted(path) && Hit(kind, path)) {                                               \
            return -1;                                                                        \
        }                                                                                     \
        return REAL(name) args;                                                               \
    }

AT_CALL(linkat, "link", (int fd1, const char* from, int fd2, const char* to, int flags),
        (fd1, from, fd2, to, flags), fd2, to)
AT_CALL(mkdirat, "mkdir", (int fd, const char* p, mode_t m), (fd, p, m), fd, p)
AT_CALL(unlinkat, "delete", (int fd, const char* p, int flags), (fd, p, flags), fd, p)
AT_CALL(renameat, "rename", (int fd1, const char* from, int fd2, const char* to),
        (fd1, from, fd2, to), fd2, to)
AT_CALL(fstatat, "lookup", (int fd, const char* p, struct stat* s, int flags), (fd, p, s, flags),
        fd, p)
AT_CALL(fstatat64, "lookup", (int fd, const char* p, struct stat64* s, int flags),
        (fd, p, s, flags), fd, p)

#define FD_CALL(name, kind, type, params, args) \
    type name params {                          \
        const char* path = TrackedPath(fd);     \
        if (path && Hit(kind, path)) {          \
            return -1;                          \
        }                                       \
        return REAL(name) args;                 \
    }

FD_CALL(write, "write", ssize_t, (int fd, const void* data, size_t size), (fd, data, size))
FD_CALL(fsync, "flush", int, (int fd), (fd))
FD_CALL(fdatasync, "flush", int, (int fd), (fd))
// The helper sets its files' modes on the descriptor; the window's own file layer is swept
// without it, as it always was.
int fchmod(int fd, mode_t mode) {
    const char* path = g_helper ? TrackedPath(fd) : NULL;
    if (path && Hit("chmod", path)) {
        return -1;
    }
    return REAL(fchmod)(fd, mode);
}

int close(int fd) {
    const char* path = TrackedPath(fd);
    if (path) {
        const int fails = Hit("close", path);
        g_trackedPaths[fd][0] = '\0';
        // A failing close still frees the descriptor, as the kernel does.
        const int result = REAL(close)(fd);
        if (fails) {
            errno = g_error;
            return -1;
        }
        return result;
    }
    return REAL(close)(fd);
}
