// Preprocessing of resource scripts.
#include "preprocessor.h"

#include "compile_error.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace win16rc {

namespace {

namespace fs = std::filesystem;

// Turns a resource script and the files it includes into one flat list of tokens, with the
// directives carried out. Run reads the script and File walks its tokens: a line that starts with
// '#' goes to Directive, and other tokens that count go through Expand into result_. Include calls
// File again, so an included file's tokens land where its #include stood. Macros and output are
// shared by the whole run, while the stack of open conditionals belongs to one File call. Errors
// leave as CompileError.
constexpr int kMaxIncludeDepth = 32;

struct Macro {
    std::vector<Token> body;
    bool function_like = false;
};

// One entry per open #if, innermost last. `active` already takes `outer_active` into account, so
// Active needs to look only at the last entry.
struct Conditional {
    bool active;       // this branch's lines count
    bool taken;        // some branch of this #if has counted already
    bool outer_active; // the lines around the #if count
    bool seen_else = false;
    Token opener; // the #if, for the message when its #endif is missing
};

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Decides from the extension, in either case, whether only directives count: "WINDOWS.H" does,
// while "about.dlg" is read in full.
bool IsCHeader(const std::string& path) {
    const std::string ext = Lower(fs::path(path).extension().string());
    return ext == ".h" || ext == ".c" || ext == ".hpp";
}

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    // An empty file sets the fail state of `s`, not of `in`, so it still counts as read and gives
    // an empty text.
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

// Being noreturn, it lets callers such as Include end on a failure without returning a value.
[[noreturn]] void Fail(const Token& at, const std::string& message) {
    throw CompileError(*at.file, at.line, message);
}

class Preprocessor {
  public:
    explicit Preprocessor(const std::vector<std::string>& include_dirs)
        : include_dirs_(include_dirs) {
        // RC_INVOKED gets the body 1, so both #ifdef and #if find it true. The token needs no
        // position here, because Expand gives each token it emits the position of the use.
        Token one;
        one.kind = TokenKind::Number;
        one.raw = "1";
        one.number = 1;
        macros_["RC_INVOKED"].body.push_back(one);
    }

    Preprocessed Run(const std::string& path) {
        std::string text;
        if (!ReadWhole(path, text))
            throw CompileError(path,
                               std::string("cannot read the file (") + std::strerror(errno) + ")");
        File(path, text, false, 0);
        return std::move(result_);
    }

  private:
    void File(const std::string& path, const std::string& text, bool directives_only, int depth) {
        // Recorded on each reading, so a file included twice is listed twice.
        result_.files.push_back(path);
        const std::vector<Token> tokens = Tokenize(text, path, directives_only);
        std::vector<Conditional> conditionals;
        std::size_t i = 0;
        while (i < tokens.size()) {
            const Token& t = tokens[i];
            if (t.kind == TokenKind::Punct && t.raw == "#" && t.first_on_line) {
                std::size_t end = i + 1;
                // Tokens with the same `logical` number form one directive, whatever their `line`
                // says. The '#' itself is dropped, which makes the directive's word line[0].
                while (end < tokens.size() && tokens[end].logical == t.logical)
                    ++end;
                const std::vector<Token> line(tokens.begin() + static_cast<long>(i) + 1,
                                              tokens.begin() + static_cast<long>(end));
                Directive(line, path, conditionals, depth);
                i = end;
                continue;
            }
            if (Active(conditionals) && !directives_only) {
                std::vector<std::string> expanding;
                Expand(t, t, expanding);
            }
            ++i;
        }
        // A conditional must close in the file that opened it; the message points at the innermost
        // one left open.
        if (!conditionals.empty())
            Fail(conditionals.back().opener, "#if without #endif");
    }

    static bool Active(const std::vector<Conditional>& conditionals) {
        return conditionals.empty() || conditionals.back().active;
    }

