/*
 * Builds and runs the logo editor form: a page document, 210 mm wide and 40 mm high at first,
 * edited through a scrolling page view, with five rows of tool controls and two hidden option
 * panels above it. The constructor makes only the document and the colour dialog; makeLateControls
 * must run afterwards to build the controls, connect their handlers and bring them in line with
 * the current selection. The handlers forward to the document (undo, clipboard, order, page size,
 * render resolution) or to the view (zoom, handing over a new shape to place). The drawing and
 * text toggle buttons form one group, in which clicking a button unchecks all the others.
 */
#include "designer/blddtp.h"

#include "designer/designertables.h"
#include "designer/dtpfrm.h"
#include "designer/konst.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/handler.h"
#include "platform/help.h"
#include "platform/page/pageclipboard.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/polygontext.h"
#include "platform/page/shapes.h"
#include "platform/toolselector.h"
#include "shared/helptopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// Starts null; nothing in this file assigns it.
Tlogo* logo = nullptr;

namespace {

// Appended to some captions so a gap stays before the box that follows, since the rows space their
// widgets by only one pixel.
const QString kNbsp = QString(QChar(0x00A0));

// A flat (auto-raise) tool button that stays down when clicked; the tool bars use it for toggles
// and tools alike.
QToolButton* checkButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

// Every box starts with no current item (index -1), so nothing shows as chosen until the user
// picks or the caller sets an index; text typed into an editable box is never added to the list.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, bool editable = true)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    if (editable)
        platform::makeEditable(box);
    box->setInsertPolicy(QComboBox::NoInsert); // typing never adds an item
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

QSpinBox* spin(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QLabel* label(const QString& caption, QWidget* parent) { return new QLabel(caption, parent); }

} // namespace

// Only the document and the colour dialog are made here; the controls and their handlers exist
// only after makeLateControls.
Tlogo::Tlogo(QWidget* parent)
    : platform::Form(QStringLiteral("logo"), QStringLiteral("FirmenLogo - Einstellung oder Erstellen"), parent)
{
    registerOwnShapeKinds();
    dtp_bild = new platform::PageDocument(this);
    dtp_bild->setObjectName(QStringLiteral("dtp_bild"));
    // Width 210 mm and height 40 mm, the same size as the first entry of the page size box.
    dtp_bild->setPageSize(210, 40);
    // 150 dots per inch expressed per millimetre, about 5.91, matching the "150" entry of the
    // quality box.
    dtp_bild->setRenderDpm(150 / 25.4);
    // Made without a parent, so the destructor deletes it.
    ColorDialog2 = new platform::ColorDialog;
}

void Tlogo::makeLateControls()
{
    // Controls are built before the handlers are connected, since the connections need the control
    // pointers.
    buildControls();
    connectHandlers();
    setClientSize(561, 412);
    // Called once by hand because no selection signal reaches the form before its handlers are
    // connected.
    dtp_bildSelectionChanged(); // the page may have had shapes chosen meanwhile
}

Tlogo::~Tlogo() { delete ColorDialog2; }

void Tlogo::buildControls()
{
    // ---- first tool bar: files, edit menu, help, font ----------------------------------------
    btn_save = new platform::ToolSelector(QStringLiteral("Speichern"),
                                          {QStringLiteral("Speichern als Entwurf"), QStringLiteral("Speichern als Logo"),
                                           QStringLiteral("Als Standardlogo speichern")},
                                          false, this);
    btn_save->setObjectName(QStringLiteral("btn_save"));
    btn_load = new platform::ToolSelector(QStringLiteral("Laden"), {QStringLiteral("Entwurf Datei laden")}, false, this);
    btn_load->setObjectName(QStringLiteral("btn_load"));
    btn_edit = new platform::ToolSelector(
        QStringLiteral("Bearbeiten"),
        {QStringLiteral("Rückgängig"), QStringLiteral("Wiederrufen"), QStringLiteral("Ausshneiden"),
         QStringLiteral("Kopieren"), QStringLiteral("Einfügen"), QStringLiteral("Löschen"), QStringLiteral("Gruppieren"),
         QStringLiteral("Gruppe aufheben"), QStringLiteral("In den Vordergrund"), QStringLiteral("In den Hintergrund"),
         QStringLiteral("Ein Schritt vor"), QStringLiteral("Ein Schritt zurück"), QStringLiteral("Alle Markieren"),
         QStringLiteral("Alle Löschen"), QString()},
        false, this);
    // The item order is the index order that btn_editSelect switches on; the trailing empty item
    // falls to its default case.
    btn_edit->setObjectName(QStringLiteral("btn_edit"));
    btn_help_l = new QToolButton(this);
    btn_help_l->setObjectName(QStringLiteral("btn_help_l"));
    btn_help_l->setText(QStringLiteral("?"));
    btn_help_l->setToolTip(QStringLiteral("Hilfe"));

    Fontbox = new platform::FontSelector(this);
    // The box starts on the family Qt actually resolved for its own font, which may differ from
    // the family requested.
    Fontbox->setCurrentFont(QFontInfo(Fontbox->font()).family());
    Fontbox->setObjectName(QStringLiteral("Fontbox"));
    Fontbox->setMaximumWidth(150);
    // Sizes in points; the box is editable, so other sizes can be typed.
    cb_fontsize = combo(this, "cb_fontsize",
                        {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "36", "48", "72",
                         "88", "96", "100", "110", "120", "130", "140", "150"});
    cb_fontsize->setMaximumWidth(50);
    textColor2 = new designer::ColourSelector(QStringLiteral("Andere Farben"), 0, this);
    textColor2->setObjectName(QStringLiteral("textColor2"));
    textColor2->setToolTip(QStringLiteral("Textfarbe ändern"));
    btn_fett = checkButton(this, "btn_fett", QStringLiteral("F"), QStringLiteral("Fett"));
    btn_kursiv = checkButton(this, "btn_kursiv", QStringLiteral("K"), QStringLiteral("Kursiv"));
    btn_underline = checkButton(this, "btn_underline", QStringLiteral("U"), QStringLiteral("Unterstrichen"));
    btn_textlinks = checkButton(this, "btn_textlinks", QStringLiteral("⇤"), QStringLiteral("vergrößern"));
    btn_textmitte = checkButton(this, "btn_textmitte", QStringLiteral("↔"), QStringLiteral("vergrößern"));
    btn_textrechts = checkButton(this, "btn_textrechts", QStringLiteral("⇥"), QStringLiteral("vergrößern"));
    QFont bold = btn_fett->font();
    bold.setBold(true);
    btn_fett->setFont(bold);
    QFont italic = btn_kursiv->font();
    italic.setItalic(true);
    btn_kursiv->setFont(italic);
    QFont underline = btn_underline->font();
    underline.setUnderline(true);
    btn_underline->setFont(underline);

    // ---- second tool bar: drawing tools, zoom ---------------------------------------------------
    bt_text = checkButton(this, "bt_text", QStringLiteral("T"), QStringLiteral("Text eingeben"));
    bt_bild = checkButton(this, "bt_bild", QStringLiteral("Bild"), QStringLiteral("Bild auswählen"));
    bt_line = checkButton(this, "bt_line", QStringLiteral("╲"), QStringLiteral("Linie"));
    bt_rect = checkButton(this, "bt_rect", QStringLiteral("▭"), QStringLiteral("Rechteck"));
    bt_r_rect = checkButton(this, "bt_r_rect", QStringLiteral("▢"), QStringLiteral("Rechteck"));
    bt_kreis = checkButton(this, "bt_kreis", QStringLiteral("◯"), QStringLiteral("Kreis"));
    bt_drei = checkButton(this, "bt_drei", QStringLiteral("△"), QStringLiteral("Linie"));
    bt_pentagon = checkButton(this, "bt_pentagon", QStringLiteral("⬠"), QStringLiteral("Linie"));
    bt_line2 = checkButton(this, "bt_line2", QStringLiteral("╲"), QStringLiteral("Linie"));
    // These three tools stay in the layout and in the toggle group but can be neither seen nor
    // clicked.
    for (QToolButton* hidden : {bt_drei, bt_pentagon, bt_line2}) {
        hidden->setVisible(false);
        hidden->setEnabled(false);
    }
    bt_sptext = new platform::ToolSelector(
        QStringLiteral("Spezial"), {QStringLiteral("Kurven Text"), QStringLiteral("Projekt Text"), QStringLiteral("Wellen Text")},
        true, this);
    bt_sptext->setObjectName(QStringLiteral("bt_sptext"));
    bt_sptext->setToolTip(QStringLiteral("Spezial Text"));
    bt_zom_pl = checkButton(this, "bt_zom_pl", QStringLiteral("+"), QStringLiteral("vergrößern"));
    bt_zom_min = checkButton(this, "bt_zom_min", QStringLiteral("−"), QStringLiteral("Verkleinern"));
    // Resolutions in dots per inch, shared by the view zoom box and the render quality box;
    // dotsPerMm turns an entry into dots per millimetre.
    const QStringList resolutions = {"50", "100", "150", "300", "600"};
    cb_zoom = combo(this, "cb_zoom", resolutions);
    cb_zoom_render = combo(this, "cb_zoom_render", resolutions);
    // The entries read height x width, and their order must match the sizes table in
    // cb_bildgroesseChange, which picks the size by index.
    cb_bildgroesse = combo(this, "cb_bildgroesse",
                           {QStringLiteral("40 x 210 mm"), QStringLiteral("40 x 105 mm"), QStringLiteral("40 x  40  mm"),
                            QStringLiteral("30 x 210 mm"), QStringLiteral("30 x 105 mm"), QStringLiteral("30 x  30  mm"),
                            QStringLiteral("25 x 210 mm"), QStringLiteral("20 x 210 mm")});

    // ---- third tool bar: fill, outline, widths, rotation ---------------------------------------
    trb_alpha = new QSlider(Qt::Horizontal, this);
    trb_alpha->setObjectName(QStringLiteral("trb_alpha"));
    // Alpha from fully transparent (0) to opaque (255), starting opaque.
    trb_alpha->setRange(0, 255);
    trb_alpha->setValue(255);
    trb_alpha->setMaximumWidth(90);
    fullfarbe = new designer::ColourSelector(QStringLiteral("More Colors..."), designer::selectorColour(28), this); // lime
    fullfarbe->setObjectName(QStringLiteral("fullfarbe"));
    fullfarbe->setToolTip(QStringLiteral("Füllfarbe ändern"));
    linecolor = new designer::ColourSelector(QStringLiteral("More Colors..."), 0, this);
    linecolor->setObjectName(QStringLiteral("linecolor"));
    linecolor->setToolTip(QStringLiteral("Linienfarbe ändern"));
    cb_penstyle = combo(this, "cb_penstyle",
                        {QStringLiteral("────"), QStringLiteral("─ ─ ─"), QStringLiteral("· · · ·"), QStringLiteral("─ · ─ ·"),
                         QStringLiteral("─ · · ─"), QStringLiteral("══"), QStringLiteral("─ ─  ─"), QStringLiteral("·  ·  ·"),
                         QStringLiteral("More Styles")},
                        false);
    // The non-editable boxes below start on a real item instead of the empty choice that combo
    // leaves.
    cb_penstyle->setCurrentIndex(0);
    cb_penbreite = combo(this, "cb_penbreite",
                         {QStringLiteral("1/4 pt"), QStringLiteral("1/2 pt"), QStringLiteral("3/4 pt"), QStringLiteral("1 pt"),
                          QStringLiteral("1 1/2 pt"), QStringLiteral("2 1/4 pt"), QStringLiteral("3 pt"),
                          QStringLiteral("4 1/2 pt"), QStringLiteral("6 pt"), QStringLiteral("3 pt"), QStringLiteral("4 1/2 pt"),
                          QStringLiteral("4 1/2 pt"), QStringLiteral("6 pt"), QStringLiteral("More Lines")},
                         false);
    // Index 1 is the "1/2 pt" entry.
    cb_penbreite->setCurrentIndex(1);
    sp_pen = spin(this, "sp_pen", 1, 100, 1);
    sp_pen->setToolTip(QStringLiteral("Linienbreite"));
    brStyle = combo(this, "brStyle",
                    {QStringLiteral("volles"), QStringLiteral("kein"), QStringLiteral("horizontal"), QStringLiteral("vertikal"),
                     QStringLiteral("diagonal links"), QStringLiteral("diagonal rechts"), QStringLiteral("karriert"),
                     QStringLiteral("diagonal karriert"), QString()},
                    false);
    brStyle->setCurrentIndex(0);
    // Rotation in degrees, one full turn either way.
    sp_grad = spin(this, "sp_grad", -360, 360, 0);
    sp_grad->setToolTip(QStringLiteral("Drehen"));
    cb_grad = combo(this, "cb_grad",
                    {QStringLiteral("90°  links"), QStringLiteral("180°  links"), QStringLiteral("270°  links"),
                     QStringLiteral("90°  rechts"), QStringLiteral("180°  rechts"), QStringLiteral("270°  rechts")});

    for (QComboBox* box : {cb_zoom, cb_zoom_render})
        box->setMaximumWidth(56);
    // The selectors show their colour: black, lime, black.
    textColor2->setCurrentIndex(1);
    fullfarbe->setCurrentIndex(28);
    linecolor->setCurrentIndex(1);
    // The colour selectors are combo boxes, so they share one fixed width here.
    for (QComboBox* box : {static_cast<QComboBox*>(textColor2), static_cast<QComboBox*>(fullfarbe),
                           static_cast<QComboBox*>(linecolor)})
        box->setFixedWidth(42);
    cb_bildgroesse->setMaximumWidth(96);
    cb_penstyle->setMaximumWidth(56);
    cb_penbreite->setMaximumWidth(76);
    brStyle->setMaximumWidth(110);
    cb_grad->setMaximumWidth(84);

    // ---- the text-effect and the corner panel ------------------------------------------------
    pn_shape = new QFrame(this);
    pn_shape->setObjectName(QStringLiteral("pn_shape"));
    pn_shape->setFrameShape(QFrame::StyledPanel);
    ed_shapetext = new QLineEdit(QStringLiteral("Text eingeben"), pn_shape);
    ed_shapetext->setObjectName(QStringLiteral("ed_shapetext"));
    // The start values here match the new special texts: curve angle 10 as in CurvedText, wave
    // length 20 and height 2 as in WavyText.
    sp_kurve = spin(pn_shape, "sp_kurve", -360, 360, 10);
    sp_wavy_L = spin(pn_shape, "sp_wavy_L", -360, 360, 20);
    chk_wl = new QCheckBox(pn_shape);
    chk_wl->setObjectName(QStringLiteral("chk_wl"));
    sp_wavy_am = spin(pn_shape, "sp_wavy_am", -360, 360, 2);
    chk_wa = new QCheckBox(pn_shape);
    chk_wa->setObjectName(QStringLiteral("chk_wa"));
    auto* effects = new QGridLayout(pn_shape);
    effects->setContentsMargins(4, 2, 4, 2);
    effects->setVerticalSpacing(2);
    effects->addWidget(label(QStringLiteral("hier den Text eingeben:"), pn_shape), 0, 0, 1, 2);
    effects->addWidget(ed_shapetext, 0, 2, 1, 6);
    effects->addWidget(label(QStringLiteral("Textkurve"), pn_shape), 1, 0);
    effects->addWidget(sp_kurve, 1, 1);
    effects->addWidget(label(QStringLiteral("Wellenlänge"), pn_shape), 1, 2);
    effects->addWidget(sp_wavy_L, 1, 3);
    effects->addWidget(chk_wl, 1, 4);
    effects->addWidget(label(QStringLiteral("Wellenhöhe"), pn_shape), 1, 5);
    effects->addWidget(sp_wavy_am, 1, 6);
    effects->addWidget(chk_wa, 1, 7);
    showPanel(pn_shape, false);

    // Corner width and height for rounded rectangles; hidden at start.
    pn_shape2 = new QFrame(this);
    pn_shape2->setObjectName(QStringLiteral("pn_shape2"));
    pn_shape2->setFrameShape(QFrame::StyledPanel);
    sp_width = spin(pn_shape2, "sp_width", -1000000, 1000000, 4);
    sp_height = spin(pn_shape2, "sp_height", -1000000, 1000000, 5);
    auto* corners = new QHBoxLayout(pn_shape2);
    corners->setContentsMargins(4, 2, 4, 2);
    corners->addWidget(label(QStringLiteral("Rundecken Breite"), pn_shape2));
    corners->addWidget(sp_width);
    corners->addWidget(label(QStringLiteral("Rundecken Höhe"), pn_shape2));
    corners->addWidget(sp_height);
    corners->addStretch(1);
    showPanel(pn_shape2, false);

    // ---- the page ------------------------------------------------------------------------------
    auto* scroll = new platform::PageEditorView(this);
    scroll->setObjectName(QStringLiteral("dtp_bildEditor"));
    dtp_bildView = scroll->page();
    dtp_bildView->setObjectName(QStringLiteral("dtp_bildView"));
    dtp_bildView->setDocument(dtp_bild);
    // A 2-unit grid, shown and snapped to, so placed and moved shapes land on grid points.
    dtp_bildView->setGridSize(2);
    dtp_bildView->setShowGrid(true);
    dtp_bildView->setSnapToGrid(true);
    dtp_bildView->setHandleColor(Qt::blue);

    // ---- layout --------------------------------------------------------------------------------
    const auto row = [](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout;
        line->setSpacing(1);
        for (QWidget* w : widgets)
            line->addWidget(w);
        line->addStretch(1);
        return line;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addLayout(row({btn_save, btn_load, btn_edit, btn_help_l, Fontbox, cb_fontsize, textColor2}));
    layout->addLayout(row({btn_fett, btn_kursiv, btn_underline, btn_textlinks, btn_textmitte, btn_textrechts,
                           bt_text, bt_bild, bt_line, bt_rect, bt_r_rect, bt_kreis, bt_drei, bt_pentagon, bt_line2,
                           bt_sptext, bt_zom_pl, bt_zom_min}));
    layout->addLayout(row({label(QStringLiteral("Zoom:") + kNbsp, this), cb_zoom,
                           label(QStringLiteral("Bild Qualität:") + kNbsp, this), cb_zoom_render,
                           label(QStringLiteral("Bildgröße:"), this), cb_bildgroesse}));
    layout->addLayout(row({label(QStringLiteral("Master Alpha:"), this), trb_alpha,
                           label(QStringLiteral("Füllfarbe"), this), fullfarbe,
                           label(QStringLiteral("Linienfarbe"), this), linecolor,
                           label(QStringLiteral("Muster:"), this), brStyle}));
    layout->addLayout(row({label(QStringLiteral("Linien Style"), this), cb_penstyle,
                           label(QStringLiteral("Linienbreite"), this), cb_penbreite, sp_pen,
                           label(QStringLiteral("Winkel:") + kNbsp, this), cb_grad, sp_grad}));
    layout->addWidget(pn_shape);
    layout->addWidget(pn_shape2);
    // The page gets stretch 1 and takes all the height the tool rows leave.
    layout->addWidget(scroll, 1);

    // The toggle group that groupClick keeps exclusive; the special text selector is not in it and
    // clears the whole group through bt_sptextClick.
    m_group = {btn_fett, btn_kursiv, btn_underline, btn_textlinks, btn_textmitte, btn_textrechts,
               bt_text, bt_bild, bt_line, bt_rect, bt_kreis, bt_drei, bt_pentagon, bt_r_rect, bt_line2,
               bt_zom_pl, bt_zom_min};
}

void Tlogo::connectHandlers()
{
    using platform::connectHandler;
    for (QToolButton* button : m_group)
        connectHandler(button, &QToolButton::clicked, this, [this, button] { groupClick(button); });
    // activated fires only on a choice by the user, never on setCurrentIndex, so showZoomEntry
    // setting the zoom box does not run cb_zoomChange again.
    connectHandler(cb_bildgroesse, &QComboBox::activated, this, &Tlogo::cb_bildgroesseChange);
    connectHandler(cb_zoom, &QComboBox::activated, this, &Tlogo::cb_zoomChange);
    connectHandler(cb_zoom_render, &QComboBox::activated, this, &Tlogo::cb_zoom_renderChange);
    connectHandler(bt_zom_pl, &QToolButton::clicked, this, &Tlogo::bt_zom_plClick);
    connectHandler(bt_zom_min, &QToolButton::clicked, this, &Tlogo::bt_zom_minClick);
    connectHandler(bt_text, &QToolButton::clicked, this, &Tlogo::bt_textClick);
    connectHandler(bt_bild, &QToolButton::clicked, this, &Tlogo::bt_bildClick);
    connectHandler(bt_line, &QToolButton::clicked, this, &Tlogo::bt_lineClick);
    connectHandler(bt_rect, &QToolButton::clicked, this, &Tlogo::bt_rectClick);
    connectHandler(bt_r_rect, &QToolButton::clicked, this, &Tlogo::bt_r_rectClick);
    connectHandler(bt_kreis, &QToolButton::clicked, this, &Tlogo::bt_kreisClick);
    connectHandler(bt_drei, &QToolButton::clicked, this, &Tlogo::bt_dreiClick);
    connectHandler(bt_pentagon, &QToolButton::clicked, this, &Tlogo::bt_pentagonClick);
    connectHandler(bt_line2, &QToolButton::clicked, this, &Tlogo::bt_line2Click);
    connectHandler(bt_sptext, &platform::ToolSelector::selected, this, &Tlogo::bt_sptextSelect);
    connectHandler(bt_sptext, &QToolButton::clicked, this, &Tlogo::bt_sptextClick);

    connectHandler(Fontbox, &QComboBox::activated, this, &Tlogo::FontboxSelect);
    connectHandler(cb_fontsize, &QComboBox::activated, this, &Tlogo::cb_fontsizeSelect);
    connectHandler(textColor2, &QComboBox::activated, this, &Tlogo::textColor2Select);
    connectHandler(btn_fett, &QToolButton::clicked, this, &Tlogo::btn_fettClick);
    connectHandler(btn_kursiv, &QToolButton::clicked, this, &Tlogo::btn_kursivClick);
    connectHandler(btn_underline, &QToolButton::clicked, this, &Tlogo::btn_underlineClick);
    connectHandler(btn_textlinks, &QToolButton::clicked, this, &Tlogo::btn_textlinksClick);
    connectHandler(btn_textmitte, &QToolButton::clicked, this, &Tlogo::btn_textmitteClick);
    connectHandler(btn_textrechts, &QToolButton::clicked, this, &Tlogo::btn_textrechtsClick);

    connectHandler(linecolor, &QComboBox::activated, this, &Tlogo::linecolorSelect);
    connectHandler(fullfarbe, &QComboBox::activated, this, &Tlogo::fullfarbeSelect);
    connectHandler(trb_alpha, &QSlider::valueChanged, this, &Tlogo::trb_alphaChange);
    connectHandler(trb_alpha, &QSlider::sliderPressed, this, &Tlogo::trb_alphaPressed);
    connectHandler(trb_alpha, &QSlider::sliderReleased, this, &Tlogo::trb_alphaReleased);
    connectHandler(cb_penbreite, &QComboBox::activated, this, &Tlogo::cb_penbreiteSelect);
    // Spin boxes report valueChanged also when their value is set in code, unlike the boxes
    // connected through activated.
    connectHandler(sp_pen, &QSpinBox::valueChanged, this, &Tlogo::sp_penChange);
    connectHandler(cb_penstyle, &QComboBox::activated, this, &Tlogo::cb_penstyleSelect);
    connectHandler(brStyle, &QComboBox::activated, this, &Tlogo::brStyleSelect);
    connectHandler(sp_grad, &QSpinBox::valueChanged, this, &Tlogo::sp_gradChange);
    connectHandler(cb_grad, &QComboBox::activated, this, &Tlogo::cb_gradChange);

    connectHandler(ed_shapetext, &QLineEdit::editingFinished, this, &Tlogo::ed_shapetextExit);
    connectHandler(sp_kurve, &QSpinBox::valueChanged, this, &Tlogo::sp_kurveChange);
    connectHandler(sp_wavy_L, &QSpinBox::valueChanged, this, &Tlogo::sp_wavy_LChange);
    connectHandler(sp_wavy_am, &QSpinBox::valueChanged, this, &Tlogo::sp_wavy_amChange);
    connectHandler(sp_width, &QSpinBox::valueChanged, this, &Tlogo::sp_widthChange);
    connectHandler(sp_height, &QSpinBox::valueChanged, this, &Tlogo::sp_heightChange);

    connectHandler(dtp_bild, &platform::PageDocument::selectionChanged, this, &Tlogo::dtp_bildSelectionChanged);
    connectHandler(dtp_bildView, &platform::PageView::doubleClicked, this, &Tlogo::dtp_bildDblClick);
    connectHandler(btn_edit, &platform::ToolSelector::selected, this, &Tlogo::btn_editSelect);
    connectHandler(btn_save, &platform::ToolSelector::selected, this, &Tlogo::btn_saveSelect);
    connectHandler(btn_load, &platform::ToolSelector::selected, this, &Tlogo::btn_loadSelect);
    connectHandler(btn_help_l, &QToolButton::clicked, this, &Tlogo::btn_help_lClick);
}

// ---- button group, page size, zoom -----------------------------------------------------------

void Tlogo::groupClick(QToolButton* clicked)
{
    // The clicked button keeps whatever state its click gave it, so clicking a checked button
    // again leaves the whole group unchecked.
    for (QToolButton* button : m_group) {
        if (button != clicked)
            button->setChecked(false);
    }
}

void Tlogo::cb_bildgroesseChange()
{
    // height x width, as the entries read
    static const QSizeF sizes[] = {{210, 40}, {105, 40}, {40, 40}, {210, 30}, {105, 30}, {30, 30}, {210, 25}, {210, 20}};
    const int item = cb_bildgroesse->currentIndex();
    // Index -1, when nothing is chosen, or any index past the table leaves the page as it is.
    if (item < 0 || item >= int(std::size(sizes)))
        return;
    dtp_bild->setPageSize(float(sizes[item].width()), float(sizes[item].height()));
}

namespace {
// The dots per millimetre of a resolution entry ("50" .. "600" dots per inch).
double dotsPerMm(const QComboBox* box) { return double(designer::entryDotsPerMm(box->currentText())); }
} // namespace

void Tlogo::cb_zoomChange()
{
    // A resolution of zero or less is ignored and the zoom stays unchanged.
    if (const double dpm = dotsPerMm(cb_zoom); dpm > 0)
        dtp_bildView->setScreenDpm(dpm);
}

void Tlogo::cb_zoom_renderChange()
{
    if (const double dpm = dotsPerMm(cb_zoom_render); dpm > 0)
        dtp_bild->setRenderDpm(dpm);
}

void Tlogo::bt_zom_plClick()
{
    dtp_bildView->zoomIn();
    showZoomEntry();
}

void Tlogo::bt_zom_minClick()
{
    dtp_bildView->zoomOut();
    showZoomEntry();
}

void Tlogo::showZoomEntry()
{
    // The zoom box names the zoom shown (dots per inch), or nothing after a step no entry names.
    cb_zoom->setCurrentIndex(cb_zoom->findText(QString::number(std::lround(dtp_bildView->scale() * 25.4))));
}

// ---- inserting shapes ------------------------------------------------------------------------

void Tlogo::bt_textClick()
{
    auto text = std::make_unique<platform::TextShape>();
    text->setText(QStringLiteral("Doppelklick"));
    // Placed by a click, at its own size.
    insert(std::move(text), false);
}

void Tlogo::bt_bildClick()
{
    platform::OpenPictureDialog dialog;
    dialog.Title = QStringLiteral("Bild Öffnen");
    // A cancelled dialog inserts nothing.
    if (!dialog.execute())
        return;
    auto picture = std::make_unique<platform::BitmapShape>();
    picture->loadFromFile(dialog.FileName); // a picture that cannot be read ends here
    insert(std::move(picture), true);
}

void Tlogo::bt_lineClick()
{
    auto line = std::make_unique<platform::LineShape>();
    line->setLineWidth(1);
    line->setFillColor(0xFF0000); // blue
    insert(std::move(line), true);
}

void Tlogo::bt_rectClick()
{
    auto rect = std::make_unique<platform::RectangleShape>();
    rect->setUseFill(false);
    insert(std::move(rect), true);
}

void Tlogo::bt_r_rectClick()
{
    auto rect = std::make_unique<platform::RoundRectShape>();
    rect->setUseFill(false);
    // Corners of 10 x 10, independent of the corner spin boxes.
    rect->setCornerWidth(10);
    rect->setCornerHeight(10);
    insert(std::move(rect), true);
}

void Tlogo::bt_kreisClick()
{
    auto ellipse = std::make_unique<platform::EllipseShape>();
    ellipse->setUseFill(false);
    insert(std::move(ellipse), true);
}

void Tlogo::bt_dreiClick() { insert(std::make_unique<TmyTriangleShape>(), true); }

void Tlogo::bt_pentagonClick() { insert(std::make_unique<TmyPentagonShape>(), true); }

void Tlogo::bt_line2Click() { insert(std::make_unique<TmyLineShape>(), true); }

void Tlogo::bt_sptextSelect(int item)
{
    std::unique_ptr<platform::PolygonText> text;
    // The cases follow the three entries of the special text selector; any other index returns
    // before the panel is shown or anything is inserted.
    switch (item) {
    case 0: {
        auto curved = std::make_unique<platform::CurvedText>();
        curved->setCurveAngle(10);
        text = std::move(curved);
        break;
    }
    case 1:
        text = std::make_unique<platform::ProjectiveText>();
        break;
    case 2: {
        auto wavy = std::make_unique<platform::WavyText>();
        wavy->setWaveX({20, 2});
        text = std::move(wavy);
        break;
    }
    default:
        return;
    }
    text->setText(QStringLiteral("Text eingeben"));
    // The panel is shown before the text is handed to the view.
    showPanel(pn_shape, true);
    insert(std::move(text), false);
}

void Tlogo::bt_sptextClick()
{
    // The special text selector is outside the group, so its click unchecks every group button,
    // the same as choosing a tool from it.
    for (QToolButton* button : m_group)
        button->setChecked(false);
}

void Tlogo::insert(std::unique_ptr<platform::PageShape> shape, bool byDragging)
{
    // The view places the shape at the next click with its own size, or in the rectangle the
    // user drags; the tools differ only in which of the two the user is expected to do.
    Q_UNUSED(byDragging);
    // The view takes ownership of the shape and places it on the user's next action.
    dtp_bildView->handOver(std::move(shape));
}

void Tlogo::showPanel(QFrame* panel, bool on)
{
    // Disabled as well as hidden, so its spin boxes cannot take focus while it is hidden.
    panel->setEnabled(on);
    panel->setVisible(on);
}

// ---- edit menu, help -------------------------------------------------------------------------

void Tlogo::btn_editSelect(int item)
{
    // The cases follow the order of the edit selector's entries, built in buildControls.
    switch (item) {
    case 0: dtp_bild->undo(); break;
    case 1: dtp_bild->redo(); break;
    case 2: platform::cutSelection(*dtp_bild); break;
    case 3: platform::copySelection(*dtp_bild); break;
    case 4: platform::pasteShapes(*dtp_bild); break;
    case 5:
    // Both delete entries remove the selected shapes; with nothing selected they do nothing.
    case 13:
        if (dtp_bild->selectedCount() > 0)
            dtp_bild->deleteShapes(dtp_bild->selectedShapes());
        break;
    case 6: dtp_bild->groupSelection(); break;
    case 7: dtp_bild->ungroupSelection(); break;
    case 8: dtp_bild->bringToFront(); break;
    case 9: dtp_bild->sendToBack(); break;
    case 10: dtp_bild->stepForward(); break;
    case 11: dtp_bild->stepBackward(); break;
    case 12: dtp_bild->selectAll(); break;
    default: break; // the empty item
    }
}

void Tlogo::btn_help_lClick() { platform::showHelpTopic(shared::kHelpLogo); }
