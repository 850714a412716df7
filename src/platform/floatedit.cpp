#include "platform/floatedit.h"

#include "platform/events.h"
#include "shared/amounts.h"

#include <QColor>
#include <QFocusEvent>

namespace platform {

FloatEdit::FloatEdit(QWidget* parent) : QLineEdit(parent) { QLineEdit::setText(shared::kEmptyAmount); }

QString FloatEdit::displayText(const QString& text)
{
    QString withoutThousands = text;
    withoutThousands.remove(QLatin1Char('.'));
    return shared::formatFixedFromText(withoutThousands).value_or(shared::kEmptyAmount);
}

void FloatEdit::setText(const QString& text) { QLineEdit::setText(displayText(text)); }

double FloatEdit::value() const { return shared::parseNumber(text()); }

void FloatEdit::setFocusColor(const QColor& color) { platform::setFocusColor(this, color); }

void FloatEdit::reformat()
{
    const QString shown = displayText(text());
    if (shown != text())
        QLineEdit::setText(shown);
}

namespace {
// A popup (the context menu) or another window taking the focus is no leaving of the field.
bool leavesField(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}
} // namespace

// The focus is about to move to another control: this event reaches the edit before the focus-out
// event, and so before every exit handler hooked to the focus-out event.
bool FloatEdit::event(QEvent* event)
{
    if (event->type() == QEvent::FocusAboutToChange && leavesField(event))
        reformat();
    return QLineEdit::event(event);
}

// Focus moves that announce nothing beforehand.
void FloatEdit::focusOutEvent(QFocusEvent* event)
{
    if (leavesField(event))
        reformat();
    QLineEdit::focusOutEvent(event);
}

} // namespace platform
