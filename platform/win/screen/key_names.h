// The keys as the stand-in names them: one table of the keys that are known by
// a name (Enter, PgDn, F10), read by the headless event language, written by
// the test programs and listed in the documentation; and the events of a key
// and of a typed character, as every back end makes them.
#ifndef WIN16_KEY_NAMES_H
#define WIN16_KEY_NAMES_H

#include <span>
#include <string>
#include <string_view>

#include "backend.h"

namespace win16 {

struct NamedKey {
    const char* name;
    WORD vk;
    unsigned char ch; // the character the key types, or 0
};

std::span<const NamedKey> NamedKeys();

// The key of that name, matched without regard to case, or nullptr.
const NamedKey* FindNamedKey(std::string_view name);

// The shift keys held with a key.
struct ShiftState {
    bool alt = false;
    bool ctrl = false;
    bool shift = false;
};

// The event of a named key, and of the key that types `ch`: a letter's virtual
// key is its capital, and Ctrl with a letter types the control character.
InputEvent KeyEventOf(const NamedKey& key, ShiftState state = {});
InputEvent CharKeyEvent(unsigned char ch, ShiftState state = {});

// "Alt+Ctrl+Shift+" as held, then the key's name, or "Char" and the character
// in two hex digits for a key with no name ("Alt+Char 62").
std::string DescribeKey(const InputEvent& event);

} // namespace win16

#endif
