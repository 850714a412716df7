#pragma once
// A plain view of a page document: shows the current page on a grey ground at a screen scale of
// screenDpm x zoomPercent / 100 dots per millimetre, with a blue frame around each selected
// shape, and repaints whenever the document changes. Rulers, handles and mouse editing are not
// part of it.
#include "platform/page/pagedocument.h"

#include <QPointer>
#include <QWidget>

namespace platform {

class PageView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double screenDpm READ screenDpm WRITE setScreenDpm NOTIFY zoomChanged)
    Q_PROPERTY(double zoomPercent READ zoomPercent WRITE setZoomPercent NOTIFY zoomChanged)

public:
    // Free space around the page, in pixels.
    static constexpr int kMargin = 10;

    explicit PageView(QWidget* parent = nullptr);

    PageDocument* document() const { return m_document; }
    // Shows a document (not taken over; null shows nothing).
    void setDocument(PageDocument* document);

    // The screen scale in dots per millimetre (96 dpi at the start); values <= 0 are ignored.
    double screenDpm() const { return m_screenDpm; }
    void setScreenDpm(double dotsPerMm);
    // The zoom percentage (100 at the start); values <= 0 are ignored.
    double zoomPercent() const { return m_zoomPercent; }
    void setZoomPercent(double percent);
    void zoomIn() { setZoomPercent(m_zoomPercent * 1.1); }
    void zoomOut() { setZoomPercent(m_zoomPercent / 1.1); }
    // Dots per millimetre at which the page is shown.
    double scale() const { return m_screenDpm * m_zoomPercent / 100.0; }
    // The page's rectangle in widget pixels.
    QRectF pageRect() const;

    QSize sizeHint() const override;

signals:
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void scaleChanged();

    QPointer<PageDocument> m_document;
    QMetaObject::Connection m_changedConnection;
    double m_screenDpm = 96.0 / 25.4;
    double m_zoomPercent = 100.0;
};

} // namespace platform
