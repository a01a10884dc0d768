// Tokens of resource scripts: names (letters, digits, '_', '.' and '$', so
// that a bare file name such as icono.ico is one name), numbers (decimal or
// 0x hexadecimal, with an optional L or U), strings in double quotes ("" is a
// quote, C escapes), comments as in C++, and single punctuation characters.
#include "lexer.h"

#include "code_page_1252.h"
#include "compile_error.h"

namespace win16rc {

namespace {

// Turns the text of a script or header into tokens in one pass from left to right. Tokenize builds
// a short-lived Lexer whose Run loop skips blanks, joined lines and comments itself and hands
// everything else to Next, which picks a reader by the first character. They all share the
// position pos_ and the line counters, and a reader must leave pos_ just past what it read.
// Malformed input throws CompileError with the current file and line.
bool IsNameStart(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsNameChar(char c) {
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '$';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Good for one Run, as pos_ and the counters are not reset. The source is held by reference and
// must outlive the object; the file name is copied into a shared string that the tokens keep alive
// after the Lexer is gone.
class Lexer {
  public:
    Lexer(const std::string& source, const std::string& file, bool lenient)
        : s_(source), file_(std::make_shared<const std::string>(file)), lenient_(lenient) {}

    std::vector<Token> Run() {
        std::vector<Token> tokens;
        if (s_.compare(0, 3, "\xEF\xBB\xBF") == 0)
            pos_ = 3; // a UTF-8 byte-order mark says nothing more
        bool first = true;
        bool space = false;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            const std::size_t before = pos_;
            if (c == '\n') {
                ++pos_;
                ++line_;
                // A plain newline ends the physical and the logical line. The joined-line cases
                // below raise only line_, so tokens on both sides of the backslash share a logical
                // number while errors still show the true line.
                ++logical_;
                first = true;
            } else if (c == '\\' && Peek(1) == '\n') {
                pos_ += 2; // the line goes on on the next one
                ++line_;
            } else if (c == '\\' && Peek(1) == '\r' && Peek(2) == '\n') {
                pos_ += 3;
                ++line_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (c == '/' && Peek(1) == '/') {
                while (pos_ < s_.size() && s_[pos_] != '\n')
                    ++pos_;
            } else if (c == '/' && Peek(1) == '*') {
                SkipBlockComment();
            } else {
                Token token = Next();
                token.first_on_line = first;
                token.space_before = space;
                // Blanks and comments leave this flag alone, so a token that follows only those on
                // its line still counts as first.
                first = false;
                space = false;
                tokens.push_back(std::move(token));
                continue;
            }
            // Each branch that gets here has moved pos_, so this becomes true; tokens bypass it
            // with continue. In "A (" the parenthesis has space_before set, in "A(" it has not.
            space = pos_ != before;
        }
        return tokens;
    }

  private:
    // Gives NUL past the end. NUL is no digit, name character or quote, so loops built on Peek
    // stop there without their own bounds check.
    char Peek(std::size_t ahead) const {
        return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0';
    }

    [[noreturn]] void Fail(const std::string& message) const {
        throw CompileError(*file_, line_, message);
    }

    void SkipBlockComment() {
        // Kept because line_ has run to the end of the file when an unclosed comment is noticed;
        // the error should point at its opening.
        const int start = line_;
        pos_ += 2;
        while (pos_ < s_.size() && !(s_[pos_] == '*' && Peek(1) == '/')) {
            if (s_[pos_] == '\n') {
                ++line_;
                ++logical_;
            }
            ++pos_;
        }
        if (pos_ >= s_.size())
            throw CompileError(*file_, start, "comment not closed");
        pos_ += 2;
    }

    Token Start(TokenKind kind) const {
        Token token;
        token.kind = kind;
        token.file = file_;
        token.line = line_;
        token.logical = logical_;
        return token;
    }

    Token Next() {
        const char c = s_[pos_];
        if (c == '"')
            return String();
        if (IsDigit(c))
            return Number();
        if (IsNameStart(c)) {
            Token token = Start(TokenKind::Name);
            const std::size_t begin = pos_;
            while (pos_ < s_.size() && IsNameChar(s_[pos_]))
                ++pos_;
            token.raw = s_.substr(begin, pos_ - begin);
            return token;
        }
        // Whatever no reader claims becomes a one-byte token, including a single quote or one byte
        // of a non-ASCII character outside a string.
        Token token = Start(TokenKind::Punct);
        token.raw = std::string(1, c);
        ++pos_;
        return token;
    }

    // A leading zero does not mean octal: 010 is 10. The limit is tested after each digit, so
    // value is at most 0xFFFFFFFF before the next step and cannot overflow its 64 bits.
    Token Number() {
        Token token = Start(TokenKind::Number);
        const std::size_t begin = pos_;
        std::int64_t value = 0;
        if (s_[pos_] == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
            pos_ += 2;
            if (HexValue(Peek(0)) < 0)
                Fail("hexadecimal number without digits");
            while (HexValue(Peek(0)) >= 0) {
                value = value * 16 + HexValue(s_[pos_++]);
                if (value > 0xFFFFFFFFll)
                    Fail("number too large");
            }
        } else {
            while (IsDigit(Peek(0))) {
                value = value * 10 + (s_[pos_++] - '0');
                if (value > 0xFFFFFFFFll)
                    Fail("number too large");
            }
        }
        while (Peek(0) == 'L' || Peek(0) == 'l' || Peek(0) == 'U' || Peek(0) == 'u')
            ++pos_;
        // Text glued to a number is an error rather than a second token: 12ab is reported as '12a'
        // and 1.5 as '1.'.
        if (IsNameChar(Peek(0)))
            Fail("bad number '" + s_.substr(begin, pos_ + 1 - begin) + "'");
        token.raw = s_.substr(begin, pos_ - begin);
        token.number = value;
        return token;
    }

    Token String() {
        Token token = Start(TokenKind::String);
        ++pos_;
        const std::size_t begin = pos_;
        // An unreadable piece is only noted here and judged after the closing quote, so that a
        // lenient run can keep the whole raw string. The first reason found is the one reported.
        bool bad = false;
        std::string why;
        for (;;) {
            if (pos_ >= s_.size() || s_[pos_] == '\n')
                Fail("string not closed at the end of the line");
            const char c = s_[pos_];
            if (c == '"') {
                // Must come before the end-of-string case: "a""b" gives the text a"b, while raw
                // keeps both quotes.
                if (Peek(1) == '"') { // "" stands for one quote
                    token.text += '"';
                    pos_ += 2;
                    continue;
                }
                break;
            }
            if (c == '\\') {
                if (Peek(1) == '\n' || Peek(1) == '\0')
                    Fail("string not closed at the end of the line");
                if (!Escape(token.text)) {
                    if (!bad)
                        why = "unknown escape '\\" + std::string(1, Peek(1)) + "' in a string";
                    bad = true;
                    pos_ += 2;
                }
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!Utf8(token.text)) {
                    if (!bad)
                        why = "text is not UTF-8 or has a character outside code page 1252";
                    bad = true;
                    // Utf8 leaves pos_ alone when it fails, so this step is what keeps the loop
                    // moving. Leftover continuation bytes then fail one by one in the same way.
                    ++pos_;
                }
                continue;
            }
            token.text += c;
            ++pos_;
        }
        token.raw = s_.substr(begin, pos_ - begin);
        ++pos_;
        if (bad) {
            if (!lenient_)
                throw CompileError(*file_, token.line, why);
            token.text = token.raw;
        }
        return token;
    }

    // One escape at pos_ (the backslash) into out; false if unknown.
    bool Escape(std::string& out) {
        const char e = Peek(1);
        const char* simple = "n\nt\tr\ra\ab\bf\fv\v\\\\\"\"''??";
        // The table is a run of pairs, the letter after the backslash and then the byte it stands
        // for, hence the step of two.
        for (const char* p = simple; *p != '\0'; p += 2) {
            if (*p == e) {
                out += p[1];
                pos_ += 2;
                return true;
            }
        }
        if (e == 'x' || e == 'X') {
            pos_ += 2;
            int value = 0, digits = 0;
            // At most two digits are taken, so the value fits a byte and \x41B is the letter A
            // followed by a plain B.
            while (digits < 2 && HexValue(Peek(0)) >= 0) {
                value = value * 16 + HexValue(s_[pos_++]);
                ++digits;
            }
            if (digits == 0)
                Fail("\\x without hexadecimal digits in a string");
            out += static_cast<char>(value);
            return true;
        }
        if (e >= '0' && e <= '7') {
            // Skips the backslash alone, since e is already the first digit. \101 gives 65, the
            // letter A; \400 gives 256 and fails below.
            pos_ += 1;
            int value = 0, digits = 0;
            while (digits < 3 && Peek(0) >= '0' && Peek(0) <= '7') {
                value = value * 8 + (s_[pos_++] - '0');
                ++digits;
            }
            if (value > 0xFF)
                Fail("octal escape above \\377 in a string");
            out += static_cast<char>(value);
            return true;
        }
        return false;
    }

    // One UTF-8 character at pos_ into out as its code page 1252 byte.
    bool Utf8(std::string& out) {
        const auto lead = static_cast<unsigned char>(s_[pos_]);
        int extra;
        std::uint32_t cp;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82 and ends as
        // 0x20AC, the euro sign. A sequence cut off by the end of the text fails, because Peek's
        // NUL is no continuation byte.
        for (int i = 1; i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(Peek(static_cast<std::size_t>(i)));
            if ((next & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const std::uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 would decode to 0, but two-byte forms start at 0x80, so it is refused.
        if (cp < least[extra])
            return false; // an overlong form
        const auto byte = win16::cp1252::FromUnicode(cp);
        if (!byte)
            return false;
        out += static_cast<char>(*byte);
        // Moves only on success, which String relies on to do its own recovery.
        pos_ += static_cast<std::size_t>(extra + 1);
        return true;
    }

    const std::string& s_;
    std::shared_ptr<const std::string> file_;
    bool lenient_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int logical_ = 1;
};

} // namespace

std::vector<Token> Tokenize(const std::string& source, const std::string& file, bool lenient) {
    return Lexer(source, file, lenient).Run();
}

} // namespace win16rc
