// The form designer window: its controls, menus, page events, printing and help.
#include "designer/dtpfrm.h"

#include "designer/designertables.h"
#include "designer/infoeig1.h"
#include "designer/layoutkeys.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/handler.h"
#include "platform/help.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"
#include "shared/helptopics.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Global designer window pointer, declared extern in the header; it starts null and nothing in
// this file assigns it.
Tfrmdtp* frmdtp = nullptr;

namespace designer {

namespace {

// Paints one selector swatch: a 14 by 14 pixmap filled with the colour converted from its Windows
// colour number, framed in grey. With a one-pixel pen, drawRect(0, 0, 13, 13) covers pixels 0
// through 13 on each side, so the frame runs along the pixmap's outermost pixels.
QIcon colourIcon(int winColor)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(platform::fromWinColor(winColor));
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

// The swatches of the selector colours, painted once for all selectors.
const QVector<QIcon>& colourIcons()
{
    // A function-local static is built on the first call only, so every selector shares the same
    // icons. Icon i belongs to selectorColours()[i], which keeps the combo entry i in step with
    // selectorColour(i) in choose.
    static const QVector<QIcon> icons = [] {
        QVector<QIcon> made;
        for (int colour : selectorColours())
            made.push_back(colourIcon(colour));
        return made;
    }();
    return icons;
}

} // namespace

ColourSelector::ColourSelector(const QString& moreCaption, int initialColour, QWidget* parent)
    : QComboBox(parent), color(initialColour)
{
    const QVector<QIcon>& icons = colourIcons();
    // Entry 0 carries the first swatch and the only caption among the colour entries; the
    // remaining colour entries show just their swatch.
    addItem(icons[0], QStringLiteral("Automatic"));
    for (int i = 1; i < icons.size(); ++i)
        addItem(icons[i], QString());
    // The more-colours entry comes last and has no icon, so its index equals the number of
    // swatches.
    addItem(moreCaption);
    // No entry is current at the start. The handlers listen to activated, which fires on every
    // user pick, even when the user picks the entry that is already current.
    setCurrentIndex(-1);
    // Narrow in the tool bar; the list shows the colours.
    setMinimumContentsLength(0);
    // A fixed 52 pixels in the tool bar, whatever the entries' lengths; the open list is widened
    // separately in showPopup.
    setFixedWidth(52);
}

void ColourSelector::showPopup()
{
    // Set when the list first opens: both make the list's window, and most selectors are never
    // opened. The fixed width keeps the box's size whatever the adjust policy.
    if (sizeAdjustPolicy() != QComboBox::AdjustToMinimumContentsLengthWithIcon) {
        setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        view()->setMinimumWidth(140);
    }
    // The base class opens the list only after the policy and view width are set, so the very
    // first opening already uses them.
    QComboBox::showPopup();
}

// An entry outside the valid range, such as -1 when nothing is chosen, leaves `color` unchanged
// and returns it. The same happens when the colour dialog is cancelled.
int ColourSelector::choose(int entry)
{
    if (entry == kMoreColours) {
        // The dialog opens on the selector's current colour, so accepting it without a change
        // keeps that colour.
        platform::ColorDialog dialog;
        dialog.Color = color;
        if (dialog.execute())
            color = dialog.Color;
    } else if (entry >= 0 && entry < kMoreColours) {
        color = selectorColour(entry);
    }
    return color;
}

} // namespace designer

