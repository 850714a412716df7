#pragma once
// The page set-up of a rich-text document's section, in twips.
namespace platform {

struct PageSetup {
    int pageWidth = 11906;   // A4
    int pageHeight = 16838;
    int marginLeft = 1418;   // 2.5 cm
    int marginRight = 1418;
    int marginTop = 1418;
    int marginBottom = 1134;
    int headerY = 720;       // distance of the header from the top edge of the page
    int footerY = 720;       // distance of the footer from the bottom edge of the page

    int textWidth() const { return pageWidth - marginLeft - marginRight; }
    bool operator==(const PageSetup& o) const
    {
        return pageWidth == o.pageWidth && pageHeight == o.pageHeight && marginLeft == o.marginLeft
            && marginRight == o.marginRight && marginTop == o.marginTop && marginBottom == o.marginBottom
            && headerY == o.headerY && footerY == o.footerY;
    }
    bool operator!=(const PageSetup& o) const { return !(*this == o); }
};

} // namespace platform
