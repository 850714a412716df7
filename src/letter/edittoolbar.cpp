/*
 * Builds the tool bar that sits above a rich-text editor and turns each control's signal into a
 * command on that editor. The constructor creates the controls, gives each one an object name that
 * depends on the bar's kind, lays them out in one row and connects them through
 * platform::connectHandler to the command methods. Afterwards every button and selector hands the
 * keyboard focus back to the editor. The bar's only shared state is m_editor and the checked
 * states of the toggle buttons, which the alignment and super/subscript handlers keep mutually
 * exclusive by hand. The Letter and Closing kinds differ only in the object names and in what
 * "Text löschen" removes.
 */
#include "letter/edittoolbar.h"

#include "letter/meld_1.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/handler.h"
#include "platform/page/wincolor.h"
#include "platform/richtext/richtexteditor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTextCursor>

namespace {

// A flat (auto-raised) button owned by parent through Qt's parent–child ownership. It is checkable
// only when toggle is true, so only those buttons report a changed isChecked() in their click
// handlers.
QToolButton* toolButton(QWidget* parent, const QString& name, const QString& text, const QString& hint,
                        bool toggle = false)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setCheckable(toggle);
    button->setAutoRaise(true);
    return button;
}

// Four lines set left, centred or right: the picture of an alignment button.
QIcon alignmentIcon(Qt::Alignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(QColor(40, 40, 40), 1.5));
    const int lengths[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const int length = lengths[i];
        // The line lengths alternate 14 and 9, drawn at y = 2, 6, 10 and 14. For a 9-pixel line,
        // AlignRight gives x = 15 - 9 = 6, so the line runs from 6 to 14. AlignHCenter gives x =
        // (16 - 9) / 2 = 3, running from 3 to 11. Any other alignment starts at x = 1.
        const int x = alignment & Qt::AlignRight ? 15 - length : alignment & Qt::AlignHCenter ? (16 - length) / 2 : 1;
        painter.drawLine(x, 2 + i * 4, x + length - 1, 2 + i * 4);
    }
    return QIcon(pixmap);
}

} // namespace

const QVector<QColor>& selectorPalette()
{
    // Built once on first call; every call returns the same 40 entries (six rows of six plus four)
    // by reference.
    static const QVector<QColor> colors = {
        {0, 0, 0},       {153, 51, 0},    {51, 51, 0},     {0, 51, 0},      {0, 51, 102},    {0, 0, 128},
        {51, 51, 53},    {51, 51, 51},    {128, 0, 0},     {255, 102, 0},   {128, 128, 0},   {0, 128, 0},
        {0, 128, 128},   {0, 0, 255},     {102, 102, 153}, {128, 128, 128}, {255, 0, 0},     {255, 153, 0},
        {153, 204, 0},   {51, 153, 102},  {51, 204, 204},  {51, 102, 255},  {128, 0, 128},   {153, 153, 153},
        {255, 0, 255},   {255, 204, 0},   {255, 255, 0},   {0, 255, 0},     {0, 255, 255},   {0, 204, 255},
        {153, 51, 102},  {192, 192, 192}, {255, 153, 204}, {255, 204, 153}, {255, 255, 153}, {204, 255, 204},
        {204, 255, 255}, {153, 204, 255}, {204, 153, 255}, {255, 255, 255},
    };
    return colors;
}

const QStringList& zoomItems()
{
    // Parallel to the percents table in zoomPercent: the item at index i zooms to percents[i].
    // Adding or moving an item means changing both tables and the bound of 9.
    static const QStringList items = {
        QStringLiteral("Ganze Seite"), QStringLiteral("Doppelseite"), QStringLiteral("300 %"),
        QStringLiteral("150 %"),       QStringLiteral("100 %"),       QStringLiteral("80 %"),
        QStringLiteral("70 %"),        QStringLiteral("60 %"),        QStringLiteral("50 %"),
    };
    return items;
}

int zoomPercent(int item)
{
    static const int percents[] = {14, 20, 300, 150, 100, 80, 70, 60, 50};
    // Item 0 gives 14, item 2 gives 300. Any index outside 0 to 8, such as -1 or 9, falls back to
    // 100.
    return item >= 0 && item < 9 ? percents[item] : 100;
}

