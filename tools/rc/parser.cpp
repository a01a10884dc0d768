// The statements of resource scripts that the stand-in's programs use:
//   name MENU      BEGIN MENUITEM "text", id ... END
//   name DIALOG    x, y, cx, cy  STYLE ...  CAPTION "..."  BEGIN controls END
//   STRINGTABLE    BEGIN id, "text" ... END
//   name ICON      file
// BEGIN and END may be written { and }.
#include "parser.h"

#include "compile_error.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace win16rc {

namespace {

namespace fs = std::filesystem;

// Builds a Script from the token list by recursive descent. Run calls Resource until the tokens
// are used up; Resource reads the name and type and passes on to one method per kind, which
// appends its finished result to script_. The methods share the index i_, which only moves
// forward, and look at the token there without taking it before they decide. The first error
// throws CompileError, so a script is returned whole or not at all. Keywords match in either case
// because words are compared through Upper, which changes ASCII letters only.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Compares exactly, so callers pass a word already in upper case.
bool IsOneOf(const std::string& word, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (word == w)
            return true;
    return false;
}

// Load and memory options, which say nothing on this host.
bool IsMemoryOption(const std::string& word) {
    return IsOneOf(Upper(word), {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                 "PURE", "IMPURE", "SHARED", "NONSHARED"});
}

// Holds the tokens and include directories by reference, so both must outlive it. The token list
// is never changed, which is why methods can keep a reference to an earlier token and use it to
// place an error after i_ has moved on.
class Parser {
  public:
    Parser(const std::vector<Token>& tokens, const std::string& script_path,
           const std::vector<std::string>& include_dirs)
        : t_(tokens), path_(script_path), include_dirs_(include_dirs) {}

    // Resource takes at least one token or throws, so the loop ends. No tokens at all give an
    // empty script. The result is moved out, so a Parser serves for one Run.
    Script Run() {
        while (!AtEnd())
            Resource();
        return std::move(script_);
    }

  private:
    bool AtEnd() const { return i_ >= t_.size(); }

    // Blames the token at i_, so call it before stepping past the offending one; use FailAt when
    // that token has already been taken.
    [[noreturn]] void Fail(const std::string& message) const {
        if (AtEnd()) {
            if (t_.empty())
                throw CompileError(path_, 1, message);
            const Token& last = t_.back();
            // Messages built with Describe may already name the end of the script; without this
            // test they would say it twice.
            const bool said = message.find("the end of the script") != std::string::npos;
            throw CompileError(*last.file, last.line,
                               said ? message : message + " at the end of the script");
        }
        throw CompileError(*t_[i_].file, t_[i_].line, message);
    }

    [[noreturn]] void FailAt(const Token& at, const std::string& message) const {
        throw CompileError(*at.file, at.line, message);
    }

    // The token now being read, or the last one at the end of the script.
    const Token& Here() const { return AtEnd() ? t_.back() : t_[i_]; }

    std::string Describe() const {
        if (AtEnd())
            return "the end of the script";
        const Token& t = t_[i_];
        if (t.kind == TokenKind::String)
            return "\"" + t.raw + "\"";
        return "'" + t.raw + "'";
    }

    // The reference points into t_ and stays valid after i_ moves on.
    const Token& Take() {
        if (AtEnd())
            Fail("unexpected end");
        return t_[i_++];
    }

    // The argument must be in upper case. Only Name tokens match, so a quoted "END" is text and
    // never closes a block. At the end of the tokens the answer is false.
    bool IsWord(const char* word) const {
        return !AtEnd() && t_[i_].kind == TokenKind::Name && Upper(t_[i_].raw) == word;
    }

    bool IsPunct(const char* p) const {
        return !AtEnd() && t_[i_].kind == TokenKind::Punct && t_[i_].raw == p;
    }

    void Comma(const char* what) {
        if (!IsPunct(","))
            Fail("expected ',' " + std::string(what) + ", found " + Describe());
        ++i_;
    }

    // Returns the converted text, with escapes done, not the raw spelling.
    std::string String(const char* what) {
        if (AtEnd() || t_[i_].kind != TokenKind::String)
            Fail("expected " + std::string(what) + " in double quotes, found " + Describe());
        return t_[i_++].text;
    }