namespace {

// The object name lets the button be found by name. The text-only style shows the caption, because
// these buttons have no icons.
QToolButton* toolButton(const char* name, const QString& caption, const QString& hint, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Items keep the given order, so a combo index is an index into the list passed in. Callers that
// want no initial choice set index -1 themselves.
QComboBox* comboBox(const char* name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Read-only, because the position and size boxes only display values written by showPositionTexts.
QLineEdit* positionEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    return edit;
}

// Appends the action to the menu, which takes ownership of it, and names it for lookup.
QAction* action(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// One list serves both the zoom box and the picture-quality box, so the two offer the same five
// values.
const QStringList kZoomEntries = {"50", "100", "150", "300", "600"};

} // namespace

// Only the page document and its view are built here; menus, tool bars and the panel come later
// through makeLateControls.
Tfrmdtp::Tfrmdtp(QWidget* parent) : platform::Form(QStringLiteral("frmdtp"), QStringLiteral("Formular"), parent)
{
    dtp_1 = new platform::PageDocument(this);
    dtp_1->setObjectName(QStringLiteral("dtp_1"));
    // The standard form that each show loads can be changed and saved again as the standard form.
    dtp_1->setReadOnly(false);
    dtp_1->setViewMode(platform::PageDocument::ViewMode::Edit);
    // Renders at 150 dots per inch, given in dots per millimetre: 150 / 25.4 is about 5.91.
    dtp_1->setRenderDpm(150.0 / 25.4);

    // The editor view holds the page view. dtp_1View is that inner view, reached through page(),
    // not a separate widget.
    dtp_1Editor = new platform::PageEditorView(this);
    dtp_1Editor->setObjectName(QStringLiteral("dtp_1Editor"));
    dtp_1View = dtp_1Editor->page();
    dtp_1View->setObjectName(QStringLiteral("dtp_1View"));
    // The document is attached before the margins, grid and zoom are set on the view.
    dtp_1View->setDocument(dtp_1);
    dtp_1View->setMargins(10, 10, 10, 6);
    dtp_1View->setGridSize(2.0f);
    dtp_1View->setGridColor(QColor(221, 221, 221));
    dtp_1View->setShowGrid(true);
    // Snapping uses the 2.0 grid set above, so moved and drawn shapes land on grid points.
    dtp_1View->setSnapToGrid(true);
    dtp_1View->setHandleColor(Qt::blue);
    // The view starts at 100 percent, although cb_zoom shows no entry until the user picks one.
    dtp_1View->setZoomPercent(100);
    resize(1200, 860); // where the window system cannot maximize it
}

void Tfrmdtp::makeLateControls()
{
    // The order matters. buildToolBars hands MainMenu1 to its layout, so the menus must exist
    // first. buildPanel casts layout() to the QVBoxLayout that buildToolBars creates.
    // connectHandlers needs every widget, and refreshShapeList needs lb_shape.
    buildMenus();
    buildToolBars();
    buildPanel();
    connectHandlers();
    refreshShapeList();
}

void Tfrmdtp::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* datei = MainMenu1->addMenu(QStringLiteral("Datei"));
    m_oben = action(datei, "m_oben", QStringLiteral("Öffnen"));
    m_save = action(datei, "m_save", QStringLiteral("Speichern als Formular"));
    m_saveStandard = action(datei, "m_saveStandard", QStringLiteral("Speichern als Standardformular"));
    datei->addSeparator();
    Beenden1 = action(datei, "Beenden1", QStringLiteral("Beenden"));

    QMenu* bearbeiten = MainMenu1->addMenu(QStringLiteral("Bearbeiten"));
    Rckgngig1 = action(bearbeiten, "Rckgngig1", QStringLiteral("Rückgängig"));
    Widerrufen1 = action(bearbeiten, "Widerrufen1", QStringLiteral("Widerrufen"));
    Lschen1 = action(bearbeiten, "Lschen1", QStringLiteral("Löschen"));
    bearbeiten->addSeparator();
    Gruppieren1 = action(bearbeiten, "Gruppieren1", QStringLiteral("Gruppieren"));
    Gruppeaufheben1 = action(bearbeiten, "Gruppeaufheben1", QStringLiteral("Gruppe aufheben"));
    bearbeiten->addSeparator();
    IndenVordergrund1 = action(bearbeiten, "IndenVordergrund1", QStringLiteral("In den Vordergrund"));
    IndenHintergrund1 = action(bearbeiten, "IndenHintergrund1", QStringLiteral("In den Hintergrund"));
    EinSchrittvor1 = action(bearbeiten, "EinSchrittvor1", QStringLiteral("Ein Schritt vor"));
    EinSchrittzurck1 = action(bearbeiten, "EinSchrittzurck1", QStringLiteral("Ein Schritt zurück"));

    QMenu* einfuegen = MainMenu1->addMenu(QStringLiteral("Einfügen"));
    Linie1 = action(einfuegen, "Linie1", QStringLiteral("Linie"));
    RechteckRahmen1 = action(einfuegen, "RechteckRahmen1", QStringLiteral("Rechteck / Rahmen"));
    KreisEllipse1 = action(einfuegen, "KreisEllipse1", QStringLiteral("Kreis / Ellipse"));
    Text1 = action(einfuegen, "Text1", QStringLiteral("Text"));
    Bild1 = action(einfuegen, "Bild1", QStringLiteral("Bild"));

    QMenu* formulare = MainMenu1->addMenu(QStringLiteral("Formulare Laden"));
    StandardFormular1 = action(formulare, "StandardFormular1", QStringLiteral("Standard  Formular"));
    AktuellesFormular1 = action(formulare, "AktuellesFormular1", QStringLiteral("Aktuelles  Formular"));
    WeiteresFormularffnen1 = action(formulare, "WeiteresFormularffnen1", QStringLiteral("Weiteres Formular öffnen"));

    // The page's pop-up menu repeats the Bearbeiten entries and adds "Alle markieren";
    // connectHandlers gives entries of the same caption one shared handler.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    p_rueck = action(PopupMenu1, "p_rueck", QStringLiteral("Rückgängig"));
    p_wieder = action(PopupMenu1, "p_wieder", QStringLiteral("Widerrufen"));
    p_del = action(PopupMenu1, "p_del", QStringLiteral("Löschen"));
    PopupMenu1->addSeparator();
    p_group = action(PopupMenu1, "p_group", QStringLiteral("Gruppieren"));
    p_ungroup = action(PopupMenu1, "p_ungroup", QStringLiteral("Gruppe aufheben"));
    PopupMenu1->addSeparator();
    p_vorderg = action(PopupMenu1, "p_vorderg", QStringLiteral("In den Vordergrund"));
    p_hinterg = action(PopupMenu1, "p_hinterg", QStringLiteral("In den Hintergrund"));
    p_schrittvor = action(PopupMenu1, "p_schrittvor", QStringLiteral("Ein Schritt vor"));
    p_schrittzurueck = action(PopupMenu1, "p_schrittzurueck", QStringLiteral("Ein Schritt zurück"));
    PopupMenu1->addSeparator();
    p_allemarkieren = action(PopupMenu1, "p_allemarkieren", QStringLiteral("Alle markieren"));
    // With a custom context menu, the view only reports the click. The lambda maps that view
    // position to screen coordinates, because popup expects global coordinates.
    dtp_1View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dtp_1View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(dtp_1View->mapToGlobal(at)); });
}

