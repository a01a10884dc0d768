// A pass-through file system with one bad place, for tests of how a program
// meets a disk that cannot read one 512-byte block of one file.
//
//   bad_place_fs SOURCE MOUNT_POINT FILE OFFSET every|once LOG [no-chmod]
//
// SOURCE is shown at MOUNT_POINT. Of the file whose path below the root is
// FILE (matched by name when it is opened, so a file made during the run can
// be the one), the 512 bytes at OFFSET cannot be read, as a bad block of a
// disk: a read that begins before the bad place returns the good bytes before
// it, a short count, and a read that begins inside it fails with EIO; a read
// beginning after the file's end finds the end as always. With "once" only
// the first read that meets the bad place fails, as a block that reads on a
// second try. Every file is opened for direct I/O, so that reads come here
// with the program's own offsets and sizes. Each read of FILE is added to LOG
// as "read OFFSET SIZE RESULT", RESULT being the count returned or "EIO".
// With "no-chmod" every change of permission bits fails with EPERM, as on a
// FAT or exFAT volume, whose files all have the bits the mount gives them.
//
// Once the file system is mounted, "mounted" and a line end go to standard
// output; on SIGTERM, SIGINT or SIGHUP, and when the parent goes, it is
// unmounted and the program ends.

#define FUSE_USE_VERSION 31

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fuse.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

constexpr off_t kBlock = 512;

struct Settings {
    std::string source;
    std::string bad_file; // "/" + FILE
    off_t bad_offset = 0;
    bool once = false;
    std::string log;
    bool failed_once = false;
    bool no_chmod = false;
};

Settings settings;

std::string real(const char* path) {
    return settings.source + path;
}

int result(int r) {
    return r < 0 ? -errno : 0;
}

// One open file: its descriptor and whether it is the one with the bad place.
struct Open {
    int fd;
    bool bad;
};

Open* open_of(fuse_file_info* fi) {
    return reinterpret_cast<Open*>(static_cast<uintptr_t>(fi->fh));
}

void note_read(off_t offset, size_t size, const std::string& outcome) {
    if (FILE* f = std::fopen(settings.log.c_str(), "a")) {
        std::fprintf(f, "read %lld %zu %s\n", static_cast<long long>(offset), size,
                     outcome.c_str());
        std::fclose(f);
    }
}

void* fs_init(fuse_conn_info*, fuse_config* cfg) {
    cfg->use_ino = 1;
    cfg->hard_remove = 1; // a file deleted while open goes at once, not under a hidden name
    cfg->direct_io = 1;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    return nullptr;
}

int fs_getattr(const char* path, struct stat* st, fuse_file_info* fi) {
    if (fi != nullptr)
        return result(fstat(open_of(fi)->fd, st));
    return result(lstat(real(path).c_str(), st));
}

int fs_readlink(const char* path, char* buffer, size_t size) {
    ssize_t n = readlink(real(path).c_str(), buffer, size - 1);
    if (n < 0)
        return -errno;
    buffer[n] = '\0';
    return 0;
}

int fs_readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
               fuse_readdir_flags) {
    DIR* d = opendir(real(path).c_str());
    if (d == nullptr)
        return -errno;
    while (dirent* e = readdir(d)) {
        struct stat st {};
        st.st_ino = e->d_ino;
        st.st_mode = static_cast<mode_t>(DTTOIF(e->d_type));
        if (fill(buffer, e->d_name, &st, 0, static_cast<fuse_fill_dir_flags>(0)) != 0)
            break;
    }
    closedir(d);
    return 0;
}

int fs_mkdir(const char* path, mode_t mode) {
    return result(mkdir(real(path).c_str(), mode));
}

int fs_unlink(const char* path) {
    return result(unlink(real(path).c_str()));
}

int fs_rmdir(const char* path) {
    return result(rmdir(real(path).c_str()));
}

int fs_symlink(const char* target, const char* path) {
    return result(symlink(target, real(path).c_str()));
}

int fs_rename(const char* from, const char* to, unsigned int flags) {
    return result(renameat2(AT_FDCWD, real(from).c_str(), AT_FDCWD, real(to).c_str(), flags));
}

int fs_link(const char* from, const char* to) {
    return result(link(real(from).c_str(), real(to).c_str()));
}

int fs_chmod(const char* path, mode_t mode, fuse_file_info* fi) {
    if (settings.no_chmod)
        return -EPERM;
    if (fi != nullptr)
        return result(fchmod(open_of(fi)->fd, mode));
    return result(chmod(real(path).c_str(), mode));
}

int fs_chown(const char* path, uid_t uid, gid_t gid, fuse_file_info* fi) {
    if (fi != nullptr)
        return result(fchown(open_of(fi)->fd, uid, gid));
    return result(lchown(real(path).c_str(), uid, gid));
}

int fs_truncate(const char* path, off_t size, fuse_file_info* fi) {
    if (fi != nullptr)
        return result(ftruncate(open_of(fi)->fd, size));
    return result(truncate(real(path).c_str(), size));
}

int fs_utimens(const char* path, const timespec tv[2], fuse_file_info* fi) {
    if (fi != nullptr)
        return result(futimens(open_of(fi)->fd, tv));
    return result(utimensat(AT_FDCWD, real(path).c_str(), tv, AT_SYMLINK_NOFOLLOW));
}

