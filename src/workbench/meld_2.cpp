/*
 * Builds the borderless two-line message window: two centred labels over an "OK" button, on the
 * message-panel colour, with "OK" closing the window.
 */
#include "workbench/meld_2.h"
#include "shared/colors.h"

#include "platform/handler.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Starts null; this file never sets it.
Tmeld2* meld2 = nullptr;

Tmeld2::Tmeld2(QWidget* parent) : platform::Form(QStringLiteral("meld2"), QStringLiteral("meld2"), parent)
{
    setBorderless(true);
    setClientSize(246, 94);
    // Without background filling, Qt would not paint the palette's window colour set below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, shared::kColorMessagePanel);
    setPalette(palette);

    auto* layout = new QVBoxLayout(this);
    lbl_meld_zeile1 = new QLabel(this);
    lbl_meld_zeile1->setObjectName(QStringLiteral("lbl_meld_zeile1"));
    lbl_meld_zeile1->setAlignment(Qt::AlignCenter);
    lbl_meld_zeile2 = new QLabel(this);
    lbl_meld_zeile2->setObjectName(QStringLiteral("lbl_meld_zeile2"));
    lbl_meld_zeile2->setAlignment(Qt::AlignCenter);
    btn_ok = new QPushButton(QStringLiteral("OK"), this);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    layout->addWidget(lbl_meld_zeile1);
    layout->addWidget(lbl_meld_zeile2);
    // The button keeps its own width, centred, instead of stretching across the window.
    layout->addWidget(btn_ok, 0, Qt::AlignHCenter);
    platform::connectHandler(btn_ok, &QPushButton::clicked, this, &Tmeld2::btn_okClick);
}

void Tmeld2::btn_okClick() { close(); }
