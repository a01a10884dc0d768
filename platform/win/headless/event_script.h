// The headless back end's event language: one line of a script becomes the
// input events it stands for.
#ifndef WIN16_EVENT_SCRIPT_H
#define WIN16_EVENT_SCRIPT_H

#include <string>
#include <vector>

#include "screen/backend.h"

namespace win16 {

enum class ScriptLine { Events, Nothing, Bad };

// Reads one line: key names, `click COL ROW`, `dblclick COL ROW`,
// `drag COL ROW COL ROW`,
// `screen`; blank lines and `#` comments give Nothing.
ScriptLine ParseScriptLine(const std::string& line, std::vector<InputEvent>& events);

} // namespace win16

#endif