    void Begin(const char* what) {
        if (IsWord("BEGIN") || IsPunct("{")) {
            ++i_;
            return;
        }
        Fail("expected BEGIN or { to open " + std::string(what) + ", found " + Describe());
    }

    // Takes the token only on a match, so it can serve as a loop condition. It is also false at
    // the end of the tokens, so a loop on it must test AtEnd itself to report a missing END.
    bool End() {
        if (IsWord("END") || IsPunct("}")) {
            ++i_;
            return true;
        }
        return false;
    }

    void SkipMemoryOptions() {
        while (!AtEnd() && t_[i_].kind == TokenKind::Name && IsMemoryOption(t_[i_].raw))
            ++i_;
    }

    // Expressions: numbers and built-in names joined by '|', '+' or '-',
    // with unary '-' and '~' and parentheses.
    std::int64_t Expression(const char* what) {
        // The three operators have equal rank and group from the left: 1 | 1 + 1 is (1 | 1) + 1,
        // which is 2.
        std::int64_t value = Term(what);
        while (IsPunct("|") || IsPunct("+") || IsPunct("-")) {
            const std::string op = Take().raw;
            // Work is done in 64 bits, but '|' cuts both sides to 32 and gives a result that is
            // not negative: -1 | 0 is 4294967295, which Style accepts and Id refuses. The range
            // checks are left to those callers.
            const std::int64_t right = Term(what);
            if (op == "|")
                value = static_cast<std::int64_t>(static_cast<std::uint32_t>(value) |
                                                  static_cast<std::uint32_t>(right));
            else if (op == "+")
                value += right;
            else
                value -= right;
        }
        return value;
    }

    // A sign applies to the next term alone, so -1 + 2 is 1. '~' works on 32 bits and gives a
    // value that is not negative: ~0 is 4294967295.
    std::int64_t Term(const char* what) {
        if (IsPunct("-")) {
            ++i_;
            return -Term(what);
        }
        if (IsPunct("~")) {
            ++i_;
            return static_cast<std::int64_t>(~static_cast<std::uint32_t>(Term(what)));
        }
        if (IsPunct("(")) {
            ++i_;
            const std::int64_t value = Expression(what);
            if (!IsPunct(")"))
                Fail("expected ')' in " + std::string(what) + ", found " + Describe());
            ++i_;
            return value;
        }
        if (AtEnd())
            Fail("expected " + std::string(what));
        const Token& t = t_[i_];
        if (t.kind == TokenKind::Number) {
            ++i_;
            return t.number;
        }
        // No name has a value at this point, so any name still among the tokens of an expression
        // is an error.
        if (t.kind == TokenKind::Name) {
            Fail("unknown name '" + t.raw + "' in " + what);
        }
        Fail("expected " + std::string(what) + ", found " + Describe());
    }

    // Negative ids wrap into the unsigned range, so -1 becomes 65535. Here is read before
    // Expression moves i_, so that a range error points at the start of the expression.
    std::uint16_t Id(const char* what) {
        const Token& at = Here();
        const std::int64_t value = Expression(what);
        if (value < -32768 || value > 65535)
            FailAt(at, std::string(what) + " " + std::to_string(value) + " is out of range");
        return static_cast<std::uint16_t>(value);
    }

    // Unlike Id, this keeps the sign, so 32768 and above are refused rather than wrapped to a
    // negative position.
    std::int16_t Coordinate(const char* what) {
        const Token& at = Here();
        const std::int64_t value = Expression(what);
        if (value < -32768 || value > 32767)
            FailAt(at, std::string(what) + " " + std::to_string(value) + " is out of range");
        return static_cast<std::int16_t>(value);
    }

    // Accepts signed and unsigned spellings of the same 32 bits: -1 and 0xFFFFFFFF give one style.
    std::uint32_t Style(const char* what) {
        const Token& at = Here();
        const std::int64_t value = Expression(what);
        if (value < -2147483648ll || value > 0xFFFFFFFFll)
            FailAt(at, std::string(what) + " is out of range");
        return static_cast<std::uint32_t>(value);
    }

