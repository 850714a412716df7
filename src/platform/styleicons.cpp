#include "platform/styleicons.h"

#include <QApplication>
#include <QGuiApplication>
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

IconThemeReader::IconThemeReader()
{
    // The style asks the theme only when it has one and follows the desktop's settings. Asking for
    // the theme's name here, on this thread, also sets the loader up before the other thread uses it.
    if (!QGuiApplication::desktopSettingsAware() || QIcon::themeName().isEmpty())
        return;
    // Any name reads the index; this one is among those the style asks for.
    m_thread = std::thread([] { (void)QIcon::fromTheme(QStringLiteral("document-open")); });
}

IconThemeReader::~IconThemeReader()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace platform
