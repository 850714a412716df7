#include "platform/fields.h"

#include "platform/events.h"
#include "platform/floatedit.h"

#include <QLineEdit>
#include <QValidator>
#include <limits>

namespace platform {

namespace {
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* edit, int maxLength) : QValidator(edit), m_max(maxLength), m_length(edit->text().size())
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { m_length = text.size(); });
    }

    // Qt's line edit asks before it takes a typed change and keeps a text the program sets, so a
    // text longer than the limit can only come from the program; typing may shorten it.
    State validate(QString& input, int&) const override
    {
        return input.size() <= m_max || input.size() <= m_length ? Acceptable : Invalid;
    }

    int limit() const { return m_max; }

private:
    int m_max;
    qsizetype m_length;
};
} // namespace

void setTypingLimit(QLineEdit* edit, int maxLength)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(maxLength > 0 ? new TypingLimit(edit, maxLength) : nullptr);
}

QLineEdit* newTextField(QWidget* parent, const char* name, int maxLength, const QColor& focusColor)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    setTypingLimit(edit, maxLength);
    setFocusColor(edit, focusColor);
    return edit;
}

int typingLimit(const QLineEdit* edit)
{
    const auto* limit = dynamic_cast<const TypingLimit*>(edit->validator());
    return limit ? limit->limit() : 0;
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

void setMinimumTextWidth(std::initializer_list<QWidget*> fields, int characters)
{
    for (QWidget* field : fields)
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * characters);
}

} // namespace platform
