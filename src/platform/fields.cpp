#include "platform/fields.h"

#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/floatedit.h"
#include "platform/handler.h"
#include "platform/linetext.h"

#include <QLineEdit>
#include <QTimer>
#include <QValidator>
#include <algorithm>
#include <limits>

namespace platform {

namespace {

const QString kRefusedPaste = QStringLiteral(
    "Der Text enthält einen Zeilenumbruch oder ein anderes Steuerzeichen und wurde nicht übernommen.\r"
    "Dieses Feld wird in einer Zeile gespeichert; bitte fügen Sie jede Zeile in ihr eigenes Feld ein.");

// What the user may type or paste into a field: at most a number of characters, and on a field
// kept on one line no control character. Qt's line edit asks before it takes a typed or pasted
// change and keeps a text the program sets, so a text beyond these can only come from the
// program; the user can still shorten it or take characters out.
class FieldInput : public QValidator {
public:
    explicit FieldInput(QLineEdit* edit)
        : QValidator(edit), m_edit(edit), m_length(edit->text().size()),
          m_controls(controlCharacterCount(edit->text()))
    {
        connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
            m_length = text.size();
            m_controls = controlCharacterCount(text);
        });
    }

    State validate(QString& input, int&) const override
    {
        if (m_oneLine && controlCharacterCount(input) > m_controls) {
            tellRefused(input);
            return Invalid;
        }
        return m_max <= 0 || input.size() <= m_max || input.size() <= m_length ? Acceptable : Invalid;
    }

    int limit() const { return m_max; }
    void setLimit(int maxLength) { m_max = maxLength; }
    void setOneLine(bool on) { m_oneLine = on; }

private:
    // A refused change is told once the event that made it is over. The program's own texts are
    // asked about too, and kept whatever the answer: only a text the field did not take is told.
    void tellRefused(const QString& input) const
    {
        if (m_telling)
            return;
        m_telling = true;
        QTimer::singleShot(0, this, [this, input] {
            m_telling = false;
            if (m_edit->text() != input)
                runHandler([] { MessageBox::show(kRefusedPaste); });
        });
    }

    QLineEdit* m_edit;
    int m_max = 0;
    bool m_oneLine = false;
    qsizetype m_length;
    qsizetype m_controls;
    mutable bool m_telling = false;
};

// The field's input rule, made when first asked for. A validator of the field's own (a date field
// takes digits and points only) is kept: null then.
FieldInput* fieldInput(QLineEdit* edit)
{
    if (auto* input = dynamic_cast<FieldInput*>(const_cast<QValidator*>(edit->validator())))
        return input;
    if (edit->validator())
        return nullptr;
    auto* input = new FieldInput(edit);
    edit->setValidator(input);
    return input;
}

} // namespace

void setTypingLimit(QLineEdit* edit, int maxLength)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
    if (FieldInput* input = fieldInput(edit))
        input->setLimit(maxLength);
}

void keepOnOneLine(QLineEdit* edit)
{
    if (FieldInput* input = fieldInput(edit))
        input->setOneLine(true);
}

void keepOnOneLine(QWidget* root, std::initializer_list<const QLineEdit*> except)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>())
        if (std::find(except.begin(), except.end(), edit) == except.end())
            keepOnOneLine(edit);
}

QLineEdit* newTextField(QWidget* parent, const char* name, int maxLength, const QColor& focusColor)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    setTypingLimit(edit, maxLength);
    keepOnOneLine(edit);
    setFocusColor(edit, focusColor);
    return edit;
}

int typingLimit(const QLineEdit* edit)
{
    const auto* limit = dynamic_cast<const FieldInput*>(edit->validator());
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
