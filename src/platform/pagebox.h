#pragma once
// A view of pages from a page source, each page scaled to fit the view (whole page visible), one
// below the other on a grey ground, scrolled vertically. Resizing the view scales the pages anew.
#include "platform/pagesource.h"

#include <QAbstractScrollArea>
#include <memory>

namespace platform {

class PageBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kGap = 10; // pixels around and between the pages

    explicit PageBox(QWidget* parent = nullptr);
    ~PageBox() override;

    // Shows these pages (taken over; null shows none).
    void setPages(std::unique_ptr<PageSource> pages);
    const PageSource* pages() const { return m_pages.get(); }
    // Screen dots per millimetre at which a page is shown now.
    double pageScale(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutChanged();
    std::unique_ptr<PageSource> m_pages;
};

} // namespace platform
