#include "platform/statusbar.h"

#include <QLabel>

namespace platform {

StatusBar::StatusBar(const std::vector<int>& panelWidths, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    // The first panel takes the room the others leave, so that a long text (a path) shows whole;
    // it is never narrower than its width. The others keep their widths.
    for (const int width : panelWidths) {
        auto* panel = new QLabel(this);
        if (m_panels.empty())
            panel->setMinimumWidth(width);
        else
            panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        addWidget(panel, m_panels.empty() ? 1 : 0);
        m_panels.push_back(panel);
    }
}

QString StatusBar::panelText(int index) const { return m_panels.at(index)->text(); }
void StatusBar::setPanelText(int index, const QString& text)
{
    m_panels.at(index)->setText(text);
    m_panels.at(index)->setToolTip(text);
}

} // namespace platform