    void Resource() {
        // Tested first because a string table has no name before its keyword. With a name in
        // front, STRINGTABLE falls into the unsupported types below.
        if (IsWord("STRINGTABLE")) {
            ++i_;
            StringTable();
            return;
        }
        const Token& name_token = Take();
        std::string name;
        // A numeric name is stored in decimal after '#', so 0x10 and 16 both become "#16". Other
        // names keep their case.
        if (name_token.kind == TokenKind::Number)
            name = "#" + std::to_string(name_token.number);
        else if (name_token.kind == TokenKind::Name || name_token.kind == TokenKind::String)
            name = name_token.kind == TokenKind::String ? name_token.text : name_token.raw;
        else
            FailAt(name_token, "expected a resource name, found '" + name_token.raw + "'");
        if (AtEnd() || t_[i_].kind != TokenKind::Name)
            Fail("expected a resource type after '" + name + "', found " + Describe());
        const Token& type_token = Take();
        const std::string type = Upper(type_token.raw);
        if (type == "MENU")
            MenuResource(name, name_token);
        else if (type == "DIALOG")
            DialogResource(name, name_token);
        else if (type == "ICON")
            IconResource(name, name_token);
        else if (IsOneOf(type, {"ACCELERATORS", "BITMAP", "CURSOR", "FONT", "RCDATA", "MENUEX",
                                "DIALOGEX", "VERSIONINFO", "STRINGTABLE"}))
            FailAt(type_token, "resource type " + type + " is not supported");
        else
            FailAt(type_token, "unknown resource type '" + type_token.raw + "'");
    }

    // Names are compared without regard to ASCII case, so Main and MAIN clash. Each kind has its
    // own list, so a menu and a dialog may share a name.
    template <typename List>
    void CheckNewName(const List& list, const std::string& name, const Token& at,
                      const char* kind) {
        for (const auto& r : list)
            if (Upper(r.name) == Upper(name))
                FailAt(at, std::string(kind) + " '" + name + "' is defined twice");
    }

    // Reads items up to END and adds the menu to script_ only when it is complete. BEGIN followed
    // directly by END is accepted and gives a menu without items.
    void MenuResource(const std::string& name, const Token& at) {
        CheckNewName(script_.menus, name, at, "menu");
        SkipMemoryOptions();
        Menu menu{name, {}};
        Begin("the menu");
        while (!End()) {
            // Must come before the item checks, so that a missing END is reported as such and not
            // as a wrong item.
            if (AtEnd())
                Fail("menu '" + name + "' has no END");
            if (IsWord("POPUP"))
                Fail("POPUP menus are not supported; items stand on the menu bar");
            if (!IsWord("MENUITEM"))
                Fail("expected MENUITEM or END in menu '" + name + "', found " + Describe());
            ++i_;
            if (IsWord("SEPARATOR"))
                Fail("MENUITEM SEPARATOR is not supported on a menu bar");
            MenuItem item;
            item.text = String("the item's text");
            Comma("after the item's text");
            item.id = Id("menu item id");
            // Id stops at the first token that cannot continue the expression, so a comma here can
            // only introduce options such as GRAYED.
            if (IsPunct(","))
                Fail("menu item options are not supported");
            menu.items.push_back(std::move(item));
        }
        script_.menus.push_back(std::move(menu));
    }

