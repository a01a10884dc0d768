#ifndef HOST_NAME_LOOKUP_H
#define HOST_NAME_LOOKUP_H

#include <string>
#include <string_view>

namespace host {

// Names compared as DOS compares them: a to z are the same as A to Z, every
// other byte only itself.
char fold_name_byte(char c);
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// The one rule for a name that matches several host spellings (a host whose
// names differ by case): the exact spelling when it is among them, else the
// first of them in byte order. The spellings of a directory are offered one
// at a time, in any order; chosen() is the one the rule picks.
class SpellingChoice {
  public:
    explicit SpellingChoice(std::string_view wanted) : wanted_(wanted) {}
    // Takes a directory entry; entries of other names are passed over.
    void offer(std::string_view entry);
    bool found() const { return matches_ > 0; }
    int matches() const { return matches_; }
    const std::string& chosen() const { return chosen_; }

  private:
    std::string wanted_;
    std::string chosen_;
    int matches_ = 0;
    bool exact_ = false;
};

// The same rule between two spellings of one name: whether candidate is to
// be taken over current (byte order; an exact spelling is handled by the
// caller, which tries it first).
inline bool spelling_comes_first(std::string_view candidate, std::string_view current) {
    return candidate < current;
}

} // namespace host

#endif
