/*
 * Builds the borderless property window from a shape-data panel of fifteen caption and value rows
 * above a bottom panel with a close button, and fills the value labels from a shape through
 * designer::labelTexts. A show started by the program runs FormShow, which reads the last selected
 * shape of the designer form's page. A show from the window system does not refill. fillFromShape
 * overwrites only the labels whose text the shape's kind supplies; clearLabels is the only method
 * here that empties them.
 */
#include "designer/infoeig1.h"

#include "designer/dtpfrm.h"
#include "designer/formwords.h"
#include "platform/cp1252.h"
#include "platform/handler.h"
#include "platform/page/pagedocument.h"
#include "platform/page/shapes.h"
#include "shared/amounts.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tinfo_eigen* info_eigen = nullptr;


Tinfo_eigen::Tinfo_eigen(QWidget* parent)
    : platform::Form(QStringLiteral("info_eigen"), QStringLiteral("Info Eigenschaften"), parent)
{
    setBorderless(true);
    setClientSize(235, 270);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    pn_shapedaten = new QFrame(this);
    pn_shapedaten->setObjectName(QStringLiteral("pn_shapedaten"));
    pn_shapedaten->setFrameShape(QFrame::StyledPanel);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(31);
    // Stretch factor 1 gives the data panel all the height left over by the fixed 31-pixel bottom
    // panel.
    outer->addWidget(pn_shapedaten, 1);
    outer->addWidget(Panel1);

    auto* rows = new QFormLayout(pn_shapedaten);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setVerticalSpacing(2);
    // Each row creates its label inside the data panel and stores the pointer through the member
    // reference. Plain text format keeps a shape's text from being read as rich text.
    const auto row = [this, rows](QLabel*& member, const char* name, const QString& caption,
                                  const QString& initial) {
        member = new QLabel(initial, pn_shapedaten);
        member->setObjectName(QString::fromLatin1(name));
        member->setTextFormat(Qt::PlainText);
        rows->addRow(caption, member);
    };
    // Each label starts with its own name as text (lineoutwidth and linewidth without the prefix).
    // That text stays until a fill supplies a value for it.
    row(lbl_name, "lbl_name", QStringLiteral("Name des Datenfeld:"), QStringLiteral("lbl_name"));
    row(lbl_shapetext, "lbl_shapetext", QStringLiteral("Text:"), QStringLiteral("lbl_shapetext"));
    row(lbl_fontname, "lbl_fontname", QStringLiteral("Fontname:"), QStringLiteral("lbl_fontname"));
    row(lbl_fontcolor, "lbl_fontcolor", QStringLiteral("FontColor:"), QStringLiteral("lbl_fontcolor"));
    row(lbl_fontsize, "lbl_fontsize", QStringLiteral("FontSize:"), QStringLiteral("lbl_fontsize"));
    row(lbl_fontstyle, "lbl_fontstyle", QStringLiteral("FontStyle:"), QStringLiteral("lbl_fontstyle"));
    row(lbl_aligment, "lbl_aligment", QStringLiteral("Aligment:"), QStringLiteral("lbl_aligment"));
    row(lbl_lineoutcolor, "lbl_lineoutcolor", QStringLiteral("Linien Outfarbe:"), QStringLiteral("lbl_lineoutcolor"));
    row(lbl_lineoutwidth, "lbl_lineoutwidth", QStringLiteral("Linien Outbreite:"), QStringLiteral("lineoutwidth"));
    row(lbl_linecolor, "lbl_linecolor", QStringLiteral("Linienfarbe:"), QStringLiteral("lbl_linecolor"));
    row(lbl_linewidth, "lbl_linewidth", QStringLiteral("Linienbreite:"), QStringLiteral("linewidth"));
    row(lbl_fillcolor, "lbl_fillcolor", QStringLiteral("Füllfarbe:"), QStringLiteral("lbl_fillcolor"));
    row(lbl_usefill, "lbl_usefill", QStringLiteral("Userfill:"), QStringLiteral("lbl_usefill"));
    row(lbl_autosize, "lbl_autosize", QStringLiteral("autosize:"), QStringLiteral("lbl_autosize"));
    row(lbl_visible, "lbl_visible", QStringLiteral("Sichtbar:"), QStringLiteral("lbl_visible"));

    btn_textinks = new QPushButton(QStringLiteral("Schliessen"), Panel1);
    btn_textinks->setObjectName(QStringLiteral("btn_textinks"));
    auto* bottom = new QHBoxLayout(Panel1);
    bottom->setContentsMargins(4, 2, 4, 2);
    bottom->addStretch(1);
    bottom->addWidget(btn_textinks);
    platform::connectHandler(btn_textinks, &QPushButton::clicked, this, &Tinfo_eigen::btn_textinksClick);
}

void Tinfo_eigen::showEvent(QShowEvent* event)
{
    // The base class handles the event first. Spontaneous shows, such as restoring a minimised
    // window, skip the refill.
    platform::Form::showEvent(event);
    if (!event->spontaneous())
        platform::runHandler([this] { FormShow(); });
}

void Tinfo_eigen::FormShow()
{
    // Without the designer form the labels keep whatever they show.
    if (frmdtp)
        fillFromShape(frmdtp->dtp_1->lastSelectedShape());
}

void Tinfo_eigen::btn_textinksClick() { close(); }

void Tinfo_eigen::fillFromShape(const platform::PageShape* shape, designer::AlignmentForm alignment)
{
    // With no shape, every label keeps its previous text.
    if (!shape)
        return;
    const designer::LabelTexts t = designer::labelTexts(*shape, alignment);
    // Pairs each label with its optional text, so one loop covers all fifteen rows.
    const std::pair<QLabel*, const std::optional<QString>*> rows[] = {
        {lbl_name, &t.name},           {lbl_shapetext, &t.shapetext},       {lbl_fontname, &t.fontname},
        {lbl_fontcolor, &t.fontcolor}, {lbl_fontsize, &t.fontsize},         {lbl_fontstyle, &t.fontstyle},
        {lbl_aligment, &t.aligment},   {lbl_lineoutcolor, &t.lineoutcolor}, {lbl_lineoutwidth, &t.lineoutwidth},
        {lbl_linecolor, &t.linecolor}, {lbl_linewidth, &t.linewidth},       {lbl_fillcolor, &t.fillcolor},
        {lbl_usefill, &t.usefill},     {lbl_autosize, &t.autosize},         {lbl_visible, &t.visible},
    };
    for (const auto& [label, text] : rows) {
        // An empty optional means the shape's kind has no such property; that label keeps its old
        // text rather than being cleared.
        if (*text)
            label->setText(**text);
    }
}

void Tinfo_eigen::clearLabels()
{
    // Empties all fifteen labels, which fillFromShape never does by itself.
    for (QLabel* label : {lbl_name, lbl_shapetext, lbl_fontname, lbl_fontcolor, lbl_fontsize, lbl_fontstyle,
                          lbl_aligment, lbl_lineoutcolor, lbl_lineoutwidth, lbl_linecolor, lbl_linewidth,
                          lbl_fillcolor, lbl_usefill, lbl_autosize, lbl_visible})
        label->clear();
}
