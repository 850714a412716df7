/*
 * Implements the line-spacing prompt and the conversion of its value into twips. Tmelder builds an
 * orange borderless panel holding the spin box cb_z (0 to 150 in steps of 10, starting at 10) and
 * an OK button that accepts the window. askValue shows the prompt modally and reads cb_z after the
 * window closes. The global melder pointer starts empty.
 */
#include "letter/meld_1.h"

#include "platform/events.h"
#include "platform/handler.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

Tmelder* melder = nullptr;

namespace {
constexpr int kMaxPoints = 150;
constexpr int kMinLinePoints = 6;
} // namespace

// Example: 0 gives 0; 3 is raised to 6 points and gives 120 twips; 12 gives 240 twips; 200 is
// clamped to 150 points and gives 3000 twips.
int lineSpacingTwips(int promptValue)
{
    const int points = std::clamp(promptValue, 0, kMaxPoints);
    if (points == 0)
        return 0;
    return std::max(points, kMinLinePoints) * 20;
}

// Example: 12 gives 240 twips. Negative values give 0, and values above 150 give 3000 twips.
int spaceAfterTwips(int promptValue) { return std::clamp(promptValue, 0, kMaxPoints) * 20; }

Tmelder::Tmelder(QWidget* parent) : platform::Form(QStringLiteral("melder"), QStringLiteral("Zeilenabstand"), parent)
{
    setBorderless(true);
    setFixedSize(115, 77);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pn_melder = new QFrame(this);
    pn_melder->setObjectName(QStringLiteral("pn_melder"));
    pn_melder->setStyleSheet(QStringLiteral("#pn_melder { background: rgb(255, 128, 0); border: 2px solid rgb(231, 155, 99); }"));
    outer->addWidget(pn_melder);
    auto* layout = new QVBoxLayout(pn_melder);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setSpacing(2);
    lbl_zeilenabstand = new QLabel(QStringLiteral("Zeilenabstand:"), pn_melder);
    layout->addWidget(lbl_zeilenabstand);
    auto* row = new QHBoxLayout;
    cb_z = new QSpinBox(pn_melder);
    cb_z->setObjectName(QStringLiteral("cb_z"));
    cb_z->setToolTip(QStringLiteral("Schriftgröße"));
    cb_z->setAlignment(Qt::AlignRight);
    cb_z->setRange(0, kMaxPoints);
    cb_z->setSingleStep(10);
    cb_z->setValue(10);
    cb_z->setFixedWidth(52);
    btn_mOk = new QPushButton(QStringLiteral("OK"), pn_melder);
    btn_mOk->setObjectName(QStringLiteral("btn_mOk"));
    btn_mOk->setStyleSheet(QStringLiteral("background: yellow;"));
    btn_mOk->setDefault(true);
    btn_mOk->setFixedWidth(36);
    row->addWidget(cb_z, 1);
    row->addWidget(btn_mOk);
    layout->addLayout(row);
    platform::connectHandler(btn_mOk, &QPushButton::clicked, this, &Tmelder::btn_mOkClick);
}

void Tmelder::btn_mOkClick() { accept(); }

int Tmelder::askValue()
{
    showModal();
    // interpretText takes over a typed value that is not yet committed, so a number typed before
    // the window closes is returned however the window was closed.
    cb_z->interpretText();
    return cb_z->value();
}
