// The file services' interface, kept free of host types: every call goes to
// the drive on the host directory.
#include "dos/host_files.h"

#include "host_drive.h"

namespace dos {

HostFiles::HostFiles(std::string drive_root, std::string cwd, Transfer transfer)
    : drive_(std::make_unique<HostDrive>(std::move(drive_root), std::move(cwd), transfer)) {}

HostFiles::~HostFiles() = default;

int HostFiles::open_read(const std::string& name) {
    return drive_->open_read(name);
}

int HostFiles::open_write(const std::string& name) {
    return drive_->open_write(name);
}

std::size_t HostFiles::read(int handle, char* buffer, std::size_t size) {
    return drive_->read(handle, buffer, size);
}

void HostFiles::write(int handle, const char* buffer, std::size_t size) {
    drive_->write(handle, buffer, size);
}

void HostFiles::close(int handle) {
    drive_->close(handle);
}

void HostFiles::remove(const std::string& name) {
    drive_->remove(name);
}

void HostFiles::rename(const std::string& from, const std::string& to) {
    drive_->rename(from, to);
}

void HostFiles::write_out() {
    drive_->write_out();
}

std::size_t HostFiles::length(int handle) {
    return drive_->length(handle);
}

void HostFiles::note_message(int handle, const std::string& message) {
    drive_->note_message(handle, message);
}

std::string HostFiles::noted_message(const std::string& name) {
    return drive_->noted_message(name);
}

std::string HostFiles::host_path(const std::string& name, NameUse use) {
    return drive_->host_path(name, use);
}

} // namespace dos
