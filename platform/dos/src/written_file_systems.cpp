/*
 * Keeps one open descriptor for each file system about to be changed, then syncs and closes them
 * all in write_out. That empties the list and begins a new period, so directories must be noted
 * again for later changes.
 */
#include "written_file_systems.h"

#include "dos/failure.h"
#include "host_errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dos {

namespace {

constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

} // namespace

WrittenFileSystems::~WrittenFileSystems() {
    for (const Noted& n : noted_)
        if (n.fd >= 0)
            ::close(n.fd);
}

bool WrittenFileSystems::noted(dev_t dev) const {
    for (const Noted& n : noted_)
        if (n.dev == dev)
            return true;
    return false;
}

void WrittenFileSystems::note(const std::string& dir) {
    // A remembered device saves the stat only while it is still on the list.
    auto known = dir_devices_.find(dir);
    if (known != dir_devices_.end() && noted(known->second))
        return;
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0)
        return; // the change itself fails, and nothing is written there
    dir_devices_[dir] = st.st_dev;
    if (noted(st.st_dev))
        return;
    Noted n{st.st_dev};
    struct stat root {};
    bool on_drive = stat(root_.c_str(), &root) == 0 && root.st_dev == st.st_dev;
    n.fd = ::open(on_drive ? root_.c_str() : dir.c_str(), kDirFlags);
    // A failed open is not reported here: write_out throws it later.
    if (n.fd < 0)
        n.open_error = errno;
    noted_.push_back(n);
}

void WrittenFileSystems::write_out() {
    std::vector<Noted> noted;
    // Taken off the list first, so a throw below leaves no closed descriptor behind for the
    // destructor.
    noted.swap(noted_);
    ++period_;
    int first_error = 0;
    // A failure does not stop the loop: the rest are still synced and closed.
    for (const Noted& n : noted) {
        int error = n.open_error;
        if (n.fd >= 0) {
            if (syncfs(n.fd) != 0)
                error = errno;
            ::close(n.fd);
        }
        if (first_error == 0)
            first_error = error;
    }
    if (first_error != 0)
        throw Failure(failure_for_errno(first_error));
}

} // namespace dos