void Tfrmdtp::buildToolBars()
{
    auto* bar1 = new QToolBar(this);
    bar1->setObjectName(QStringLiteral("ToolBar1"));
    m_btn_beenden = toolButton("m_btn_beenden", QStringLiteral("Beenden"), QStringLiteral("Beenden"), bar1);
    btn_save = toolButton("btn_save", QStringLiteral("Speichern"), QStringLiteral("Speichern als Formular"), bar1);
    btn_load = toolButton("btn_load", QStringLiteral("Öffnen"), QStringLiteral("Öffnen"), bar1);
    // Preset to Arial here; resetTools sets it again on every show.
    Fontbox = new platform::FontSelector(bar1);
    Fontbox->setObjectName(QStringLiteral("Fontbox"));
    Fontbox->setText(QStringLiteral("Arial"));
    Fontbox->setMinimumWidth(150);
    cb_fontsize = comboBox("cb_fontsize", {"6", "7", "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24",
                                           "36", "48", "72"}, bar1);
    textColor2 = new designer::ColourSelector(QStringLiteral("Andere Farben"), 0, bar1);
    textColor2->setObjectName(QStringLiteral("textColor2"));
    textColor2->setToolTip(QStringLiteral("Textfarbe ändern"));
    btn_style = toolButton("btn_style", QStringLiteral("Fonts"), QString(), bar1);
    btn_style->setPopupMode(QToolButton::InstantPopup);
    auto* styles = new QMenu(btn_style);
    // The entry index is captured by value, so each style action passes its own position in
    // styleEntries() to btn_styleSelect.
    for (int i = 0; i < designer::styleEntries().size(); ++i) {
        QAction* entry = styles->addAction(QString::fromUtf8(designer::styleEntries()[i].caption));
        platform::connectHandler(entry, &QAction::triggered, this, [this, i] { btn_styleSelect(i); });
    }
    btn_style->setMenu(styles);
    btn_textinks = toolButton("btn_textinks", QStringLiteral("Links"), QStringLiteral("Text links"), bar1);
    btn_textmitte = toolButton("btn_textmitte", QStringLiteral("Mitte"), QStringLiteral("Text zentriert"), bar1);
    btn_textrechts = toolButton("btn_textrechts", QStringLiteral("Rechts"), QStringLiteral("Text rechts"), bar1);
    // The picture-quality box uses the zoom list and starts with no entry chosen.
    cb_zoom_render = comboBox("cb_zoom_render", kZoomEntries, bar1);
    cb_zoom_render->setCurrentIndex(-1);
    // The order of this list is the left-to-right order of the widgets in the first tool bar.
    for (QWidget* w : std::initializer_list<QWidget*>{m_btn_beenden, btn_save, btn_load, Fontbox, cb_fontsize,
                                                      textColor2, btn_style, btn_textinks, btn_textmitte,
                                                      btn_textrechts})
        bar1->addWidget(w);
    bar1->addWidget(new QLabel(QStringLiteral("Bild Qualität: "), bar1));
    bar1->addWidget(cb_zoom_render);

    auto* bar2 = new QToolBar(this);
    bar2->setObjectName(QStringLiteral("ToolBar2"));
    bt_text = toolButton("bt_text", QStringLiteral("Text"), QStringLiteral("Text eingeben"), bar2);
    bt_bild = toolButton("bt_bild", QStringLiteral("Bild"), QStringLiteral("Bild auswählen"), bar2);
    bt_line = toolButton("bt_line", QStringLiteral("Linie"), QStringLiteral("Linie"), bar2);
    bt_rect = toolButton("bt_rect", QStringLiteral("Rechteck"), QStringLiteral("Rechteck"), bar2);
    bt_kreis = toolButton("bt_kreis", QStringLiteral("Kreis"), QStringLiteral("Kreis"), bar2);
    fullfarbe = new designer::ColourSelector(QStringLiteral("More Colors..."), platform::winRgb(0, 255, 0), bar2);
    fullfarbe->setObjectName(QStringLiteral("fullfarbe"));
    fullfarbe->setToolTip(QStringLiteral("Füllfarbe ändern"));
    linecolor = new designer::ColourSelector(QStringLiteral("More Colors..."), 0, bar2);
    linecolor->setObjectName(QStringLiteral("linecolor"));
    linecolor->setToolTip(QStringLiteral("Linienfarbe ändern"));
    // Captions are taken in penWidths() order, so an index in cb_penbreite1 is an index into
    // penWidths().
    QStringList widths;
    for (const designer::PenWidth& w : designer::penWidths())
        widths << QString::fromLatin1(w.caption);
    cb_penbreite1 = comboBox("cb_penbreite1", widths, bar2);
    cb_penbreite1->setToolTip(QStringLiteral("Linienbreite"));
    cb_penbreite1->setCurrentIndex(-1);
    cb_penbreite1->setMinimumContentsLength(3);
    // Six fixed rotations, three to each side. The box starts at the first entry here, until
    // resetTools sets it to no entry.
    cb_grad = comboBox("cb_grad", {QStringLiteral("90°  links"), QStringLiteral("180°  links"),
                                   QStringLiteral("270°  links"), QStringLiteral("90°  rechts"),
                                   QStringLiteral("180°  rechts"), QStringLiteral("270°  rechts")}, bar2);
    sp_grad = new QSpinBox(bar2);
    sp_grad->setObjectName(QStringLiteral("sp_grad"));
    // Allows up to one full turn either way.
    sp_grad->setRange(-360, 360);
    sp_grad->setValue(0);
    bt_zom_pl = toolButton("bt_zom_pl", QStringLiteral("+"), QStringLiteral("vergrößern"), bar2);
    bt_zom_min = toolButton("bt_zom_min", QStringLiteral("−"), QStringLiteral("Verkleinern"), bar2);
    cb_zoom = comboBox("cb_zoom", kZoomEntries, bar2);
    cb_zoom->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{bt_text, bt_bild, bt_line, bt_rect, bt_kreis, fullfarbe,
                                                      linecolor, cb_penbreite1})
        bar2->addWidget(w);
    bar2->addWidget(new QLabel(QStringLiteral("Winkel: "), bar2));
    bar2->addWidget(cb_grad);
    bar2->addWidget(sp_grad);
    bar2->addWidget(bt_zom_pl);
    bar2->addWidget(bt_zom_min);
    bar2->addWidget(new QLabel(QStringLiteral("Zoom: "), bar2));
    bar2->addWidget(cb_zoom);

    // This layout becomes the window's own layout. The menu bar sits above everything, then the
    // two tool bars; buildPanel later appends the page and panel row to it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(bar1);
    layout->addWidget(bar2);
}

