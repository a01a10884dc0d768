#ifndef DOS_KEYBOARD_H
#define DOS_KEYBOARD_H

#include <string>

namespace dos {

// Polls the keyboard without waiting: an empty text when no key waits,
// else the key (taken out of the keyboard buffer, not shown).
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    virtual std::string poll() = 0;
};

// The keyboard of this host: the terminal, raw and non-blocking, when
// standard input is one; otherwise one byte of standard input per poll,
// and the end of the input ends the program with status 0 (dos::ProgramEnd).
class HostKeyboard : public Keyboard {
  public:
    std::string poll() override;
};

} // namespace dos

#endif
