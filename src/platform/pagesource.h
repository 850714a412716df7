#pragma once
// Pages that can be shown, printed and written to PDF alike: a numbered list of pages, each with
// its paper size in millimetres and a painter for it. The preview canvas, the page document and the
// grid's printed pages offer their pages this way, so that the screen, the printer and the PDF file
// get the very same drawing.
#include "platform/page/shapes.h"

#include <QSizeF>

class QPainter;

namespace platform {

class PageDocument;

class PageSource {
public:
    virtual ~PageSource() = default;
    virtual int pageCount() const = 0;
    // Width and height of the paper of a page in millimetres; wider than high for landscape.
    virtual QSizeF pageSize(int index) const = 0;
    // Paints a page (no background) with its top-left corner at context.origin.
    virtual void paintPage(int index, QPainter& painter, const PaintContext& context) const = 0;
};

// The current page of a page document, as one page.
class DocumentPageSource : public PageSource {
public:
    explicit DocumentPageSource(const PageDocument& document) : m_document(document) {}
    int pageCount() const override { return 1; }
    QSizeF pageSize(int index) const override;
    void paintPage(int index, QPainter& painter, const PaintContext& context) const override;

private:
    const PageDocument& m_document;
};

} // namespace platform