void Tfrmdtp::buildPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pn_rechts"));
    // The panel keeps 230 pixels, and the page editor gets the rest of the width.
    panel->setFixedWidth(230);
    auto* column = new QVBoxLayout(panel);
    btn_print = new QPushButton(QStringLiteral("Drucken"), panel);
    btn_print->setObjectName(QStringLiteral("btn_print"));
    btn_help_ed = new QPushButton(QStringLiteral("Hilfe"), panel);
    btn_help_ed->setObjectName(QStringLiteral("btn_help_ed"));
    column->addWidget(btn_print);
    column->addWidget(btn_help_ed);
    column->addWidget(new QLabel(QStringLiteral("Rechnungsdaten:"), panel));

    // One top-level item per field section and one child per entry. The top-level index and the
    // child index are therefore the section and entry numbers that slb_1SubItemClick receives.
    slb_1 = new QTreeWidget(panel);
    slb_1->setObjectName(QStringLiteral("slb_1"));
    slb_1->setHeaderHidden(true);
    slb_1->setRootIsDecorated(true);
    for (const designer::FieldSection& section : designer::fieldSections()) {
        auto* head = new QTreeWidgetItem(slb_1, {QString::fromUtf8(section.caption)});
        head->setBackground(0, section.colour);
        for (const designer::FieldEntry& entry : section.entries)
            new QTreeWidgetItem(head, {QString::fromUtf8(entry.caption)});
        // Sections start collapsed, and the user opens the ones they need.
        head->setExpanded(false);
    }
    // The stretch 3 here against 1 for the shape list gives the field tree three quarters of the
    // spare height, and the shape list one quarter.
    column->addWidget(slb_1, 3);

    column->addWidget(new QLabel(QStringLiteral("zusätzliche Formen:"), panel));
    lb_shape = new QListWidget(panel);
    lb_shape->setObjectName(QStringLiteral("lb_shape"));
    // Several entries can be selected at once with Shift or Ctrl.
    lb_shape->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list's own actions form its context menu; here that is only the delete entry.
    lb_shape->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* entryDelete = new QAction(QStringLiteral("Löschen"), lb_shape);
    entryDelete->setObjectName(QStringLiteral("lb_shapeDelete"));
    lb_shape->addAction(entryDelete);
    // Deleting from the shape list runs the same handler as the page's pop-up "Löschen".
    platform::connectHandler(entryDelete, &QAction::triggered, this, &Tfrmdtp::p_delClick);
    column->addWidget(lb_shape, 1);

    ed_left = positionEdit("ed_left", panel);
    ed_top = positionEdit("ed_top", panel);
    ed_width = positionEdit("ed_width", panel);
    ed_height = positionEdit("ed_height", panel);
    auto* edits = new QFormLayout;
    // Each caption label belongs to the panel and has its text drawn in blue through the palette's
    // WindowText role.
    const auto blueLabel = [panel](const QString& caption) {
        auto* label = new QLabel(caption, panel);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(palette);
        return label;
    };
    edits->addRow(blueLabel(QStringLiteral("Links")), ed_left);
    edits->addRow(blueLabel(QStringLiteral("Top")), ed_top);
    edits->addRow(blueLabel(QStringLiteral("Breite")), ed_width);
    edits->addRow(blueLabel(QStringLiteral("Höhe")), ed_height);
    column->addLayout(edits);
    AdvToolButton1 = new QPushButton(QStringLiteral("Info  Format"), panel);
    AdvToolButton1->setObjectName(QStringLiteral("AdvToolButton1"));
    column->addWidget(AdvToolButton1);

    // Enter in the designer presses no button (a dialog's default button would print).
    for (QPushButton* button : {btn_print, btn_help_ed, AdvToolButton1}) {
        // Clearing autoDefault as well matters, because an auto-default button becomes the default
        // button whenever it has focus.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // The page editor has stretch 1 and the panel a fixed width, so resizing the window only
    // resizes the page area.
    auto* body = new QHBoxLayout;
    body->addWidget(dtp_1Editor, 1);
    body->addWidget(panel);
    // This relies on buildToolBars having installed a QVBoxLayout. Stretch 1 lets the page row
    // take all height below the tool bars.
    static_cast<QVBoxLayout*>(layout())->addLayout(body, 1);
}

