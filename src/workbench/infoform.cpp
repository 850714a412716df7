/*
 * Builds a borderless window of fixed client size: a white frame fills it, and inside it a group
 * with a rounded border stacks a standard info icon, a thin horizontal rule, a large bold product
 * label and a flat OK button that closes the window. The icon is only set when the window is first
 * shown. The global `info` starts null, and nothing in this file assigns it.
 */
#include "workbench/infoform.h"

#include "platform/firstshow.h"
#include "platform/handler.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Null until some other code creates the window and stores it here.
Tinfo* info = nullptr;

Tinfo::Tinfo(QWidget* parent) : platform::Form(QStringLiteral("info"), QStringLiteral("Info"), parent)
{
    setBorderless(true);
    setClientSize(318, 190);

    auto* outer = new QVBoxLayout(this);
    // With zero margins the white frame covers the whole client area, so none of the window's own
    // background shows around it.
    outer->setContentsMargins(0, 0, 0, 0);
    pn_info = new QFrame(this);
    pn_info->setObjectName(QStringLiteral("pn_info"));
    pn_info->setAutoFillBackground(true);
    QPalette white = pn_info->palette();
    white.setColor(QPalette::Window, Qt::white);
    pn_info->setPalette(white);
    outer->addWidget(pn_info);

    auto* panel = new QVBoxLayout(pn_info);
    auto* group = new QFrame(pn_info);
    group->setObjectName(QStringLiteral("grp_info"));
    // The selector names the group's object name, so the border and corners apply to that frame
    // alone and not to the labels and button inside it.
    group->setStyleSheet(QStringLiteral(
        "#grp_info { border: 2px solid rgb(69, 171, 226); border-radius: 10px; background: white; }"));
    panel->addWidget(group);

    auto* content = new QVBoxLayout(group);
    auto* picture = new QLabel(group);
    // The picture is read when the window first appears.
    platform::whenFirstShown(this, [this, picture] {
        // The icon comes from the window's current style at 48 by 48 pixels.
        picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(48, 48));
    });
    picture->setAlignment(Qt::AlignCenter);
    auto* bar = new QFrame(group);
    bar->setFrameShape(QFrame::HLine);
    bar->setFixedHeight(2);
    auto* product = new QLabel(QStringLiteral("Kontavo ") + QStringLiteral("Vers. 3.0.1"), group);
    product->setObjectName(QStringLiteral("lbl_produkt"));
    product->setAlignment(Qt::AlignCenter);
    QFont big = product->font();
    // Four points above the label's own font size, e.g. 9 becomes 13.
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    product->setFont(big);
    btn_ok = new QPushButton(QStringLiteral("OK"), group);
    btn_ok->setObjectName(QStringLiteral("btn_ok"));
    btn_ok->setFlat(true);
    content->addWidget(picture);
    content->addWidget(bar);
    content->addWidget(product);
    content->addWidget(btn_ok, 0, Qt::AlignHCenter);
    // The only handler here: clicking OK just closes the window.
    platform::connectHandler(btn_ok, &QPushButton::clicked, this, &Tinfo::btn_okClick);
}

void Tinfo::btn_okClick() { close(); }
