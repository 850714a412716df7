#include "designer/logofiles.h"

#include "platform/application.h"
#include "platform/page/imagewriter.h"
#include "platform/page/pagedocument.h"

#include <QApplication>

namespace designer {

namespace {

// The hourglass while the logo is rendered and written; the normal cursor again afterwards,
// also when writing fails.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

QImage renderLogo(const platform::PageDocument& document)
{
    const platform::Page& page = *document.currentPage();
    return platform::renderPageToSize(page, platform::renderedPixelSize(page.width(), page.height(), kLogoDotsPerMm));
}

void writeLogoPicture(const platform::PageDocument& document, const QString& fileName)
{
    platform::requireImageFileFormat(fileName); // a refused extension renders nothing
    WaitCursor wait;
    platform::writeImageFile(fileName, renderLogo(document));
}

QString standardLogoFile() { return platform::programFile(QStringLiteral("stlogo.bmp")); }

} // namespace designer