void Tfrmdtp::connectHandlers()
{
    using platform::connectHandler;
    using T = Tfrmdtp;
    // Menus and the pop-up menu; entries of the same caption share their handler.
    connectHandler(m_oben, &QAction::triggered, this, &T::m_obenClick);
    connectHandler(m_save, &QAction::triggered, this, &T::m_saveClick);
    connectHandler(m_saveStandard, &QAction::triggered, this, &T::m_saveStandardClick);
    connectHandler(Beenden1, &QAction::triggered, this, &T::Beenden1Click);
    // The menu entry and the pop-up entry of the same caption run one handler, so both always act
    // alike.
    for (QAction* a : {Rckgngig1, p_rueck})
        connectHandler(a, &QAction::triggered, this, &T::p_rueckClick);
    for (QAction* a : {Widerrufen1, p_wieder})
        connectHandler(a, &QAction::triggered, this, &T::Wieder1Click);
    connectHandler(p_del, &QAction::triggered, this, &T::p_delClick);
    for (QAction* a : {Gruppieren1, p_group})
        connectHandler(a, &QAction::triggered, this, &T::p_groupClick);
    for (QAction* a : {Gruppeaufheben1, p_ungroup})
        connectHandler(a, &QAction::triggered, this, &T::p_ungroupClick);
    for (QAction* a : {IndenVordergrund1, p_vorderg})
        connectHandler(a, &QAction::triggered, this, &T::p_vordergClick);
    for (QAction* a : {IndenHintergrund1, p_hinterg})
        connectHandler(a, &QAction::triggered, this, &T::p_hintergClick);
    for (QAction* a : {EinSchrittvor1, p_schrittvor})
        connectHandler(a, &QAction::triggered, this, &T::EinSchrittvor1Click);
    for (QAction* a : {EinSchrittzurck1, p_schrittzurueck})
        connectHandler(a, &QAction::triggered, this, &T::EinSchrittzurck1Click);
    connectHandler(p_allemarkieren, &QAction::triggered, this, &T::p_allemarkierenClick);
    connectHandler(Linie1, &QAction::triggered, this, &T::bt_lineClick);
    connectHandler(RechteckRahmen1, &QAction::triggered, this, &T::bt_rectClick);
    connectHandler(KreisEllipse1, &QAction::triggered, this, &T::bt_kreisClick);
    connectHandler(Text1, &QAction::triggered, this, &T::bt_textClick);
    connectHandler(StandardFormular1, &QAction::triggered, this, &T::StandardFormular1Click);
    connectHandler(AktuellesFormular1, &QAction::triggered, this, &T::AktuellesFormular1Click);
    connectHandler(WeiteresFormularffnen1, &QAction::triggered, this, &T::WeiteresFormularffnen1Click);

    // Tool bars.
    connectHandler(m_btn_beenden, &QToolButton::clicked, this, &T::Beenden1Click);
    connectHandler(btn_save, &QToolButton::clicked, this, &T::m_saveClick);
    connectHandler(btn_load, &QToolButton::clicked, this, &T::m_obenClick);
    // The combos use activated, which fires only on a user choice. Setting an index in code, as
    // resetTools does, starts no handler.
    connectHandler(Fontbox, &QComboBox::activated, this, &T::FontboxSelect);
    connectHandler(cb_fontsize, &QComboBox::activated, this, &T::cb_fontsizeSelect);
    connectHandler(textColor2, &QComboBox::activated, this, &T::textColor2Select);
    connectHandler(btn_textinks, &QToolButton::clicked, this, &T::btn_textinksClick);
    connectHandler(btn_textmitte, &QToolButton::clicked, this, &T::btn_textmitteClick);
    connectHandler(btn_textrechts, &QToolButton::clicked, this, &T::btn_textrechtsClick);
    connectHandler(cb_zoom_render, &QComboBox::activated, this, &T::cb_zoom_renderChange);
    connectHandler(bt_text, &QToolButton::clicked, this, &T::bt_textClick);
    connectHandler(bt_bild, &QToolButton::clicked, this, &T::bt_bildClick);
    connectHandler(bt_line, &QToolButton::clicked, this, &T::bt_lineClick);
    connectHandler(bt_rect, &QToolButton::clicked, this, &T::bt_rectClick);
    connectHandler(bt_kreis, &QToolButton::clicked, this, &T::bt_kreisClick);
    connectHandler(fullfarbe, &QComboBox::activated, this, &T::fullfarbeSelect);
    connectHandler(linecolor, &QComboBox::activated, this, &T::linecolorSelect);
    connectHandler(cb_penbreite1, &QComboBox::activated, this, &T::cb_penbreite1Select);
    connectHandler(cb_grad, &QComboBox::activated, this, &T::cb_gradChange);
    // A spin box's valueChanged fires on every step, on typing, and also when the value is set in
    // code.
    connectHandler(sp_grad, &QSpinBox::valueChanged, this, &T::sp_gradChange);
    connectHandler(bt_zom_min, &QToolButton::clicked, this, &T::bt_zom_minClick);
    connectHandler(cb_zoom, &QComboBox::activated, this, &T::cb_zoomChange);

    // The panel.
    connectHandler(btn_print, &QPushButton::clicked, this, &T::btn_printClick);
    connectHandler(btn_help_ed, &QPushButton::clicked, this, &T::btn_help_edClick);
    connectHandler(AdvToolButton1, &QPushButton::clicked, this, &T::AdvToolButton1Click);
    // Clicking a section head has no parent item, so only clicks on entries reach
    // slb_1SubItemClick. For example, the third entry of the second section arrives as (1, 2).
    connectHandler(slb_1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        if (QTreeWidgetItem* head = item->parent())
            slb_1SubItemClick(slb_1->indexOfTopLevelItem(head), head->indexOfChild(item));
    });
    connectHandler(lb_shape, &QListWidget::itemClicked, this, &T::lb_shapeClick);
    connectHandler(lb_shape, &QListWidget::itemDoubleClicked, this, &T::lb_shapeDblClick);

    // The page.
    connectHandler(dtp_1, &platform::PageDocument::selectionChanged, this, &T::dtp_1SelectionChanged);
    connectHandler(dtp_1View, &platform::PageView::clicked, this, &T::dtp_1Click);
    connectHandler(dtp_1View, &platform::PageView::doubleClicked, this, &T::dtp_1DblClick);
    connectHandler(dtp_1View, &platform::PageView::mouseMoved, this, &T::dtp_1MouseMove);
    // The shape list follows shapes that leave the page or come back (delete, undo, clear).
    connect(dtp_1, &platform::PageDocument::changed, this, [this] {
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        // The queued call is bound to this window as context, so it is dropped if the window is
        // destroyed before the event loop reaches it.
        QMetaObject::invokeMethod(this, [this] { refreshShapeList(); }, Qt::QueuedConnection);
    });
}

