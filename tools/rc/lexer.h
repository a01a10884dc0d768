// Splits the text of a resource script or header into tokens.
#ifndef WIN16RC_LEXER_H
#define WIN16RC_LEXER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace win16rc {

enum class TokenKind { Name, Number, String, Punct };

struct Token {
    TokenKind kind;
    std::string raw;  // the spelling in the file (a string without its quotes)
    std::string text; // a string's bytes in code page 1252, escapes done
    std::int64_t number = 0;
    std::shared_ptr<const std::string> file;
    int line = 0;    // where the token starts
    int logical = 0; // logical line: lines joined by a backslash share it
    bool first_on_line = false;
    bool space_before = false; // blank or comment just before the token
};

// Tokens of `source`.  With `lenient`, as for C headers of which only the
// preprocessor lines count, a string that cannot be read is kept raw instead
// of failing.
std::vector<Token> Tokenize(const std::string& source, const std::string& file, bool lenient);

} // namespace win16rc

#endif
