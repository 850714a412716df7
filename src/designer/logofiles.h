#pragma once
// The logo designer's files: the rendered logo (the current page at 5 pixels per millimetre,
// halves rounded to even), written as a picture by its extension, and the standard logo
// "stlogo.bmp" in the program folder that the invoice page, the overview, the Excel export and
// the letter heads show.
#include <QImage>
#include <QString>

namespace platform {
class PageDocument;
}

namespace designer {

constexpr double kLogoDotsPerMm = 5.0;

// The current page of the document rendered at 5 pixels per millimetre.
QImage renderLogo(const platform::PageDocument& document);

// Renders the current page and writes it to fileName as a Windows bitmap (".bmp", ".dib") or a
// JPEG (".jpg", ".jp", ".jpeg"); any other extension raises "Cannot save format "<ext>"" and
// writes nothing. Shows the wait cursor while it works.
void writeLogoPicture(const platform::PageDocument& document, const QString& fileName);

// "stlogo.bmp" in the program folder.
QString standardLogoFile();

} // namespace designer