void Tfrmdtp::showEvent(QShowEvent* event)
{
    platform::Form::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window. Only a
    // show requested by the program maximizes the window and runs FormShow, so restoring the
    // window does not reload the page and drop the user's changes.
    if (!event->spontaneous()) {
        setWindowState(windowState() | Qt::WindowMaximized);
        platform::runHandler([this] { FormShow(); });
    }
}

void Tfrmdtp::FormShow()
{
    // resetTools comes first because makeControls creates the late controls that the later steps
    // use. clearPage must run before dtp_standard, which appends to the current page; without it,
    // the standard form's items would pile up on each show.
    resetTools();
    clearPage();
    dtp_standard();
}

void Tfrmdtp::resetTools()
{
    // makeControls is inherited from the form base; the late controls are made on the first show,
    // before the presets below touch them.
    makeControls();
    cb_grad->setCurrentIndex(-1);
    // Index 4 of the font-size list ("6", "7", "8", "9", "10", ...) is "10".
    cb_fontsize->setCurrentIndex(4);
    Fontbox->setText(QStringLiteral("Arial"));
}

void Tfrmdtp::clearPage()
{
    dtp_1->clearPage();
    // The page-item register is cleared together with the page, so no removed shape keeps a
    // page-item number.
    m_pageItems.clear();
}

