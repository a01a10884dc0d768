/*
 * Drops the '&' marks from a label in one pass, noting where the first marked letter lands.
 */
#include "user/mnemonic.h"

#include <cctype>

namespace win16 {

std::string StripMnemonic(const std::string& text, int* hot) {
    std::string out;
    if (hot)
        *hot = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "A&&B&C" gives "A&BC" with *hot 3; a '&' at the very end stays as text.
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && hot && *hot < 0)
                *hot = static_cast<int>(out.size());
        }
        out.push_back(text[i]);
    }
    return out;
}

char MnemonicOf(const std::string& text) {
    int hot;
    std::string plain = StripMnemonic(text, &hot);
    if (hot < 0)
        return 0;
    // tolower is undefined for negative values other than EOF, hence the unsigned char.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(plain[hot])));
}

} // namespace win16
