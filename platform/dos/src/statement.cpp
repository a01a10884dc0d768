#include "dos/statement.h"

namespace dos {

unsigned current_statement = 0;

} // namespace dos
