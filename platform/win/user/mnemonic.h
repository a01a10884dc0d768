// The '&' marks of menu items and button texts.
#ifndef WIN16_MNEMONIC_H
#define WIN16_MNEMONIC_H

#include <string>

namespace win16 {

// Text of a menu item or button without its '&' marks, and the mnemonic
// letter's position in that text (-1 for none).
std::string StripMnemonic(const std::string& text, int* hot);
// The mnemonic letter, lower case, or 0.
char MnemonicOf(const std::string& text);

} // namespace win16

#endif
