#pragma once
// A status bar of text panels: the first one takes the free width, the others keep theirs.
#include <QStatusBar>
#include <vector>

class QLabel;

namespace platform {

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    // One panel per width in pixels, left to right.
    explicit StatusBar(const std::vector<int>& panelWidths, QWidget* parent = nullptr);
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    int panelCount() const { return int(m_panels.size()); }

private:
    std::vector<QLabel*> m_panels;
};

} // namespace platform
