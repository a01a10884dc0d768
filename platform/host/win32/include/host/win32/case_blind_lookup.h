#ifndef HOST_WIN32_CASE_BLIND_LOOKUP_H
#define HOST_WIN32_CASE_BLIND_LOOKUP_H

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace host {

// Folds a name in the program's bytes to the form names are compared in.
using FoldName = std::string (*)(std::string_view);

// The names of one directory, found without regard to case. One rule where
// a name matches several host spellings (a case-sensitive directory): the
// exact spelling when present, else the first in byte order of the
// program's bytes. A host name that has no spelling in the program's code
// page is never found.
class CaseBlindNames {
  public:
    explicit CaseBlindNames(FoldName fold) : fold_(fold) {}

    // The host spelling for the name as the program spells it, looked up in
    // the directory (a full path): first the spelling itself, then, on the
    // first miss, one listing of the directory that serves from then on.
    // A name no entry is spelled as may be the short 8.3 name the volume
    // gave an entry with a long name: it finds that entry.
    std::optional<std::wstring> find(const std::wstring& dir, std::string_view spelled);

    // Every host spelling of the name, in byte order, from a listing of the
    // directory made now (what another program changed meanwhile included).
    std::vector<std::wstring> all_spellings(const std::wstring& dir, std::string_view spelled);

    // What this run changed in the directory itself, so that the listing
    // stays true without being made again.
    void added(const std::wstring& host_name);
    void removed(const std::wstring& host_name);

  private:
    void list(const std::wstring& dir);

    FoldName fold_;
    bool listed_ = false;
    struct Spelling {
        std::string bytes;
        std::wstring wide;
    };
    // Folded name -> its spellings, in byte order.
    std::unordered_map<std::string, std::vector<Spelling>> names_;
};

} // namespace host

#endif