    void DialogResource(const std::string& name, const Token& at) {
        CheckNewName(script_.dialogs, name, at, "dialog");
        SkipMemoryOptions();
        Dialog dialog;
        dialog.name = name;
        dialog.x = Coordinate("dialog x");
        Comma("after the dialog's x");
        dialog.y = Coordinate("dialog y");
        Comma("after the dialog's y");
        dialog.cx = Coordinate("dialog width");
        Comma("after the dialog's width");
        dialog.cy = Coordinate("dialog height");
        // Without STYLE a dialog is a bordered pop-up with a system menu; a
        // CAPTION gives it a caption bar.
        dialog.style = 0x80000000u | 0x00800000u | 0x00080000u;
        bool has_caption = false;
        // STYLE and CAPTION may come in any order and may repeat; the last of each wins. At the
        // end of the tokens no branch matches and the last one fails, so the loop cannot run on.
        while (!IsWord("BEGIN") && !IsPunct("{")) {
            if (IsWord("STYLE")) {
                ++i_;
                // Replaces the default style as a whole instead of adding to it.
                dialog.style = Style("dialog style");
            } else if (IsWord("CAPTION")) {
                ++i_;
                dialog.caption = String("the caption");
                has_caption = true;
            } else if (IsWord("FONT") || IsWord("MENU") || IsWord("CLASS")) {
                Fail("dialog option " + Upper(t_[i_].raw) + " is not supported");
            } else {
                Fail("expected STYLE, CAPTION or BEGIN in dialog '" + name + "', found " +
                     Describe());
            }
        }
        // Done after the loop so that a STYLE written after CAPTION cannot wipe out the caption
        // bits. With the default style the result is 0x80C80000. An empty caption text counts too.
        if (has_caption)
            dialog.style |= 0x00C00000u;
        Begin("the dialog's controls");
        while (!End()) {
            if (AtEnd())
                Fail("dialog '" + name + "' has no END");
            dialog.controls.push_back(ControlStatement());
        }
        script_.dialogs.push_back(std::move(dialog));
    }

    // Reads one control in either of two forms. CONTROL gives text, id, class, style and then
    // placement; the short keywords imply the class and give text, id, placement and an optional
    // style. Both forms add the child and visible bits.
    Control ControlStatement() {
        constexpr std::uint32_t kChildVisible = 0x40000000u | 0x10000000u;
        constexpr std::uint32_t kTabStop = 0x00010000u;
        constexpr std::uint32_t kGroup = 0x00020000u;
        if (AtEnd() || t_[i_].kind != TokenKind::Name)
            Fail("expected a control statement, found " + Describe());
        const Token& keyword = Take();
        const std::string word = Upper(keyword.raw);
        Control control;
        if (word == "CONTROL") {
            control.text = String("the control's text");
            Comma("after the control's text");
            control.id = Id("control id");
            Comma("after the control's id");
            // A quoted class is kept as written, while a bare word is put in upper case, so Button
            // and BUTTON give the same class.
            if (!AtEnd() && t_[i_].kind == TokenKind::String)
                control.class_name = t_[i_++].text;
            else if (!AtEnd() && t_[i_].kind == TokenKind::Name)
                control.class_name = Upper(t_[i_++].raw);
            else
                Fail("expected the control's class, found " + Describe());
            Comma("after the control's class");
            // No tab stop or group bit is added here, unlike for the short keywords; the script
            // has to state them.
            control.style = kChildVisible | Style("control style");
            Comma("after the control's style");
            Placement(control);
            return control;
        }

        // Set in both branches that go on; the others throw. DEFPUSHBUTTON ends up with 0x50010001
        // and CTEXT with 0x50020001 once the child and visible bits are added.
        std::uint32_t defaults;
        if (word == "PUSHBUTTON" || word == "DEFPUSHBUTTON") {
            control.class_name = "BUTTON";
            defaults = kTabStop | (word == "DEFPUSHBUTTON" ? 0x01u : 0x00u);
        } else if (word == "LTEXT" || word == "CTEXT" || word == "RTEXT") {
            control.class_name = "STATIC";
            defaults = kGroup | (word == "LTEXT" ? 0x00u : word == "CTEXT" ? 0x01u : 0x02u);
        } else if (IsOneOf(word, {"CHECKBOX", "AUTOCHECKBOX", "RADIOBUTTON", "GROUPBOX", "EDITTEXT",
                                  "LISTBOX", "COMBOBOX", "SCROLLBAR", "ICON"})) {
            FailAt(keyword, "control " + word + " is not supported");
        } else {
            FailAt(keyword, "unknown control statement '" + keyword.raw + "'");
        }
        control.text = String("the control's text");
        Comma("after the control's text");
        control.id = Id("control id");
        Comma("after the control's id");
        Placement(control);
        control.style = kChildVisible | defaults;
        // The optional style is added with '|', so it can set bits but cannot clear a default such
        // as the tab stop.
        if (IsPunct(",")) {
            ++i_;
            control.style |= Style("control style");
        }
        return control;
    }