void Tfrmdtp::Beenden1Click() { close(); }

void Tfrmdtp::btn_help_edClick() { platform::showHelpTopic(shared::kHelpFormular); }

void Tfrmdtp::btn_printClick()
{
    // The page at its true size on the printer the user chooses.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Formular"));
    platform::PrintDialog dialog;
    // A cancelled print dialog just returns, without an error.
    if (!dialog.execute(printer))
        return;
    // A failed print is thrown as an error naming the chosen printer, not ignored.
    if (!platform::printPages(printer, *dtp_1))
        throw platform::KontavoError(
            QStringLiteral("Die Seite konnte nicht gedruckt werden (Drucker \"%1\").").arg(printer.printerName()));
}

void Tfrmdtp::AdvToolButton1Click()
{
    // Without a property window there is nothing to show. Otherwise its labels are emptied before
    // it opens modally; selection changes fill them again.
    if (!info_eigen)
        return;
    info_eigen->clearLabels();
    info_eigen->showModal();
}

// ---- page events -------------------------------------------------------------------------------

void Tfrmdtp::dtp_1SelectionChanged()
{
    if (info_eigen)
        info_eigen->fillFromShape(dtp_1->lastSelectedShape());
}

// Only polygon and text shapes are matched to the shape list. Shapes without an entry, such as
// page items from a loaded form, leave the list selection as it was. Clearing the selection first
// leaves exactly the clicked shape's entry selected.
void Tfrmdtp::dtp_1Click()
{
    platform::PageShape* shape = dtp_1->lastSelectedShape();
    if (!shape)
        return;
    if (dynamic_cast<platform::PolygonShape*>(shape) || dynamic_cast<platform::TextShape*>(shape)) {
        if (QListWidgetItem* entry = entryOfShape(shape)) {
            lb_shape->clearSelection();
            entry->setSelected(true);
            lb_shape->setCurrentItem(entry);
        }
    }
    // For a text shape, the property window also shows its font size, formatted by numberText.
    if (auto* text = dynamic_cast<platform::TextShape*>(shape); text && info_eigen)
        info_eigen->lbl_fontsize->setText(designer::numberText(text->fontSize()));
}

