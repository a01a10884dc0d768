/*
 * Compares names with only ASCII letters folded, and picks one spelling among the entries offered
 * one by one.
 */
#include "host/name_lookup.h"

namespace host {

char fold_name_byte(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold_name_byte(a[i]) != fold_name_byte(b[i]))
            return false;
    return true;
}

void SpellingChoice::offer(std::string_view entry) {
    if (!same_name_ignoring_case(entry, wanted_))
        return;
    // Counted before the choice, so that 1 below means chosen_ holds nothing yet; matches after an
    // exact one still count.
    ++matches_;
    if (exact_)
        return;
    if (entry == wanted_) {
        exact_ = true;
        chosen_.assign(entry);
    } else if (matches_ == 1 || spelling_comes_first(entry, chosen_)) {
        chosen_.assign(entry);
    }
}

} // namespace host