    // Reads four coordinates and stops before any following comma, because only the caller knows
    // whether a style may follow.
    void Placement(Control& control) {
        control.x = Coordinate("control x");
        Comma("after the control's x");
        control.y = Coordinate("control y");
        Comma("after the control's y");
        control.cx = Coordinate("control width");
        Comma("after the control's width");
        control.cy = Coordinate("control height");
    }

    // Tables have no names, and the entries of all of them go into the one list script_.strings.
    void StringTable() {
        SkipMemoryOptions();
        Begin("the string table");
        while (!End()) {
            if (AtEnd())
                Fail("STRINGTABLE has no END");
            // Kept for the duplicate error, since i_ is past the text by the time ids are
            // compared.
            const Token& at = t_[i_];
            StringEntry entry;
            entry.id = Id("string id");
            // The comma between id and text may be left out: 1 "a" and 1, "a" mean the same.
            if (IsPunct(","))
                ++i_;
            entry.text = String("the string");
            // Looks through earlier tables as well as this one. Ids are compared after wrapping,
            // so -1 and 65535 count as the same id.
            for (const StringEntry& e : script_.strings)
                if (e.id == entry.id)
                    FailAt(at, "string id " + std::to_string(entry.id) + " is defined twice");
            script_.strings.push_back(std::move(entry));
        }
    }

    void IconResource(const std::string& name, const Token& at) {
        CheckNewName(script_.icons, name, at, "icon");
        SkipMemoryOptions();
        if (AtEnd() || (t_[i_].kind != TokenKind::String && t_[i_].kind != TokenKind::Name))
            Fail("expected the icon's file name, found " + Describe());
        const Token& file_token = Take();
        // The converted text would be wrong for a path: in "res\new.ico" the \n would turn into a
        // line break. The raw spelling becomes res/new.ico.
        std::string file = file_token.raw; // as written; backslashes separate directories
        for (char& c : file)
            if (c == '\\')
                c = '/';
        // A NUL byte would end the name the system sees: another file's name.
        if (file.find('\0') != std::string::npos)
            FailAt(file_token, "icon file name holds a NUL byte");

        // The directory of the file in which the name was written comes first, then the include
        // directories in their given order. An absolute name replaces the directory it is joined
        // to.
        std::vector<fs::path> places{fs::path(*file_token.file).parent_path()};
        for (const std::string& dir : include_dirs_)
            places.emplace_back(dir);
        Icon icon;
        icon.name = name;
        for (const fs::path& place : places) {
            const fs::path candidate = place / file;
            // A name the system refuses (too long, say) is a file not found here.
            std::error_code refused;
            if (!fs::is_regular_file(candidate, refused))
                continue;
            std::ifstream in(candidate, std::ios::binary);
            // The first regular file found is final: if it turns out to be no icon, later
            // directories are not tried. A file that cannot be opened leaves data empty and fails
            // the size check below.
            icon.data.assign(std::istreambuf_iterator<char>(in), {});
            icon.file = candidate.string();
            break;
        }
        // The path is set only when a file was found, so an empty one marks failure.
        if (icon.file.empty())
            FailAt(file_token, "cannot find icon file '" + file + "'");
        // An icon file starts with a reserved 0, the type 1 and its image count.
        const auto& d = icon.data;
        // The size test must stay first, as it guards the reads of the six header bytes. Bytes 4
        // and 5 hold the image count, and a count of zero is refused.
        if (d.size() < 6 || d[0] != 0 || d[1] != 0 || d[2] != 1 || d[3] != 0 ||
            (d[4] == 0 && d[5] == 0))
            FailAt(file_token, "'" + file + "' is no icon file");
        script_.icons.push_back(std::move(icon));
    }

    const std::vector<Token>& t_;
    std::string path_;
    const std::vector<std::string>& include_dirs_;
    // Index of the next token to read; equal to the size of t_ once all are taken.
    std::size_t i_ = 0;
    Script script_;
};

} // namespace

// The temporary Parser lives until Run has returned, so its references to the arguments hold for
// the whole parse.
Script Parse(const std::vector<Token>& tokens, const std::string& script_path,
             const std::vector<std::string>& include_dirs) {
    return Parser(tokens, script_path, include_dirs).Run();
}

} // namespace win16rc
