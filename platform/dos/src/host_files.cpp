// The file services on the host directory: how they are made (their calls,
// the same on every host, are in common/host_files_calls.cpp).
#include "dos/host_files.h"

#include "host_drive.h"

namespace dos {

HostFiles::HostFiles(std::string drive_root, std::string cwd, Transfer transfer)
    : drive_(std::make_unique<HostDrive>(std::move(drive_root), std::move(cwd), transfer)) {}

HostFiles::~HostFiles() = default;

} // namespace dos
