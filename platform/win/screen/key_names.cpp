/*
 * Turns key names and typed characters into input events, and events back into text, around one
 * static table of named keys. A name is looked up there and its entry handed to KeyEventOf; a
 * typed character gets its virtual key from CharacterKey in CharKeyEvent. Both routes end in
 * KeyEvent, which copies the shift state into the event. DescribeKey goes the other way and
 * searches the same table by virtual key.
 */
#include "key_names.h"

#include <cctype>
#include <cstdio>
#include <strings.h>

namespace win16 {

namespace {

const NamedKey kNamedKeys[] = {
    {"Up", VK_UP, 0},         {"Down", VK_DOWN, 0},     {"Left", VK_LEFT, 0},
    {"Right", VK_RIGHT, 0},   {"Home", VK_HOME, 0},     {"End", VK_END, 0},
    {"PgUp", VK_PRIOR, 0},    {"PgDn", VK_NEXT, 0},     {"Insert", VK_INSERT, 0},
    {"Delete", VK_DELETE, 0}, {"Tab", VK_TAB, '\t'},    {"Enter", VK_RETURN, '\r'},
    {"Esc", VK_ESCAPE, 0x1B}, {"Space", VK_SPACE, ' '}, {"Backspace", VK_BACK, 0x08},
    {"F1", VK_F1, 0},         {"F2", VK_F2, 0},         {"F3", VK_F3, 0},
    {"F4", VK_F4, 0},         {"F5", VK_F5, 0},         {"F6", VK_F6, 0},
    {"F7", VK_F7, 0},         {"F8", VK_F8, 0},         {"F9", VK_F9, 0},
    {"F10", VK_F10, 0},       {"F11", VK_F11, 0},       {"F12", VK_F12, 0},
};

// The keys of a US keyboard that type punctuation: the digit under a shifted
// sign, or one of the OEM keys 0xBA-0xDE.  A character from beyond ASCII comes
// from an OEM key of a national layout: 0xDF stands for all of them.
constexpr WORD kOtherCharacterKey = 0xDF;
// Letters and digits use their own ASCII code as virtual key, but punctuation cannot: '.' is 0x2E,
// which is VK_DELETE. Two characters on one key share its code, as ';' and ':' share 0xBA.
const struct {
    char ch;
    WORD vk;
} kPunctuationKeys[] = {
    {')', '0'},  {'!', '1'},  {'@', '2'},   {'#', '3'},  {'$', '4'},  {'%', '5'},   {'^', '6'},
    {'&', '7'},  {'*', '8'},  {'(', '9'},   {';', 0xBA}, {':', 0xBA}, {'=', 0xBB},  {'+', 0xBB},
    {',', 0xBC}, {'<', 0xBC}, {'-', 0xBD},  {'_', 0xBD}, {'.', 0xBE}, {'>', 0xBE},  {'/', 0xBF},
    {'?', 0xBF}, {'`', 0xC0}, {'~', 0xC0},  {'[', 0xDB}, {'{', 0xDB}, {'\\', 0xDC}, {'|', 0xDC},
    {']', 0xDD}, {'}', 0xDD}, {'\'', 0xDE}, {'"', 0xDE},
};

WORD CharacterKey(unsigned char ch) {
    // The range test comes first so that the locale has no say over bytes from 0x80 up. 'a' gives
    // 0x41, and '7' stays 0x37.
    if (ch < 0x80 && std::isalnum(ch))
        return static_cast<WORD>(std::toupper(ch));
    for (const auto& key : kPunctuationKeys)
        if (static_cast<unsigned char>(key.ch) == ch)
            return key.vk;
    return kOtherCharacterKey;
}

InputEvent KeyEvent(WORD vk, unsigned char ch, ShiftState state) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.vk = vk;
    event.ch = ch;
    event.alt = state.alt;
    event.ctrl = state.ctrl;
    event.shift = state.shift;
    return event;
}

} // namespace

std::span<const NamedKey> NamedKeys() {
    return kNamedKeys;
}

// Lengths are compared first, so "F1" cannot match "F10", and strncasecmp stays within a view that
// need not end in a null. The pointer returned leads into the static table.
const NamedKey* FindNamedKey(std::string_view name) {
    for (const NamedKey& key : kNamedKeys)
        if (name.size() == std::char_traits<char>::length(key.name) &&
            strncasecmp(name.data(), key.name, name.size()) == 0)
            return &key;
    return nullptr;
}

InputEvent KeyEventOf(const NamedKey& key, ShiftState state) {
    return KeyEvent(key.vk, key.ch, state);
}

InputEvent CharKeyEvent(unsigned char ch, ShiftState state) {
    // CharacterKey has no entry for a blank and would return kOtherCharacterKey, so Space takes
    // its key from the table.
    if (ch == ' ')
        return KeyEventOf(*FindNamedKey("Space"), state);
    // The key is found before Ctrl changes the character: Ctrl with 'c' keeps virtual key 'C' and
    // types 0x43 & 0x1F = 0x03.
    WORD vk = CharacterKey(ch);
    if (state.ctrl && ch < 0x80 && std::isalpha(ch))
        ch = static_cast<unsigned char>(std::toupper(ch) & 0x1F);
    return KeyEvent(vk, ch, state);
}

std::string DescribeKey(const InputEvent& event) {
    std::string text = std::string(event.alt ? "Alt+" : "") + (event.ctrl ? "Ctrl+" : "") +
                       (event.shift ? "Shift+" : "");
    for (const NamedKey& key : kNamedKeys)
        if (key.vk == event.vk)
            return text + key.name;
    // "Char " and two hex digits make seven characters, and the ending null fills the eighth.
    char code[8];
    std::snprintf(code, sizeof code, "Char %02X", event.ch);
    return text + code;
}

} // namespace win16
