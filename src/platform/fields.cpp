#include "platform/fields.h"

#include "platform/events.h"
#include "platform/floatedit.h"

#include <QLineEdit>
#include <limits>

namespace platform {

QLineEdit* newTextField(QWidget* parent, const char* name, int maxLength, const QColor& focusColor)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength > 0 ? maxLength : std::numeric_limits<int>::max());
    setFocusColor(edit, focusColor);
    return edit;
}

FloatEdit* newAmountField(QWidget* parent, const char* name, const QColor& focusColor)
{
    auto* edit = new FloatEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setText(QStringLiteral("0,00"));
    if (focusColor.isValid())
        edit->setFocusColor(focusColor);
    return edit;
}

} // namespace platform
