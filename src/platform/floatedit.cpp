#include "platform/floatedit.h"

#include "platform/errors.h"
#include "platform/events.h"
#include "platform/handler.h"
#include "shared/numbers.h"

#include <QColor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace platform {

FloatEdit::FloatEdit(QWidget* parent) : QLineEdit(parent)
{
    QLineEdit::setText(QStringLiteral("0,00"));
    // Leaving that no focus event of this field tells (the focus moved on while another window was
    // active); the first exit handler, so that the others see the amount formatted.
    onExit(this, [this] { leave(); });
}

QString FloatEdit::displayText(const QString& text) { return shared::floatEditText(text); }

void FloatEdit::setText(const QString& text) { QLineEdit::setText(displayText(text)); }

std::optional<double> FloatEdit::amount() const
{
    // What the user typed counts only as a typed amount; what the program wrote in its own forms.
    const auto number = isModified() ? shared::readTypedAmount(text()) : shared::readWrittenNumber(text());
    if (number)
        return number->toDouble();
    return std::nullopt;
}

double FloatEdit::value() const
{
    if (const auto v = amount())
        return *v;
    throw ConversionError(text());
}

void FloatEdit::setFocusColor(const QColor& color) { platform::setFocusColor(this, color); }

void FloatEdit::leave()
{
    if (m_left)
        return;
    m_left = true;
    const QString typed = text();
    if (isModified() && !shared::readTypedAmount(typed)) {
        // Shown once the focus has moved on: a message box in the middle of a focus change would
        // take the focus itself.
        QTimer::singleShot(0, this, [typed] { runHandler([&] { throw ConversionError(typed); }); });
        return;
    }
    const QString shown = displayText(typed);
    if (shown != typed)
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
        leave();
    else if (event->type() == QEvent::FocusIn) {
        m_left = false;
        // A click into an empty amount ("0,00") marks it, so that typing replaces it (Tab marks
        // the text anyway); the click itself would put the cursor into the zeros.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && text() == QLatin1String("0,00"))
            QTimer::singleShot(0, this, [this] {
                if (hasFocus() && text() == QLatin1String("0,00"))
                    selectAll();
            });
    }
    return QLineEdit::event(event);
}

// Focus moves that announce nothing beforehand.
void FloatEdit::focusOutEvent(QFocusEvent* event)
{
    if (leavesField(event))
        leave();
    QLineEdit::focusOutEvent(event);
}

void FloatEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_enterLeaves && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focusNextChild();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace platform
