#pragma once
// The form designer `frmdtp`: the window in which the user arranges the invoice page. The page is an
// A4 page document `dtp_1` on which the 65 page items lie as shapes, built from the default form
// or loaded from the standard form or a further form, edited with the mouse, the tool bars and the
// menus, and written back as layout files ("mstand.ini" with "img.ini", or a further form "*.for").
#include "designer/formbuild.h"
#include "designer/formwords.h"
#include "platform/form.h"

#include <QComboBox>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QMenuBar;
class QPushButton;
class QShowEvent;
class QSpinBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace platform {
class ComboBox;
class FontSelector;
class IniFile;
class PageDocument;
class PageEditorView;
class PageShape;
class PageView;
class PolygonShape;
class TextShape;
}

namespace designer {

struct PositionTexts;

// A colour selector of the tool bars: 42 entries, 0 "Automatic", 1 to 40 fixed colours, 41 the
// more-colours entry that asks the colour dialog. `color` is the selector's current colour.
class ColourSelector : public QComboBox {
    Q_OBJECT
public:
    ColourSelector(const QString& moreCaption, int initialColour, QWidget* parent = nullptr);
    int color;
    // The selector's colour after choosing an entry: the entry's colour, or for the more-colours
    // entry the colour dialog's choice (its current colour when the dialog is cancelled).
    int choose(int entry);
    void showPopup() override;
};

} // namespace designer

class Tfrmdtp : public platform::Form {
    Q_OBJECT
public:
    explicit Tfrmdtp(QWidget* parent = nullptr);

    // The page document and its view (inside the editor with rulers).
    platform::PageDocument* dtp_1 = nullptr;
    platform::PageEditorView* dtp_1Editor = nullptr;
    platform::PageView* dtp_1View = nullptr;

    // First tool bar.
    QToolButton* m_btn_beenden = nullptr;
    QToolButton* btn_save = nullptr;
    QToolButton* btn_load = nullptr;
    platform::FontSelector* Fontbox = nullptr;
    QComboBox* cb_fontsize = nullptr;
    designer::ColourSelector* textColor2 = nullptr;
    QToolButton* btn_style = nullptr;
    QToolButton* btn_textinks = nullptr;
    QToolButton* btn_textmitte = nullptr;
    QToolButton* btn_textrechts = nullptr;
    QComboBox* cb_zoom_render = nullptr;
    // Second tool bar.
    QToolButton* bt_text = nullptr;
    QToolButton* bt_bild = nullptr;
    QToolButton* bt_line = nullptr;
    QToolButton* bt_rect = nullptr;
    QToolButton* bt_kreis = nullptr;
    designer::ColourSelector* fullfarbe = nullptr;
    designer::ColourSelector* linecolor = nullptr;
    QComboBox* cb_penbreite1 = nullptr;
    QComboBox* cb_grad = nullptr;
    QSpinBox* sp_grad = nullptr;
    QToolButton* bt_zom_pl = nullptr;
    QToolButton* bt_zom_min = nullptr;
    QComboBox* cb_zoom = nullptr;

    // Panel at the right.
    QPushButton* btn_print = nullptr;
    QPushButton* btn_help_ed = nullptr;
    QTreeWidget* slb_1 = nullptr;    // the field list: eight sections of entries
    QListWidget* lb_shape = nullptr; // the shapes added with the drawing tools
    // Position and size of the selection; display only.
    QLineEdit* ed_left = nullptr;
    QLineEdit* ed_top = nullptr;
    QLineEdit* ed_width = nullptr;
    QLineEdit* ed_height = nullptr;
    QPushButton* AdvToolButton1 = nullptr; // "Info  Format"

    // Menus.
    QMenuBar* MainMenu1 = nullptr;
    QAction* m_oben = nullptr;         // "Öffnen"
    QAction* m_save = nullptr;         // "Speichern als Formular"
    QAction* m_saveStandard = nullptr; // "Speichern als Standardformular"
    QAction* Beenden1 = nullptr;       // "Beenden"
    QAction* Rckgngig1 = nullptr;      // "Rückgängig"
    QAction* Widerrufen1 = nullptr;    // "Widerrufen"
    QAction* Lschen1 = nullptr;        // "Löschen" (no action)
    QAction* Gruppieren1 = nullptr;
    QAction* Gruppeaufheben1 = nullptr;
    QAction* IndenVordergrund1 = nullptr;
    QAction* IndenHintergrund1 = nullptr;
    QAction* EinSchrittvor1 = nullptr;
    QAction* EinSchrittzurck1 = nullptr;
    QAction* Linie1 = nullptr;
    QAction* RechteckRahmen1 = nullptr;
    QAction* KreisEllipse1 = nullptr;
    QAction* Text1 = nullptr;
    QAction* Bild1 = nullptr; // no action
    QAction* StandardFormular1 = nullptr;
    QAction* AktuellesFormular1 = nullptr;
    QAction* WeiteresFormularffnen1 = nullptr;
    // The page's pop-up menu.
    QMenu* PopupMenu1 = nullptr;
    QAction* p_rueck = nullptr;
    QAction* p_wieder = nullptr;
    QAction* p_del = nullptr;
    QAction* p_group = nullptr;
    QAction* p_ungroup = nullptr;
    QAction* p_vorderg = nullptr;
    QAction* p_hinterg = nullptr;
    QAction* p_schrittvor = nullptr;
    QAction* p_schrittzurueck = nullptr;
    QAction* p_allemarkieren = nullptr;

    // The picture the user last chose for a picture shape in this run; stored as "Logo" in
    // further forms.
    QString logoPath;

