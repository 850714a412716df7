#pragma once
// Pictures and layout files named by the user, by a stored form or by a fixed name in the program
// folder, read like every other file that may come from anywhere: only a regular file is opened
// (without waiting, so that a named pipe in its place cannot stop the program), only up to a size
// far above any logo, and a picture only up to a number of pixels that fits in memory. A refused
// file raises FileOpenError naming the file, with the German reason on its second line.
#include "platform/readlimits.h"

#include <QImage>
#include <QString>

namespace platform {

// The picture in the file at path, whatever its extension says (the contents decide the format).
// A missing file, a folder, a pipe, a device, a file too large and a picture of too many pixels
// raise FileOpenError with the path and the reason; contents that are no picture raise KontavoError
// "Das Bild "<path>" kann nicht gelesen werden: " with the reason.
QImage readPictureFile(const QString& path);

// A layout file (an INI file of the form designer) about to be read: a missing file reads as an
// empty layout, as every INI file does; one that is there but cannot be read as a regular file of
// a sane size raises FileOpenError naming it, instead of reading as empty.
void checkLayoutFile(const QString& path);

} // namespace platform
