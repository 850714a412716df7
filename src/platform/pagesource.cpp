/*
 * Presents a page document's current page as a one-page source, sized from the document and drawn
 * by the page painter.
 */
#include "platform/pagesource.h"

#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"

namespace platform {

QSizeF DocumentPageSource::pageSize(int) const { return QSizeF(m_document.pageWidth(), m_document.pageHeight()); }

void DocumentPageSource::paintPage(int, QPainter& painter, const PaintContext& context) const
{
    // The index is ignored: whichever page is current at painting time gets painted.
    platform::paintPage(painter, *m_document.currentPage(), context);
}

} // namespace platform