EditorToolbar::EditorToolbar(Kind kind, platform::RichTextEditor* editor, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_editor(editor)
{
    const bool closing = kind == Closing;
    // The letter bar takes the first name and the closing bar the second, for example "cb_font"
    // versus "cb_font2".
    auto name = [closing](const char* letter, const char* closingName) {
        return QString::fromLatin1(closing ? closingName : letter);
    };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);

    font = new platform::FontSelector(this);
    font->setObjectName(name("cb_font", "cb_font2"));
    font->setToolTip(QStringLiteral("Schriften"));
    font->setMaxVisibleItems(8);
    font->setCurrentFont(QFont(QStringLiteral("Arial")));
    font->setMaximumWidth(180);
    fontSize = new QSpinBox(this);
    fontSize->setObjectName(name("sp_fontsize", "cb_fontsize2"));
    fontSize->setToolTip(QStringLiteral("Schriftgröße"));
    fontSize->setRange(6, 150);
    // These starting values are set before the handlers are connected below, so they do not reach
    // the editor.
    fontSize->setValue(10);
    textColor = new platform::ColorSelector(this);
    textColor->setObjectName(name("btn_textfarbe", "btn_textfarbe2"));
    textColor->setToolTip(QStringLiteral("Textfarbe"));
    textColor->setColors(selectorPalette());
    textColor->setColor(Qt::black);
    textColor->setText(QStringLiteral("A"));
    background = new platform::ColorSelector(this);
    background->setObjectName(name("btn_hdgrundfarbe", "cb_hdfarbe2"));
    background->setToolTip(QStringLiteral("Text Hintergrund"));
    background->setColors(selectorPalette());
    background->setColor(Qt::yellow);
    undo = toolButton(this, name("btn_undo", "btn_undo2"), QStringLiteral("↶"), QStringLiteral("Rückgängig"));
    redo = toolButton(this, name("btn_redo", "btn_redo2"), QStringLiteral("↷"), QStringLiteral("Widerrufen"));
    clipboard = new platform::ToolSelector(this);
    clipboard->setObjectName(name("btn_copy_cut", "btn_copypaste2"));
    clipboard->setToolTip(QStringLiteral("Auschneiden, Kopieren, Einfügen"));
    clipboard->setText(QStringLiteral("✂"));
    clipboard->setItems({QStringLiteral("Ausschneiden"), QStringLiteral("Kopieren"), QStringLiteral("Einfügen")});
    zoom = new platform::ToolSelector(this);
    zoom->setObjectName(name("btn_zoom", "btn_ed_zoom"));
    zoom->setToolTip(QStringLiteral("zoomen"));
    zoom->setText(QStringLiteral("Zoom"));
    zoom->setItems(zoomItems());
    bold = toolButton(this, name("btn_fett", "btn_fett2"), QStringLiteral("F"), QStringLiteral("fett"), true);
    italic = toolButton(this, name("btn_kursiv", "btn_kursiv2"), QStringLiteral("K"), QStringLiteral("kursiv"), true);
    underline = toolButton(this, name("btn_underline", "btn_underline2"), QStringLiteral("U"),
                           QStringLiteral("unterstrichen"), true);
    // A single font copy is reused for all three buttons. Each flag is reset before the next one
    // is set, so italic is not also bold and underline is not also italic.
    QFont f = bold->font();
    f.setBold(true);
    bold->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    italic->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    underline->setFont(f);
    left = toolButton(this, name("btn_links", "btn_links2"), QString(), QStringLiteral("links ausrichten"), true);
    centre = toolButton(this, name("btn_mitte", "btn_mitte2"), QString(), QStringLiteral("mitte ausrichten"), true);
    right = toolButton(this, name("btn_rechts", "btn_rechts2"), QString(), QStringLiteral("rechts ausrichten"), true);
    left->setIcon(alignmentIcon(Qt::AlignLeft));
    centre->setIcon(alignmentIcon(Qt::AlignHCenter));
    right->setIcon(alignmentIcon(Qt::AlignRight));
    superscript = toolButton(this, name("btn_hoch", "btn_hoch2"), QStringLiteral("x²"), QStringLiteral("hochstellen"), true);
    subscript = toolButton(this, name("btn_tief", "btn_tief2"), QStringLiteral("x₂"), QStringLiteral("tiefstellen"), true);
    lineSpacing = new platform::ToolSelector(this);
    lineSpacing->setObjectName(name("btn_zeilenabst", "btn_zeilenabst2"));
    lineSpacing->setToolTip(QStringLiteral("Zeilenabstand ändern"));
    lineSpacing->setText(QStringLiteral("↕"));
    lineSpacing->setItems({QStringLiteral("Zeilenabstant Ganzer Text"), QStringLiteral("Abstand ab nächste Zeile")});
    paragraphBackground = toolButton(this, name("btn_hdgrund", "btn_hdgrund2"), QStringLiteral("▦"),
                                     QStringLiteral("Texthintergrund ändern"));
    bullet = toolButton(this, name("btn_bullet", "btn_bullet2"), QStringLiteral("•"), QStringLiteral("Texthintergrund ändern"));
    selectAll = toolButton(this, name("btn_select", "btn_select2"), QStringLiteral("▭"), QStringLiteral("Alles markieren"), true);
    clearText = toolButton(this, name("btn_lsh", "btn_lsh2"), QStringLiteral("⌫"), QStringLiteral("Text löschen"));

    // The list order is the left-to-right order of the row. The stretch added after it keeps the
    // controls packed to the left.
    for (QWidget* w : std::initializer_list<QWidget*>{font, fontSize, textColor, background, undo, redo, clipboard, zoom,
                                                      bold, italic, underline, left, centre, right, superscript,
                                                      subscript, lineSpacing, paragraphBackground, bullet, selectAll,
                                                      clearText})
        row->addWidget(w);
    row->addStretch(1);

    using platform::connectHandler;
    connectHandler(font, &QComboBox::textActivated, this, &EditorToolbar::fontChosen);
    connectHandler(fontSize, &QSpinBox::valueChanged, this, &EditorToolbar::fontSizeChanged);
    connectHandler(textColor, &platform::ColorSelector::selected, this, &EditorToolbar::textColorSelected);
    connectHandler(background, &platform::ColorSelector::selected, this, &EditorToolbar::backgroundSelected);
    connectHandler(undo, &QToolButton::clicked, this, [this] { m_editor->undo(); });
    connectHandler(redo, &QToolButton::clicked, this, [this] { m_editor->redo(); });
    connectHandler(clipboard, &platform::ToolSelector::selected, this, &EditorToolbar::clipboardSelected);
    connectHandler(zoom, &platform::ToolSelector::selected, this, &EditorToolbar::zoomSelected);
    connectHandler(bold, &QToolButton::clicked, this, &EditorToolbar::boldClick);
    connectHandler(italic, &QToolButton::clicked, this, &EditorToolbar::italicClick);
    connectHandler(underline, &QToolButton::clicked, this, &EditorToolbar::underlineClick);
    connectHandler(left, &QToolButton::clicked, this, &EditorToolbar::leftClick);
    connectHandler(centre, &QToolButton::clicked, this, &EditorToolbar::centreClick);
    connectHandler(right, &QToolButton::clicked, this, &EditorToolbar::rightClick);
    connectHandler(superscript, &QToolButton::clicked, this, &EditorToolbar::superscriptClick);
    connectHandler(subscript, &QToolButton::clicked, this, &EditorToolbar::subscriptClick);
    // lineSpacing reacts both to a click on its face and to choosing one of its items.
    connectHandler(lineSpacing, &QToolButton::clicked, this, &EditorToolbar::lineSpacingClick);
    connectHandler(lineSpacing, &platform::ToolSelector::selected, this, &EditorToolbar::lineSpacingSelected);
    connectHandler(paragraphBackground, &QToolButton::clicked, this, &EditorToolbar::paragraphBackgroundClick);
    connectHandler(bullet, &QToolButton::clicked, this, &EditorToolbar::bulletClick);
    connectHandler(selectAll, &QToolButton::clicked, this, &EditorToolbar::selectAllClick);
    connectHandler(clearText, &QToolButton::clicked, this, &EditorToolbar::clearTextClick);

    // After a button or a selector, typing goes on in the text.
    for (QToolButton* button : findChildren<QToolButton*>())
        connect(button, &QToolButton::clicked, m_editor, [this] { m_editor->setFocus(); });
    for (platform::ToolSelector* selector : {clipboard, zoom, lineSpacing})
        connect(selector, &platform::ToolSelector::selected, m_editor, [this] { m_editor->setFocus(); });
    for (platform::ColorSelector* selector : {textColor, background})
        connect(selector, &platform::ColorSelector::selected, m_editor, [this] { m_editor->setFocus(); });
    connect(font, &QComboBox::textActivated, m_editor, [this] { m_editor->setFocus(); });
}

