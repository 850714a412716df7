/*
 * Holds a modal dialog that builds its deferred controls once, before it is first shown, and keeps
 * its window on the screen it appears on. Showing goes through setVisible, which makes the
 * controls and fits the window before Qt shows it. showEvent fits it again once the frame size is
 * known.
 */
#include "platform/form.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace platform {

Form::Form(const QString& objectName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
}

int Form::showModal() { return exec(); }

void Form::makeControls()
{
    if (m_controlsMade)
        return;
    // Set before makeLateControls runs, so a call back into makeControls from it returns at once.
    m_controlsMade = true;
    makeLateControls();
}

void Form::setVisible(bool visible)
{
    if (visible) {
        makeControls();
        if (!isVisible())
            fitOnScreen();
    }
    QDialog::setVisible(visible);
}

// Once shown the window's frame is known: it has to fit as well.
void Form::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitOnScreen();
}

void Form::fitOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame's thickness: outer size less client size.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize room = available.size() - frame;
    if (width() > room.width() || height() > room.height())
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    QRect outer = frameGeometry();
    if (available.contains(outer))
        return;
    // The upper bound is never below the left edge, so a window wider than the screen is put at
    // its left edge.
    outer.moveLeft(std::clamp(outer.left(), available.left(), std::max(available.left(), available.right() - outer.width() + 1)));
    outer.moveTop(std::clamp(outer.top(), available.top(), std::max(available.top(), available.bottom() - outer.height() + 1)));
    move(outer.topLeft());
}

void Form::setBorderless(bool borderless)
{
    setWindowFlag(Qt::FramelessWindowHint, borderless);
}

void Form::setClientSize(int width, int height) { resize(width, height); }

} // namespace platform
