#pragma once
// A secondary window of the program: created once at start, hidden until a command shows it
// modally, alive until the program ends. A window may make the controls that nothing uses before
// it is shown only when it is first shown (makeLateControls), so that start-up does not wait for
// them.
#include <QDialog>

namespace platform {

class Form : public QDialog {
    Q_OBJECT
public:
    // objectName is the window object's name ("kunden"), caption the window title.
    Form(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    // Shows the window modally and returns when it closes.
    int showModal();
    // A borderless window ("bsNone"), centred on the screen when shown.
    void setBorderless(bool borderless);
    // Sets the size of the client area in pixels.
    void setClientSize(int width, int height);

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }

    // Makes the late controls now, once; showing the window does it first.
    void makeControls();
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    // The window's controls made when it is first shown (none unless overridden).
    virtual void makeLateControls() {}
    bool controlsMade() const { return m_controlsMade; }

private:
    // A window larger than the screen it appears on is made to fit it (as far as its controls
    // allow), and one lying partly off that screen is moved onto it.
    void fitOnScreen();

    bool m_controlsMade = false;
};

} // namespace platform
