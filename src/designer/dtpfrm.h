#pragma once
// The form designer `frmdtp`: the invoice page as an A4 page document `dtp_1`, on which the 65 page
// items lie as shapes, built from the default form or loaded from the standard form, and written
// back as layout files ("mstand.ini" with "img.ini", or a further form "*.for").
#include "designer/formbuild.h"
#include "designer/formwords.h"
#include "platform/form.h"

#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenuBar;
class QShowEvent;

namespace platform {
class ComboBox;
class IniFile;
class PageDocument;
class PageShape;
class PageView;
}

class Tfrmdtp : public platform::Form {
    Q_OBJECT
public:
    explicit Tfrmdtp(QWidget* parent = nullptr);

    // The page document and its view.
    platform::PageDocument* dtp_1;
    platform::PageView* dtp_1View;

    // Tools that the form commands preset.
    platform::ComboBox* Fontbox;
    QComboBox* cb_fontsize;
    QComboBox* cb_grad;

    // Position and size of the selection; display only, and the channel through which the layout
    // writers take positions and sizes.
    QLineEdit* ed_left;
    QLineEdit* ed_top;
    QLineEdit* ed_width;
    QLineEdit* ed_height;

    QMenuBar* MainMenu1;
    QAction* m_save;         // "Speichern als Formular"
    QAction* m_saveStandard; // "Speichern als Standardformular"
    QAction* Beenden1;       // "Beenden"

    // The picture the user last chose for a picture shape in this run; stored as "Logo" in
    // further forms.
    QString logoPath;

    // Appends the built-in default form to the current page.
    void dtp_standard_alle();
    // Appends the standard form "mstand.ini" to the current page.
    void dtp_standard();

    // A program folder without "mstand.ini" gets one written from the built-in default form, so
    // that the preview and the designer start from the standard layout. Nothing happens when the
    // file is there, or when the default form cannot be built (the standard logo missing: the
    // designer reports that when it is used).
    void standardformular_bereitstellen();

    // "Speichern als Formular": writes the page into a "*.for" file the user chooses.
    void m_saveClick();
    // "Speichern als Standardformular": writes the page into "mstand.ini" and "img.ini".
    void m_saveStandardClick();

    // On every show: presets the tools, clears the page and loads the standard form.
    void FormShow();
    // The rotation box to no entry, the font size to "10", the font to "Arial".
    void resetTools();
    // Fills the property window's labels from the last selected shape.
    void dtp_1SelectionChanged();
    void Beenden1Click();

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
    void showEvent(QShowEvent* event) override;

private:
    void writePolygonKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape);
    void writeLineKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape);
    void writeTextKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape);
    void writePictureKeys(platform::IniFile& ini, const QString& section, const platform::PageShape& shape,
                          platform::IniFile* img);
    void showPosition(float left, float top, float width, float height);

    designer::PageItemMap m_pageItems;
};

extern Tfrmdtp* frmdtp;
