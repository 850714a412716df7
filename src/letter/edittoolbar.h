#pragma once
// The tool bar above each editor of the letter window: font, size, text and background colour,
// undo and redo, cut/copy/paste, zoom, character styles, alignment, super- and subscript, line
// spacing, paragraph background, bullets, select all and "Text löschen". The closing panel's bar
// and the letter panel's bar differ only in their controls' names and in "Text löschen".
#include "platform/toolselector.h"

#include <QSpinBox>
#include <QToolButton>
#include <QWidget>

namespace platform {
class FontSelector;
class RichTextEditor;
}

// The 40 colours of the colour selectors, in palette order.
const QVector<QColor>& selectorPalette();
// The zoom items of the zoom selector and their percentages.
const QStringList& zoomItems();
int zoomPercent(int item);

class EditorToolbar : public QWidget {
    Q_OBJECT
public:
    enum Kind { Letter, Closing };
    EditorToolbar(Kind kind, platform::RichTextEditor* editor, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    platform::RichTextEditor* editor() const { return m_editor; }

    platform::FontSelector* font;
    QSpinBox* fontSize;
    platform::ColorSelector* textColor;
    platform::ColorSelector* background;
    QToolButton* undo;
    QToolButton* redo;
    platform::ToolSelector* clipboard;
    platform::ToolSelector* zoom;
    QToolButton* bold;
    QToolButton* italic;
    QToolButton* underline;
    QToolButton* left;
    QToolButton* centre;
    QToolButton* right;
    QToolButton* superscript;
    QToolButton* subscript;
    platform::ToolSelector* lineSpacing;
    QToolButton* paragraphBackground;
    QToolButton* bullet;
    QToolButton* selectAll;
    QToolButton* clearText;

    // --- commands ---
    void fontChosen();
    void fontSizeChanged();
    void textColorSelected(int item);
    void backgroundSelected(int item);
    void clipboardSelected(int item);
    void zoomSelected(int item);
    void boldClick();
    void italicClick();
    void underlineClick();
    void leftClick();
    void centreClick();
    void rightClick();
    void superscriptClick();
    void subscriptClick();
    // The face of the line-spacing selector: shows the prompt, applies nothing.
    void lineSpacingClick();
    // "Zeilenabstant Ganzer Text" (0) and "Abstand ab nächste Zeile" (1).
    void lineSpacingSelected(int item);
    void paragraphBackgroundClick();
    void bulletClick();
    void selectAllClick();
    void clearTextClick();

private:
    // Runs "More Colors..." for a selector; false when the dialog was cancelled.
    bool moreColors(platform::ColorSelector* selector);

    Kind m_kind;
    platform::RichTextEditor* m_editor;
};
