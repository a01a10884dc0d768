// What a terminal sends, turned into the stand-in's input events: keys in the
// forms terminals send them (the terminal description's own strings first,
// then the VT220 and xterm sequences and the Linux console's function keys),
// Alt as an Esc just before a key, and the mouse reports of xterm's protocol
// in both forms, the classic one and SGR (1006).  A mouse report, whole or
// cut short, never becomes keys: when the wait falls inside one, the part
// that came is dropped and so is the rest when it arrives (the classic form's
// missing bytes, SGR's digits and ';' up to its M or m), also when the wait
// fell right after its Esc or its Esc [.  Nothing here reads terminal or curses state:
// bytes go in, events come out.
#ifndef WIN16_TERM_KEY_DECODER_H
#define WIN16_TERM_KEY_DECODER_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_names.h"

namespace win16::term {

// A key string of the terminal description and the key it stands for.
struct DescribedKey {
    std::string sequence;
    WORD vk;
    ShiftState state;
};

// The capabilities (terminfo names) of the keys the stand-in knows, and the
// key each one names.
struct KeyCapability {
    const char* name;
    WORD vk;
    ShiftState state;
};
std::span<const KeyCapability> KeyCapabilities();

class InputDecoder {
  public:
    // With `utf8` typed characters come UTF-8 encoded, otherwise one byte each
    // in code page 1252.  `described` are the terminal description's key strings.
    explicit InputDecoder(bool utf8, std::vector<DescribedKey> described = {});

    // Takes the bytes that arrived; the events of whole keys and reports go to
    // `out`, the start of an unfinished one is held for the bytes to come.
    void Feed(std::string_view bytes, std::vector<InputEvent>& out);

    // No more bytes came within the wait: a held lone Esc is the Esc key, Esc
    // with one byte that may start a sequence is Alt with that key, and an
    // unfinished sequence or report is dropped, and the rest of a mouse report
    // that arrives after the wait is dropped as well.
    void Flush(std::vector<InputEvent>& out);

    // True while the start of a sequence is held.
    bool Holding() const { return !held_.empty(); }

  private:
    // Decodes one item at the start of `held_`; returns the bytes it used, or
    // 0 when more bytes are needed (only when `at_end` is false).
    std::size_t Step(bool at_end, std::vector<InputEvent>& out);
    std::size_t EscapeStep(bool at_end, std::vector<InputEvent>& out);
    std::size_t PlainStep(std::string_view bytes, bool at_end, bool alt,
                          std::vector<InputEvent>& out);
    std::size_t ControlSequence(bool at_end, std::vector<InputEvent>& out);
    std::size_t SingleShift(bool at_end, std::vector<InputEvent>& out);
    std::size_t LateReport(bool at_end);
    void Mouse(int code, int col, int row, bool release, std::vector<InputEvent>& out);

    bool utf8_;
    std::vector<DescribedKey> described_;
    std::string held_;
    bool left_down_ = false;
    bool skipping_ = false; // inside a sequence too long to be ours
    // What the wait cut short: the rest of a mouse report is still to come.
    enum class Tail { None, Classic, Sgr, Maybe };
    Tail tail_ = Tail::None;
    std::size_t tail_count_ = 0; // Classic: the bytes of the report still to come
    std::string tail_start_;     // Maybe: the Esc or Esc [ the wait gave away
};

// Bytes in, events out: all of `bytes`, then the wait.
std::vector<InputEvent> DecodeInput(std::string_view bytes, bool utf8,
                                    std::vector<DescribedKey> described = {});

} // namespace win16::term

#endif
