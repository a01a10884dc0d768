/*
 * Maps a failed step's number to the kind of file it was working on, and answers whether a given
 * step failed during the run. The lists of numbers must follow the steps marked in the code that
 * runs them: a step missing here is told without a file name.
 */
#include "stripper/outcome.h"

#include <algorithm>
#include <initializer_list>

namespace zeb {

namespace {

bool one_of(unsigned statement, std::initializer_list<unsigned> statements) {
    return std::find(statements.begin(), statements.end(), statement) != statements.end();
}

} // namespace

FileRole file_role_at(unsigned statement) {
    // Opening, reading and deleting the list file; taking the message number
    // from one of its routing lines.
    if (one_of(statement, {10340, 10380, 10390, 11260}) ||
        (statement >= 10500 && statement <= 10860))
        return FileRole::ListFile;
    if (one_of(statement,
               {10920, 10956, 10980, 11020, 11080, 11100, 11150, 11160, 11190, 11210, 11270}))
        return FileRole::WorkFile;
    // Copying goes both ways, so the sides of one loop differ: 10950 reads the message while 11020
    // writes the work file.
    if (one_of(statement, {10930, 10940, 10950, 10960, 10970, 11040, 11050, 11090, 11110, 11120,
                           11170, 11200}))
        return FileRole::MessageFile;
    if (statement == 11250)
        return FileRole::OpenFiles;
    return FileRole::None;
}

bool RunOutcome::failed_at(unsigned statement) const {
    return std::any_of(failures.begin(), failures.end(),
                       [statement](const FailureRecord& f) { return f.statement == statement; });
}

} // namespace zeb
