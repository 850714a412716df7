#include "platform/styleicons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>

namespace platform {

namespace {

constexpr QSize kSmall(16, 16);

class StandardIconEngine : public QIconEngine {
public:
    explicit StandardIconEngine(QStyle::StandardPixmap icon) : m_icon(icon) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        if (isSmall(size, mode, state))
            return small();
        return full().pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        if (isSmall(rect.size(), mode, state) && painter->device()->devicePixelRatio() == 1)
            painter->drawPixmap(rect, small());
        else
            full().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return isSmall(size, mode, state) ? kSmall : full().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return full().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new StandardIconEngine(m_icon); }
    QString key() const override { return QStringLiteral("kontavo-standard-icon"); }

private:
    static bool isSmall(const QSize& size, QIcon::Mode mode, QIcon::State state)
    {
        return size == kSmall && mode == QIcon::Normal && state == QIcon::Off;
    }
    const QPixmap& small()
    {
        if (m_small.isNull())
            m_small = QApplication::style()->standardPixmap(m_icon);
        return m_small;
    }
    const QIcon& full()
    {
        if (m_full.isNull())
            m_full = QApplication::style()->standardIcon(m_icon);
        return m_full;
    }

    QStyle::StandardPixmap m_icon;
    QPixmap m_small;
    QIcon m_full;
};

} // namespace

QIcon standardIcon(QStyle::StandardPixmap icon) { return QIcon(new StandardIconEngine(icon)); }

} // namespace platform