    void Directive(const std::vector<Token>& line, const std::string& path,
                   std::vector<Conditional>& conditionals, int depth) {
        if (line.empty())
            return; // a lone '#' is allowed and does nothing
        const Token& name = line[0];
        const std::string& word = name.raw;
        const bool active = Active(conditionals);

        if (word == "ifdef" || word == "ifndef" || word == "if") {
            bool yes = false;
            if (active) {
                // For #ifndef the right side is false, so an undefined name gives false == false,
                // which is true.
                yes = word == "if" ? Condition(name, line)
                                   : (Defined(name, line, 1) == (word == "ifdef"));
            }
            // Pushed even in a skipped region, so that the matching #endif pops this entry and not
            // an outer one. There `active` and `outer_active` are both false, which keeps its
            // #else branch off too.
            conditionals.push_back({active && yes, yes, active, false, name});
            return;
        }
        if (word == "elif" || word == "else" || word == "endif") {
            if (conditionals.empty())
                Fail(name, "#" + word + " without #if");
            Conditional& c = conditionals.back();
            if (word == "endif") {
                conditionals.pop_back();
                return;
            }
            if (c.seen_else)
                Fail(name, "#" + word + " after #else");
            if (word == "else") {
                c.seen_else = true;
                c.active = c.outer_active && !c.taken;
                c.taken = true;
            } else {
                // The condition is read only if it can matter: after a taken branch, or in a
                // skipped region, a malformed #elif raises no error.
                const bool yes = c.outer_active && !c.taken && Condition(name, line);
                c.active = yes;
                c.taken = c.taken || yes;
            }
            return;
        }
        // This test must stay below the conditionals, which are tracked even while skipping. Past
        // it, an #error or unknown directive in a skipped branch is ignored.
        if (!active)
            return;

        if (word == "define") {
            if (line.size() < 2 || line[1].kind != TokenKind::Name)
                Fail(name, "#define needs a name");
            Macro macro;
            std::size_t from = 2;
            // Only a '(' that touches the name makes parameters: "#define F(x) x" is
            // function-like, "#define F (1)" is not. The parameter list stays in the body, which
            // does no harm because Expand refuses such a macro before using it.
            if (line.size() > 2 && line[2].raw == "(" && !line[2].space_before)
                macro.function_like = true;
            macro.body.assign(line.begin() + static_cast<long>(from), line.end());
            // A second #define of a name silently replaces the first.
            macros_[line[1].raw] = std::move(macro);
        } else if (word == "undef") {
            if (line.size() < 2 || line[1].kind != TokenKind::Name)
                Fail(name, "#undef needs a name");
            macros_.erase(line[1].raw);
        } else if (word == "include") {
            Include(name, line, path, depth);
        } else if (word == "pragma") {
            // Compiler hints of other tools; nothing to do here.
        } else if (word == "error") {
            std::string message;
            for (std::size_t k = 1; k < line.size(); ++k)
                message += (k > 1 ? " " : "") + line[k].raw;
            Fail(name, "#error " + message);
        } else {
            Fail(name, "unknown directive #" + word);
        }
    }

    // "defined NAME", "defined(NAME)" or, for #ifdef, the bare NAME at `at`.
    bool Defined(const Token& directive, const std::vector<Token>& line, std::size_t at) {
        if (at >= line.size() || line[at].kind != TokenKind::Name)
            Fail(directive, "#" + directive.raw + " needs a name");
        return macros_.count(line[at].raw) != 0;
    }

    // The conditions of #if and #elif: a number, a defined macro's number,
    // defined NAME, defined(NAME), each possibly after '!'.
    bool Condition(const Token& directive, const std::vector<Token>& line) {
        // Starts after the directive's word and moves `k` past what it accepts. For "#if
        // !defined(FOO)" the '!' takes k to 2, FOO is looked up at 4, and k ends at 6, the size of
        // the line.
        std::size_t k = 1;
        bool negate = false;
        while (k < line.size() && line[k].raw == "!") {
            negate = !negate;
            ++k;
        }
        bool value = false;
        if (k < line.size() && line[k].raw == "defined") {
            if (k + 1 < line.size() && line[k + 1].raw == "(") {
                if (k + 3 >= line.size() || line[k + 3].raw != ")")
                    Fail(directive, "#" + directive.raw + " defined( without ')'");
                value = Defined(directive, line, k + 2);
                k += 4;
            } else {
                value = Defined(directive, line, k + 1);
                k += 2;
            }
        } else if (k < line.size() && line[k].kind == TokenKind::Number) {
            value = line[k].number != 0;
            ++k;
        } else if (k < line.size() && line[k].kind == TokenKind::Name) {
            // The macro's body is not expanded further: it counts as true only if it is a single
            // nonzero number. An undefined name or an empty body is false, without an error.
            auto macro = macros_.find(line[k].raw);
            value = macro != macros_.end() && macro->second.body.size() == 1 &&
                    macro->second.body[0].kind == TokenKind::Number &&
                    macro->second.body[0].number != 0;
            ++k;
        } else {
            Fail(directive, "#" + directive.raw + " needs a condition");
        }
        // Leftover tokens are refused, so "#if A && B" stops with an error instead of being judged
        // by A alone.
        if (k != line.size())
            Fail(directive,
                 "#" + directive.raw + " takes only a number or defined(NAME), possibly after '!'");
        return value != negate;
    }