void Tfrmdtp::dtp_1DblClick()
{
    // A read-only page ignores double clicks, and only a picture shape opens the file dialog.
    if (dtp_1->isReadOnly())
        return;
    auto* picture = dynamic_cast<platform::BitmapShape*>(dtp_1->lastSelectedShape());
    if (!picture)
        return;
    platform::OpenPictureDialog dialog;
    dialog.Title = QStringLiteral("Neues Logo laden");
    // The filter pairs a caption and a pattern, separated by "|", one pair per picture type.
    dialog.Filter = QStringLiteral("JPG image (*.jpg)|*.jpg|GIF image (*.gif)|*.gif|Windows bitmap (*.bmp)|*.bmp");
    dialog.DefaultExt = QStringLiteral(".bmp");
    if (!dialog.execute())
        return;
    // The chosen path is kept before the picture loads, so a further form saved later records it
    // as its logo.
    logoPath = dialog.FileName;
    picture->loadFromFile(dialog.FileName);
}

void Tfrmdtp::showPosition(const platform::PageShape& shape) { showPositionTexts(designer::positionTexts(shape)); }

void Tfrmdtp::showPositionTexts(const designer::PositionTexts& texts)
{
    if (!controlsMade()) // saving the standard form at start-up, before the window was shown
        return;
    ed_left->setText(texts.left);
    ed_top->setText(texts.top);
    ed_width->setText(texts.width);
    ed_height->setText(texts.height);
}

// Runs on every mouse move over the page, so while a shape is dragged its position and size boxes
// follow it live.
void Tfrmdtp::dtp_1MouseMove()
{
    // With several shapes selected, the last one in the selection list is the one shown.
    const QList<platform::PageShape*> selected = dtp_1->selectedShapes();
    if (!selected.isEmpty()) // the last selected shape's values remain
        showPosition(*selected.last());
}