// Reads the combo box's current text rather than the text the signal carries.
void EditorToolbar::fontChosen() { m_editor->setFontName(font->currentText()); }

void EditorToolbar::fontSizeChanged() { m_editor->setFontSize(fontSize->value()); }

bool EditorToolbar::moreColors(platform::ColorSelector* selector)
{
    platform::ColorDialog dialog;
    // The dialog starts at the selector's colour, or at black when that colour is invalid,
    // converted to and from the platform's colour form.
    dialog.Color = platform::toWinColor(selector->color().isValid() ? selector->color() : QColor(Qt::black));
    if (!dialog.execute())
        return false;
    // The selector takes the new colour only when the dialog was accepted. A cancel leaves it
    // unchanged.
    selector->setColor(platform::fromWinColor(dialog.Color));
    return true;
}

void EditorToolbar::textColorSelected(int item)
{
    // A cancelled "More Colors..." applies nothing. Otherwise the editor gets whatever colour the
    // selector now holds.
    if (item == textColor->moreColorsItem() && !moreColors(textColor))
        return;
    // Without a selection the text is left alone, but the selector keeps the chosen colour for the
    // next use.
    if (m_editor->hasSelection())
        m_editor->setTextColor(textColor->color());
}

void EditorToolbar::backgroundSelected(int item)
{
    if (item == background->moreColorsItem() && !moreColors(background))
        return;
    if (m_editor->hasSelection())
        m_editor->setTextBackground(background->color());
}

