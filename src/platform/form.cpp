#include "platform/form.h"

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
    m_controlsMade = true;
    makeLateControls();
}

void Form::setVisible(bool visible)
{
    if (visible)
        makeControls();
    QDialog::setVisible(visible);
}

void Form::setBorderless(bool borderless)
{
    setWindowFlag(Qt::FramelessWindowHint, borderless);
}

void Form::setClientSize(int width, int height) { resize(width, height); }

} // namespace platform
