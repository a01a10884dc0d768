/*
 * Owns the one back end: CurrentBackend gives null until SetBackend, which destroys any back end
 * set before.
 */
#include "backend.h"

#include <utility>

namespace win16 {

namespace {
std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> backend;
    return backend;
}
} // namespace

void SetBackend(std::unique_ptr<Backend> backend) {
    Slot() = std::move(backend);
}

Backend* CurrentBackend() {
    return Slot().get();
}

} // namespace win16
