#pragma once
// The logo designer `logo`: a small page `dtp_bild` (210 x 40 mm at the start) on which the user
// composes the company logo from texts, special texts, lines, frames, ellipses and pictures, and
// stores it as a design file ("*.bld"), as a picture or as the standard logo "stlogo.bmp". The
// window keeps its page for the whole run.
//
// Property commands act on the first or the last selected shape of the page (in page order), as
// each handler says; with none, or one of another kind, they do nothing. Every change goes into
// the page's undo history.
#include "platform/form.h"

#include <QList>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QSlider;
class QSpinBox;
class QToolButton;

namespace designer {
class ColourSelector;
}

namespace platform {
class ColorDialog;
class FontSelector;
class PageDocument;
class PageShape;
class PageView;
class ToolSelector;
}

class Tlogo : public platform::Form {
    Q_OBJECT
public:
    explicit Tlogo(QWidget* parent = nullptr);
    ~Tlogo() override;

    platform::PageDocument* dtp_bild = nullptr;
    platform::PageView* dtp_bildView = nullptr;

    platform::ToolSelector* btn_save = nullptr;
    platform::ToolSelector* btn_load = nullptr;
    platform::ToolSelector* btn_edit = nullptr;
    QToolButton* btn_help_l = nullptr;

    platform::FontSelector* Fontbox = nullptr;
    QComboBox* cb_fontsize = nullptr;
    designer::ColourSelector* textColor2 = nullptr;
    QToolButton* btn_fett = nullptr;
    QToolButton* btn_kursiv = nullptr;
    QToolButton* btn_underline = nullptr;
    QToolButton* btn_textlinks = nullptr;
    QToolButton* btn_textmitte = nullptr;
    QToolButton* btn_textrechts = nullptr;

    QToolButton* bt_text = nullptr;
    QToolButton* bt_bild = nullptr;
    QToolButton* bt_line = nullptr;
    QToolButton* bt_rect = nullptr;
    QToolButton* bt_r_rect = nullptr;
    QToolButton* bt_kreis = nullptr;
    QToolButton* bt_drei = nullptr;
    QToolButton* bt_pentagon = nullptr;
    QToolButton* bt_line2 = nullptr;
    platform::ToolSelector* bt_sptext = nullptr;
    QToolButton* bt_zom_pl = nullptr;
    QToolButton* bt_zom_min = nullptr;

    QComboBox* cb_zoom = nullptr;
    QComboBox* cb_zoom_render = nullptr;
    QComboBox* cb_bildgroesse = nullptr;
    QSlider* trb_alpha = nullptr;
    designer::ColourSelector* fullfarbe = nullptr;
    designer::ColourSelector* linecolor = nullptr;
    QComboBox* cb_penstyle = nullptr;
    QComboBox* cb_penbreite = nullptr;
    QSpinBox* sp_pen = nullptr;
    QComboBox* brStyle = nullptr;
    QSpinBox* sp_grad = nullptr;
    QComboBox* cb_grad = nullptr;

    QFrame* pn_shape = nullptr;
    QLineEdit* ed_shapetext = nullptr;
    QSpinBox* sp_kurve = nullptr;
    QSpinBox* sp_wavy_L = nullptr;
    QCheckBox* chk_wl = nullptr;
    QSpinBox* sp_wavy_am = nullptr;
    QCheckBox* chk_wa = nullptr;
    QFrame* pn_shape2 = nullptr;
    QSpinBox* sp_width = nullptr;
    QSpinBox* sp_height = nullptr;

    platform::ColorDialog* ColorDialog2 = nullptr;

    // The 17 check buttons of which a click sets every other one up.
    QList<QToolButton*> buttonGroup() const { return m_group; }

    // ---- handlers ----------------------------------------------------------------------------
    void cb_bildgroesseChange();
    void cb_zoomChange();
    void cb_zoom_renderChange();
    void bt_zom_plClick();
    void bt_zom_minClick();

    void bt_textClick();
    void bt_bildClick();
    void bt_lineClick();
    void bt_rectClick();
    void bt_r_rectClick();
    void bt_kreisClick();
    void bt_dreiClick();
    void bt_pentagonClick();
    void bt_line2Click();
    void bt_sptextSelect(int item);
    void bt_sptextClick();

    void FontboxSelect();
    void cb_fontsizeSelect();
    void textColor2Select(int item);
    void btn_fettClick();
    void btn_kursivClick();
    void btn_underlineClick();
    void btn_textlinksClick();
    void btn_textmitteClick();
    void btn_textrechtsClick();

    void linecolorSelect(int item);
    void fullfarbeSelect(int item);
    void trb_alphaChange();
    // Pressing and releasing the slider bracket a drag of it as one undo step.
    void trb_alphaPressed();
    void trb_alphaReleased();
    void cb_penbreiteSelect();
    void sp_penChange();
    void cb_penstyleSelect() {}
    void brStyleSelect() {}
    void sp_gradChange();
    void cb_gradChange();

    void ed_shapetextExit();
    void sp_kurveChange();
    void sp_wavy_LChange();
    void sp_wavy_amChange();
    void sp_widthChange();
    void sp_heightChange();

    void dtp_bildSelectionChanged();
    // A double click on a text or a special text asks for its text ("Doppelklick" invites it).
    void dtp_bildDblClick();
    void btn_editSelect(int item);
    void btn_saveSelect(int item);
    void btn_loadSelect(int item);
    void btn_help_lClick();

    // The first and the last selected shape of the page, in page order (null when none).
    platform::PageShape* firstSelected() const;
    platform::PageShape* lastSelected() const;

    // The pen width in millimetres that an entry of cb_penbreite states; a negative value for
    // an entry without a width ("More Lines").
    static double penWidthOfEntry(int entry);

protected:
    // Everything but the page dtp_bild, which is there from the start.
    void makeLateControls() override;

private:
    void buildControls();
    void connectHandlers();
    // A click on a check button of the group: every other one goes up.
    void groupClick(QToolButton* clicked);
    // Runs a change of shapes as one undo step.
    void change(platform::PageShape* shape, const std::function<void()>& apply);
    // Hands a new shape to the page for insertion at the next click or by dragging.
    void insert(std::unique_ptr<platform::PageShape> shape, bool byDragging);
    // The colour of a selector after a choice: for the more-colours entry the colour dialog is
    // asked once; OK makes its colour the selector's colour.
    int chosenColor(designer::ColourSelector* selector, int item);
    void showPanel(QFrame* panel, bool on);
    void showZoomEntry();

    QList<QToolButton*> m_group;
};

extern Tlogo* logo;
