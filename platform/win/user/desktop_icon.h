// Icons as a minimized window shows them: handles of the program's icon
// resources, and the picture of an icon in the 16 colours of a desktop of
// cells.
#ifndef WIN16_DESKTOP_ICON_H
#define WIN16_DESKTOP_ICON_H

#include <optional>

#include <windows.h>

#include "user/resource_table.h"

namespace win16 {

// An icon's picture as the desktop shows it: 8 x 8 pixels, each an EGA
// colour (0-15) or kTransparent where the desktop shows through.
constexpr int kPictureSide = 8;
constexpr unsigned char kTransparent = 0xFF;
struct IconPicture {
    unsigned char pixels[kPictureSide][kPictureSide]; // [row][col]
};

// The handle LoadIcon gives for an icon resource, and back.
HICON IconHandleOf(const IconResource* icon);
const IconResource* IconResourceOf(HICON icon);

// The picture of a window class's icon: its own icon resource, or for the
// system's application icon the program's first icon resource, as the
// program's group shows it.  Nothing when no picture can be read.
std::optional<IconPicture> PictureOfIcon(HICON icon);

// The picture of an icon file's 32 x 32 image of 16 or 2 colours, each
// 4 x 4 block of its pixels sampled into one.
std::optional<IconPicture> PictureOfIconFile(const unsigned char* data, std::size_t size);

} // namespace win16

#endif
