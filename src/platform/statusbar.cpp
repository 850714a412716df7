#include "platform/statusbar.h"

#include <QLabel>

namespace platform {

StatusBar::StatusBar(const std::vector<int>& panelWidths, QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    for (const int width : panelWidths) {
        auto* panel = new QLabel(this);
        panel->setFixedWidth(width);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        addWidget(panel);
        m_panels.push_back(panel);
    }
}

QString StatusBar::panelText(int index) const { return m_panels.at(index)->text(); }
void StatusBar::setPanelText(int index, const QString& text) { m_panels.at(index)->setText(text); }

} // namespace platform