void EditorToolbar::clipboardSelected(int item)
{
    // The indexes follow the order of setItems in the constructor: 0 cuts, 1 copies, 2 pastes. Any
    // other index does nothing.
    if (item == 0)
        m_editor->cut();
    else if (item == 1)
        m_editor->copy();
    else if (item == 2)
        m_editor->paste();
}

void EditorToolbar::zoomSelected(int item) { m_editor->setZooming(zoomPercent(item)); }

// A checkable button has already toggled when clicked is emitted, so isChecked() is the new state
// of the style bit.
void EditorToolbar::boldClick() { m_editor->setStyleBit(platform::StyleBold, bold->isChecked()); }
void EditorToolbar::italicClick() { m_editor->setStyleBit(platform::StyleItalic, italic->isChecked()); }
void EditorToolbar::underlineClick() { m_editor->setStyleBit(platform::StyleUnderline, underline->isChecked()); }

void EditorToolbar::leftClick()
{
    // The alignment is set only when the button ends up checked. Unchecking it leaves the
    // paragraph's alignment as it was, while the other two buttons are always unchecked.
    if (left->isChecked())
        m_editor->setAlignment(Qt::AlignLeft);
    centre->setChecked(false);
    right->setChecked(false);
}

void EditorToolbar::centreClick()
{
    if (centre->isChecked())
        m_editor->setAlignment(Qt::AlignHCenter);
    left->setChecked(false);
    right->setChecked(false);
}

void EditorToolbar::rightClick()
{
    if (right->isChecked())
        m_editor->setAlignment(Qt::AlignRight);
    centre->setChecked(false);
    left->setChecked(false);
}

void EditorToolbar::superscriptClick()
{
    // Unchecks the other button first, then sets or clears only the superscript bit from this
    // button's state.
    subscript->setChecked(false);
    m_editor->setStyleBit(platform::StyleSuperscript, superscript->isChecked());
}

void EditorToolbar::subscriptClick()
{
    superscript->setChecked(false);
    m_editor->setStyleBit(platform::StyleSubscript, subscript->isChecked());
}

// The value asked for is discarded.
void EditorToolbar::lineSpacingClick() { melder->askValue(); }

void EditorToolbar::lineSpacingSelected(int item)
{
    // The question is asked before the item is examined, so it appears for every item, including
    // ones that are neither 0 nor 1.
    const int value = melder->askValue();
    if (item == 0) {
        // Only the body gets the spacing; header and footer stay as they are.
        m_editor->setActiveBlock(platform::TextBlock::Body);
        m_editor->selectAll();
        m_editor->setLineSpacing(lineSpacingTwips(value));
        m_editor->setFocus();
    } else if (item == 1) {
        // Applies to the current cursor position or selection, with no select-all first.
        m_editor->setSpaceAfter(spaceAfterTwips(value));
    }
}

void EditorToolbar::paragraphBackgroundClick()
{
    platform::ColorDialog dialog;
    // The dialog starts at white every time, not at the paragraph's current background. A cancel
    // changes nothing.
    dialog.Color = platform::winRgb(255, 255, 255);
    if (!dialog.execute())
        return;
    m_editor->setParagraphBackground(platform::fromWinColor(dialog.Color));
    // Asks the viewport to repaint so the new background shows at once.
    m_editor->viewport()->update();
}

void EditorToolbar::bulletClick() { m_editor->setBullets(); }

void EditorToolbar::selectAllClick()
{
    m_editor->setActiveBlock(platform::TextBlock::Body);
    m_editor->selectAll();
    // The button is checkable but is unchecked right away, so it acts as a momentary button.
    selectAll->setChecked(false);
}

void EditorToolbar::clearTextClick()
{
    m_editor->setActiveBlock(platform::TextBlock::Body);
    // The closing bar removes only the selected text of the body. With no selection it does
    // nothing and keeps the rest of the text.
    if (m_kind == Closing) {
        QTextCursor cursor = m_editor->textCursor();
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
            m_editor->setTextCursor(cursor);
        }
        return;
    }
    // The letter bar empties the whole body and refills it with 19 empty paragraphs.
    m_editor->clearBody();
    m_editor->insertParagraphs(19);
}
