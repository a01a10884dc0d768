#ifndef DOS_BREAKS_H
#define DOS_BREAKS_H

namespace dos {

// Break signals (SIGINT, SIGTERM, SIGHUP). Normally a break restores the
// terminal and ends the program. While breaks are held, a break is only
// noted; release_breaks() says whether one came, so that the program can end
// in its own orderly way.
void install_break_handling();
void hold_breaks();
bool release_breaks();

} // namespace dos

#endif