    // ---- building and loading the page ----------------------------------------------------------
    // Appends the built-in default form to the current page.
    void dtp_standard_alle();
    // Appends the standard form "mstand.ini" to the current page.
    void dtp_standard();
    // Asks for a further form ("*.for") and appends its items to the current page.
    void dtp_weiteres_form();

    // A program folder without "mstand.ini" gets one written from the built-in default form, so
    // that the preview and the designer start from the standard layout. Nothing happens when the
    // file is there, or when the default form cannot be built (the standard logo missing: the
    // designer reports that when it is used).
    void standardformular_bereitstellen();

    // ---- form load and save commands ------------------------------------------------------------
    void m_obenClick();                   // "Öffnen": a page document ("*.hsf")
    void m_saveClick();                   // "Speichern als Formular"
    void m_saveStandardClick();           // "Speichern als Standardformular"
    void StandardFormular1Click();        // "Standard  Formular"
    void AktuellesFormular1Click();       // "Aktuelles  Formular"
    void WeiteresFormularffnen1Click();   // "Weiteres Formular öffnen"
    void StandardFormular2Click();        // the default form without a mode change (no control)
    // Selects each shape in turn and fills the position edits and the property labels from it
    // (alignments as numbers); afterwards no shape is selected.
    void propertyRefreshPass();

    // ---- the window ------------------------------------------------------------------------------
    // On every show: presets the tools, clears the page and loads the standard form.
    void FormShow();
    // The rotation box to no entry, the font size to "10", the font to "Arial".
    void resetTools();
    void Beenden1Click();
    void btn_help_edClick();
    void btn_printClick();
    void AdvToolButton1Click();

    // ---- page events -----------------------------------------------------------------------------
    // Fills the property window's labels from the last selected shape.
    void dtp_1SelectionChanged();
    void dtp_1Click();
    void dtp_1DblClick();
    void dtp_1MouseMove();

    // ---- field list, shape list, tools -----------------------------------------------------------
    // Deselects every shape of the page.
    void dtp_ShapeCount();
    // The empty-data marker on the last selected text shape.
    void dtp_AShapeLeer();
    void slb_1SubItemClick(int section, int entry);
    void bt_textClick();
    void bt_lineClick();
    void bt_rectClick();
    void bt_kreisClick();
    void bt_bildClick();
    void lb_shapeClick();
    void lb_shapeDblClick();
    void p_delClick();
    // The shape a shape-list entry stands for (null when it is not on the page) and the entry of a
    // shape (null when it has none).
    platform::PageShape* shapeOfEntry(const QListWidgetItem* entry) const;
    QListWidgetItem* entryOfShape(const platform::PageShape* shape) const;

    // ---- property commands -----------------------------------------------------------------------
    void FontboxSelect();
    void cb_fontsizeSelect();
    void btn_styleSelect(int entry);
    void btn_textinksClick();
    void btn_textmitteClick();
    void btn_textrechtsClick();
    void textColor2Select(int entry);
    void fullfarbeSelect(int entry);
    void linecolorSelect(int entry);
    void cb_penbreite1Select();
    void cb_gradChange();
    void sp_gradChange();
    void cb_zoomChange();
    void cb_zoom_renderChange();
    void bt_zom_minClick();
    void p_rueckClick();
    void Wieder1Click();
    void p_groupClick();
    void p_ungroupClick();
    void p_vordergClick();
    void p_hintergClick();
    void EinSchrittvor1Click();
    void EinSchrittzurck1Click();
    void p_allemarkierenClick();

    // The converters between font styles and alignments and their words.
    static QString FontStyletoStr(platform::FontStyle style) { return designer::FontStyletoStr(style); }
    static platform::FontStyle StrtoFontStyle(const QString& word) { return designer::StrtoFontStyle(word); }
    static QString AligmentToStr(int alignment) { return designer::AligmentToStr(alignment); }
    static platform::TextAlignment StrToAligment(const QString& word) { return designer::StrToAligment(word); }

    // Which page item a shape is (-1 for a shape that no form builder or loader made). Builders and
    // loaders register each item they add.
    int pageItemOf(const platform::PageShape* shape) const;
    void registerPageItem(const platform::PageShape* shape, int index);
    designer::PageItemMap& pageItems() { return m_pageItems; }

    // The field section number of each shape of the current page, by page index. A page item is
    // written to its own section "AText" + item number wherever it stands in the page order, so that
    // deleting, restacking or a missing item never moves the values of other items to another
    // section; shapes that are no page item follow from section 65 on, in page order. A page without
    // any registered page item is written in page order.
    QVector<int> layoutSections() const;

    // Writes the page as a layout file: a further form (with "Logo") when img is null, the standard
    // form (with the picture's edges also in section "Bild" of img) otherwise.
    void writeLayout(platform::IniFile& ini, platform::IniFile* img);

protected:
    // Menus, tool bars and the panel, made when the window is first shown or its tools are reset;
    // the page and its view are there from the start.
    void makeLateControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBars();
    void buildPanel();
    void buildMenus();
    void connectHandlers();
    void showPosition(const platform::PageShape& shape);
    void showPositionTexts(const designer::PositionTexts& texts);
    // Clears the page and the page-item register.
    void clearPage();
    // A drawing tool: names the shape, hands it to the page and adds its shape-list entry.
    void useTool(std::unique_ptr<platform::PageShape> shape, const QString& kindWord);
    // Gives the drawn shapes a loaded form brought back their entries in the shape list, as the
    // tools that made them did.
    void listDrawnShapes();
    void refreshShapeList();
    platform::TextShape* lastText() const;
    platform::PolygonShape* lastPolygon() const;
    // Records a change of the last selected shape as one undo step.
    void changeLast(platform::PageShape* shape, const std::function<void()>& change);

    designer::PageItemMap m_pageItems;
    bool m_refreshQueued = false;
};

extern Tfrmdtp* frmdtp;
