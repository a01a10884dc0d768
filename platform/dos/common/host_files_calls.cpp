// The file services' calls, the same on every host: each goes to the drive
// on the host directory, whose form (host_drive.h) the host's side gives.
#include "dos/host_files.h"

#include "host_drive.h"

namespace dos {

// The handle is the drive's own number and goes back to it unchanged in read, write, length and
// close. A dos::Failure thrown by the drive reaches the caller, as nothing here catches it.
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

// Overrides the default of no room; the caller fills the room but does not own it and must not
// free it.
char* HostFiles::chunk_room(int handle) {
    return drive_->chunk_room(handle);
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

void HostFiles::note_on_file(int handle, const std::string& note) {
    drive_->note_on_file(handle, note);
}

std::string HostFiles::note_of_file(const std::string& name) {
    return drive_->note_of_file(name);
}

// Not part of FileServices, so it needs a HostFiles; call it before note_on_file, which keeps
// nothing without a name.
void HostFiles::keep_notes_as(const std::string& name) {
    drive_->keep_notes_as(name);
}

// The base class's version is a plain remove(), which would not check whose file has the name.
void HostFiles::remove_written(const std::string& name) {
    drive_->remove_written(name);
}

std::vector<std::string> HostFiles::move_other_spellings(const std::string& name,
                                                         const std::vector<std::string>& to) {
    return drive_->move_other_spellings(name, to);
}

std::string HostFiles::host_path(const std::string& name, NameUse use) {
    return drive_->host_path(name, use);
}

} // namespace dos
