#include "platform/form.h"

namespace platform {

Form::Form(const QString& objectName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setModal(true);
}

int Form::showModal() { return exec(); }

void Form::setBorderless(bool borderless)
{
    setWindowFlag(Qt::FramelessWindowHint, borderless);
}

void Form::setClientSize(int width, int height) { resize(width, height); }

} // namespace platform