int keep_open(const char* path, int fd, fuse_file_info* fi) {
    if (fd < 0)
        return -errno;
    fi->fh = reinterpret_cast<uintptr_t>(new Open{fd, settings.bad_file == path});
    fi->direct_io = 1;
    return 0;
}

int fs_open(const char* path, fuse_file_info* fi) {
    return keep_open(path, open(real(path).c_str(), fi->flags), fi);
}

int fs_create(const char* path, mode_t mode, fuse_file_info* fi) {
    return keep_open(path, open(real(path).c_str(), fi->flags | O_CREAT, mode), fi);
}

int fs_read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    Open* o = open_of(fi);
    off_t bad = settings.bad_offset;
    struct stat st {};
    bool armed = o->bad && !(settings.once && settings.failed_once) && fstat(o->fd, &st) == 0 &&
                 bad < st.st_size;
    if (armed && offset >= bad && offset < bad + kBlock) {
        settings.failed_once = true;
        note_read(offset, size, "EIO");
        return -EIO;
    }
    size_t good = size;
    if (armed && offset < bad && offset + static_cast<off_t>(size) > bad)
        good = static_cast<size_t>(bad - offset);
    ssize_t n = pread(o->fd, buffer, good, offset);
    if (n < 0)
        return -errno;
    if (o->bad)
        note_read(offset, size, std::to_string(n));
    return static_cast<int>(n);
}

int fs_write(const char*, const char* buffer, size_t size, off_t offset, fuse_file_info* fi) {
    ssize_t n = pwrite(open_of(fi)->fd, buffer, size, offset);
    return n < 0 ? -errno : static_cast<int>(n);
}

int fs_statfs(const char* path, struct statvfs* st) {
    return result(statvfs(real(path).c_str(), st));
}

int fs_release(const char*, fuse_file_info* fi) {
    Open* o = open_of(fi);
    close(o->fd);
    delete o;
    return 0;
}

int fs_fsync(const char*, int data_only, fuse_file_info* fi) {
    int fd = open_of(fi)->fd;
    return result(data_only != 0 ? fdatasync(fd) : fsync(fd));
}

int fs_setxattr(const char* path, const char* name, const char* value, size_t size, int flags) {
    return result(lsetxattr(real(path).c_str(), name, value, size, flags));
}

int fs_getxattr(const char* path, const char* name, char* value, size_t size) {
    ssize_t n = lgetxattr(real(path).c_str(), name, value, size);
    return n < 0 ? -errno : static_cast<int>(n);
}

int fs_listxattr(const char* path, char* list, size_t size) {
    ssize_t n = llistxattr(real(path).c_str(), list, size);
    return n < 0 ? -errno : static_cast<int>(n);
}

int fs_removexattr(const char* path, const char* name) {
    return result(lremovexattr(real(path).c_str(), name));
}

fuse_operations operations() {
    fuse_operations ops{};
    ops.init = fs_init;
    ops.getattr = fs_getattr;
    ops.readlink = fs_readlink;
    ops.readdir = fs_readdir;
    ops.mkdir = fs_mkdir;
    ops.unlink = fs_unlink;
    ops.rmdir = fs_rmdir;
    ops.symlink = fs_symlink;
    ops.rename = fs_rename;
    ops.link = fs_link;
    ops.chmod = fs_chmod;
    ops.chown = fs_chown;
    ops.truncate = fs_truncate;
    ops.utimens = fs_utimens;
    ops.open = fs_open;
    ops.create = fs_create;
    ops.read = fs_read;
    ops.write = fs_write;
    ops.statfs = fs_statfs;
    ops.release = fs_release;
    ops.fsync = fs_fsync;
    ops.setxattr = fs_setxattr;
    ops.getxattr = fs_getxattr;
    ops.listxattr = fs_listxattr;
    ops.removexattr = fs_removexattr;
    return ops;
}

} // namespace

int main(int argc, char** argv) {
    if ((argc != 7 && argc != 8) ||
        (std::strcmp(argv[5], "every") != 0 && std::strcmp(argv[5], "once") != 0) ||
        (argc == 8 && std::strcmp(argv[7], "no-chmod") != 0)) {
        std::fprintf(
            stderr,
            "usage: bad_place_fs SOURCE MOUNT_POINT FILE OFFSET every|once LOG [no-chmod]\n");
        return 2;
    }
    // The test that started it may end without unmounting it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    settings.source = argv[1];
    settings.bad_file = std::string("/") + argv[3];
    settings.bad_offset = std::strtoll(argv[4], nullptr, 10);
    settings.once = std::strcmp(argv[5], "once") == 0;
    settings.log = argv[6];
    settings.no_chmod = argc == 8;

    char program[] = "bad_place_fs";
    char* fuse_argv[] = {program, nullptr};
    fuse_args args = FUSE_ARGS_INIT(1, fuse_argv);
    fuse_operations ops = operations();
    fuse* fs = fuse_new(&args, &ops, sizeof ops, nullptr);
    fuse_opt_free_args(&args);
    if (fs == nullptr)
        return 1;
    if (fuse_mount(fs, argv[2]) != 0) {
        fuse_destroy(fs);
        return 1;
    }
    int status = 1;
    if (fuse_set_signal_handlers(fuse_get_session(fs)) == 0) {
        std::printf("mounted\n");
        std::fflush(stdout);
        fuse_loop(fs); // until a signal
        fuse_remove_signal_handlers(fuse_get_session(fs));
        status = 0;
    }
    fuse_unmount(fs);
    fuse_destroy(fs);
    return status;
}
