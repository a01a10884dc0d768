#ifndef DOS_STATEMENT_H
#define DOS_STATEMENT_H

namespace dos {

// The number of the program step being run, kept by the runtime as BASIC
// keeps the line of a failure. The program sets it at every numbered step;
// the file services note it with every buffer handed to them, and a write
// that fails after the system took it is reported at the step that handed
// that buffer over.
extern unsigned current_statement;

} // namespace dos

#endif
