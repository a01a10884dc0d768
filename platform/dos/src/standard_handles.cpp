#include "dos/standard_handles.h"

#include "host/start_up.h"

namespace dos {

void open_missing_standard_handles() noexcept {
    host::tidy_start_up();
}

} // namespace dos
