// The one kind of failure of the resource compiler: a message tied to a place
// in a script, shown as "file:line: message".
#ifndef WIN16RC_COMPILE_ERROR_H
#define WIN16RC_COMPILE_ERROR_H

#include <stdexcept>
#include <string>

namespace win16rc {

class CompileError : public std::runtime_error {
  public:
    CompileError(const std::string& file, int line, const std::string& message)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + message) {}
    // A failure that belongs to a whole file, such as one that cannot be read.
    CompileError(const std::string& file, const std::string& message)
        : std::runtime_error(file + ": " + message) {}
};

} // namespace win16rc

#endif
