#ifndef DOS_FAILURE_H
#define DOS_FAILURE_H

#include <exception>

namespace dos {

// A DOS service failed; number is the failure number the program sees
// (53 file not found, 61 disk full, 64 bad file name, ...).
class Failure : public std::exception {
  public:
    explicit Failure(int number) : number_(number) {}
    int number() const { return number_; }
    const char* what() const noexcept override { return "DOS service failure"; }

  private:
    int number_;
};

// The program ends now with this exit status (for instance when the
// keyboard input of a redirected standard input has run out).
struct ProgramEnd {
    int status = 0;
};

} // namespace dos

#endif
