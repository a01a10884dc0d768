#ifndef DOS_FAILURE_H
#define DOS_FAILURE_H

#include <exception>

namespace dos {

// What the system met when it refused access (75), as DOS's extended error
// tells more than the number; Unknown where it was not one of these.
enum class Refusal { Unknown, ReadOnly, Link, Directory, Permission };

// A DOS service failed; number is the failure number the program sees
// (53 file not found, 61 disk full, 64 bad file name, ...).
class Failure : public std::exception {
  public:
    explicit Failure(int number, Refusal refusal = Refusal::Unknown)
        : number_(number), refusal_(refusal) {}
    int number() const { return number_; }
    Refusal refusal() const { return refusal_; }
    const char* what() const noexcept override { return "DOS service failure"; }

  private:
    int number_;
    Refusal refusal_;
};

// The program ends now with this exit status (for instance when the
// keyboard input of a redirected standard input has run out).
struct ProgramEnd {
    int status = 0;
};

} // namespace dos

#endif