    void Include(const Token& directive, const std::vector<Token>& line, const std::string& path,
                 int depth) {
        std::string wanted;
        bool angle = false;
        if (line.size() == 2 && line[1].kind == TokenKind::String) {
            wanted = line[1].raw;
        } else if (line.size() >= 3 && line[1].raw == "<" && line.back().raw == ">") {
            // The name arrives cut into tokens and is joined again from their text, so spaces
            // inside the brackets are lost.
            angle = true;
            for (std::size_t k = 2; k + 1 < line.size(); ++k)
                wanted += line[k].raw;
        } else {
            Fail(directive, "#include needs \"file\" or <file>");
        }
        for (char& c : wanted)
            if (c == '\\')
                c = '/';
        // A NUL byte would end the name the system sees: another file's name.
        if (wanted.find('\0') != std::string::npos)
            Fail(directive, "include file name holds a NUL byte");

        std::vector<fs::path> places;
        if (!angle)
            places.push_back(fs::path(path).parent_path());
        for (const std::string& dir : include_dirs_)
            places.emplace_back(dir);
        for (const fs::path& place : places) {
            const fs::path candidate = place / wanted;
            std::string text;
            // A name the system refuses (too long, say) is a file not found here.
            std::error_code refused;
            // The first place with a readable regular file wins; a directory of that name or a
            // file that cannot be opened lets the search go on.
            if (fs::is_regular_file(candidate, refused) && ReadWhole(candidate.string(), text)) {
                // The script has depth 0, so files down to depth 32 are read and an #include in
                // one of those fails. This ends the recursion of a file that keeps including
                // itself.
                if (depth + 1 > kMaxIncludeDepth)
                    Fail(directive, "#include nested too deep");
                File(candidate.string(), text, IsCHeader(wanted), depth + 1);
                return;
            }
        }
        Fail(directive, "cannot find include file '" + wanted + "'");
    }

    // `expanding` holds the macros now being replaced, and a name found there is emitted as it
    // stands. With "#define A B" and "#define B A", A becomes B, then A again, and stops.
    void Expand(const Token& t, const Token& site, std::vector<std::string>& expanding) {
        if (t.kind == TokenKind::Name) {
            auto macro = macros_.find(t.raw);
            bool busy = false;
            for (const std::string& name : expanding)
                busy = busy || name == t.raw;
            if (macro != macros_.end() && !busy) {
                // Defining such a macro is fine, as headers do; only its use in tokens that count
                // is an error, even without a '(' after it.
                if (macro->second.function_like)
                    Fail(site, "macro '" + t.raw + "' takes arguments, which scripts cannot use");
                expanding.push_back(t.raw);
                const std::vector<Token> body = macro->second.body;
                for (const Token& b : body)
                    Expand(b, site, expanding);
                // Popped once the body is done, so the same macro expands again when it next
                // appears.
                expanding.pop_back();
                return;
            }
        }
        // Tokens from a macro body take the place of the name in the script, so later messages
        // point at the use and not at the #define.
        Token out = t;
        out.file = site.file;
        out.line = site.line;
        out.logical = site.logical;
        result_.tokens.push_back(std::move(out));
    }

    std::vector<std::string> include_dirs_;
    std::map<std::string, Macro> macros_;
    Preprocessed result_;
};

} // namespace

Preprocessed Preprocess(const std::string& path, const std::vector<std::string>& include_dirs) {
    return Preprocessor(include_dirs).Run(path);
}

} // namespace win16rc
