// The editor tool bars and the line-spacing prompt.
#include "letter/abschlus.h"
#include "letter/edittoolbar.h"
#include "letter/meld_1.h"
#include "platform/dialogs.h"
#include "platform/page/wincolor.h"
#include "platform/richtext/paragraphs.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/richtextfile.h"
#include "platform/richtext/tables.h"
#include "workbench/kontavo.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTextBlock>
#include <QTextList>
#include <QtTest>
#include <functional>

using namespace platform;

namespace {

// Fixture for one test: the member folder is built before the constructor body, so the logo copy
// lands in it, and it outlives the destructor body, so the windows are destroyed while that folder
// still exists.
struct Bench {
    testsupport::ProgramFolder folder;
    Bench()
    {
        // The logo is copied before createWindows runs, so it is already in the program folder
        // when the windows are built.
        QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file("stlogo.bmp"));
        workbench::createWindows();
        // Runs once per bench, so each test starts from a cleared colour dialog rather than
        // whatever an earlier test scripted into it.
        ColorDialog::clear();
    }
    ~Bench()
    {
        // Only a shown letter window is closed, and that happens before destroyWindows tears the
        // windows down.
        if (abschl_brief->isVisible())
            abschl_brief->close();
        workbench::destroyWindows();
    }
    // Opens a mode and writes "Hallo Welt" into the body with "Welt" selected.
    EditorToolbar* open(const QString& caption)
    {
        // A window that is still open is closed first, so a second open call (as in the clear-text
        // test) shows the window again under the new caption.
        if (abschl_brief->isVisible())
            abschl_brief->close();
        abschl_brief->setCaption(caption);
        abschl_brief->show();
        // Only the exact caption "Abschluss" picks the closing toolbar; any other caption, such as
        // "brief", picks the letter toolbar.
        EditorToolbar* bar = caption == QLatin1String("Abschluss") ? abschl_brief->tb_abschluss : abschl_brief->tb_brief;
        RichTextEditor* editor = bar->editor();
        editor->insertText("Hallo Welt");
        QTextCursor c = editor->textCursor();
        // The cursor ends after "Hallo Welt" at position 10; moving four left with KeepAnchor
        // selects positions 6 to 10, which is "Welt".
        c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 4);
        editor->setTextCursor(c);
        return bar;
    }
};

// A cursor's charFormat describes the character before its position. With selectionStart 6,
// position 7 therefore reads 'W' and not the space before the selection.
QTextCharFormat selectedFormat(RichTextEditor* editor)
{
    QTextCursor c = editor->textCursor();
    c.setPosition(c.selectionStart() + 1);
    return c.charFormat();
}

// Answers the line-spacing prompt with value once it is shown.
void answerPrompt(int value)
{
    // The handler is registered before the action that opens the prompt, and it runs when that
    // modal prompt appears. It sets the value and then confirms, so the test never blocks on the
    // dialog.
    testsupport::onNextModal([value](QWidget*) {
        melder->cb_z->setValue(value);
        melder->btn_mOk->click();
    });
}

// One toolbar scenario: name labels the data row, act works the toolbar, and check reports whether
// the editor or toolbar shows the expected result afterwards.
struct Case {
    const char* name;
    std::function<void(EditorToolbar&)> act;
    std::function<bool(EditorToolbar&, RichTextEditor&)> check;
};

const std::vector<Case>& cases()
{
    // Built once as a static, so commands_data and commands see the same order, and the index
    // stored in each row picks the same case in both.
    static const std::vector<Case> all = {
        {"font",
         [](EditorToolbar& b) { b.font->setCurrentFont(QFont("Courier New")); b.fontChosen(); },
         [](EditorToolbar& b, RichTextEditor& e) { return selectedFormat(&e).fontFamilies().toStringList().value(0) == b.font->currentText(); }},
        {"size", [](EditorToolbar& b) { b.fontSize->setValue(14); },
         [](EditorToolbar&, RichTextEditor& e) { return selectedFormat(&e).fontPointSize() == 14; }},
        {"size held to 6..150", [](EditorToolbar& b) { b.fontSize->setValue(400); },
         [](EditorToolbar& b, RichTextEditor& e) { return b.fontSize->value() == 150 && selectedFormat(&e).fontPointSize() == 150; }},
        {"text colour from the palette", [](EditorToolbar& b) { b.textColor->choose(2); },
         [](EditorToolbar&, RichTextEditor& e) { return selectedFormat(&e).foreground().color() == QColor(153, 51, 0); }},
        {"text colour More Colors",
         [](EditorToolbar& b) { ColorDialog::scriptAnswer(winRgb(1, 2, 3)); b.textColor->choose(41); },
         [](EditorToolbar& b, RichTextEditor& e) {
             // Item 41 is the More Colors entry, which is the one after the 40-colour palette. It
             // opens the dialog, and the dialog returns the scripted winRgb(1, 2, 3).
             return b.textColor->color() == QColor(1, 2, 3) && selectedFormat(&e).foreground().color() == QColor(1, 2, 3);
         }},
        {"text colour More Colors cancelled",
         [](EditorToolbar& b) { ColorDialog::scriptAnswer(std::nullopt); b.textColor->choose(41); },
         [](EditorToolbar& b, RichTextEditor& e) {
             // A cancelled dialog leaves the button black and puts no foreground brush on the
             // selection.
             return b.textColor->color() == QColor(Qt::black) && selectedFormat(&e).foreground().style() == Qt::NoBrush;
         }},
        {"background from the palette", [](EditorToolbar& b) { b.background->choose(27); },
         [](EditorToolbar&, RichTextEditor& e) { return selectedFormat(&e).background().color() == QColor(255, 255, 0); }},
        {"bold", [](EditorToolbar& b) { b.bold->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return e.styleBits() == StyleBold; }},
        {"bold twice", [](EditorToolbar& b) { b.bold->click(); b.bold->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return e.styleBits() == 0; }},
        {"italic and underline keep each other",
         [](EditorToolbar& b) { b.italic->click(); b.underline->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return e.styleBits() == (StyleItalic | StyleUnderline); }},
        {"centre releases left and right",
         [](EditorToolbar& b) { b.left->click(); b.right->click(); b.centre->click(); },
         [](EditorToolbar& b, RichTextEditor& e) {
             // Alignment is masked to its horizontal bits, so vertical or other flags in the block
             // format do not fail the comparison.
             return !b.left->isChecked() && !b.right->isChecked() && b.centre->isChecked()
                 && (e.textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
         }},
        {"right", [](EditorToolbar& b) { b.right->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return (e.textCursor().blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignRight; }},
        {"superscript releases the subscript button",
         [](EditorToolbar& b) { b.subscript->click(); b.superscript->click(); },
         [](EditorToolbar& b, RichTextEditor& e) {
             return !b.subscript->isChecked() && b.superscript->isChecked() && e.styleBits() == StyleSuperscript;
         }},
        {"superscript up again", [](EditorToolbar& b) { b.superscript->click(); b.superscript->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return e.styleBits() == 0; }},
        {"zoom whole page", [](EditorToolbar& b) { b.zoom->choose(0); },
         [](EditorToolbar&, RichTextEditor& e) { return e.zooming() == 14; }},
        {"zoom double page", [](EditorToolbar& b) { b.zoom->choose(1); },
         [](EditorToolbar&, RichTextEditor& e) { return e.zooming() == 20; }},
        {"zoom 50 %", [](EditorToolbar& b) { b.zoom->choose(8); },
         [](EditorToolbar&, RichTextEditor& e) { return e.zooming() == 50; }},
        {"undo and redo", [](EditorToolbar& b) { b.bold->click(); b.undo->click(); },
         [](EditorToolbar& b, RichTextEditor& e) {
             // Undo is checked before redo is clicked, because the redo click inside check would
             // otherwise hide whether undo worked.
             const bool undone = e.styleBits() == 0;
             b.redo->click();
             return undone && (styleBits(selectedFormat(&e)) & StyleBold);
         }},
        {"cut", [](EditorToolbar& b) { b.clipboard->choose(0); },
         [](EditorToolbar&, RichTextEditor& e) {
             // Cut puts "Welt" on the clipboard and leaves "Hallo " in the body.
             return QApplication::clipboard()->text() == "Welt" && blockLines(e.activeText()).contains("Hallo ");
         }},
        {"copy and paste", [](EditorToolbar& b) { b.clipboard->choose(1); b.editor()->moveToEnd(); b.clipboard->choose(2); },
         [](EditorToolbar&, RichTextEditor& e) { return blockLines(e.activeText()).contains("Hallo WeltWelt"); }},
        {"bullets", [](EditorToolbar& b) { b.bullet->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return e.textCursor().block().textList() != nullptr; }},
        {"paragraph background", [](EditorToolbar& b) { ColorDialog::scriptAnswer(winRgb(204, 255, 204)); b.paragraphBackground->click(); },
         [](EditorToolbar&, RichTextEditor& e) { return e.textCursor().blockFormat().background().color() == QColor(204, 255, 204); }},
        {"select all", [](EditorToolbar& b) { b.editor()->setActiveBlock(TextBlock::Header); b.selectAll->click(); },
         [](EditorToolbar& b, RichTextEditor& e) {
             const QTextCursor c = e.textCursor();
             // characterCount counts the final paragraph separator, so a selection of the whole
             // body ends one position earlier. Select all also moves the active block from Header
             // to Body and leaves its button unchecked.
             return e.activeBlock() == TextBlock::Body && c.selectionStart() == 0
                 && c.selectionEnd() == e.document()->body()->characterCount() - 1 && !b.selectAll->isChecked();
         }},
    };
    return all;
}

} // namespace

class TestEditorToolbar : public QObject {
    Q_OBJECT
private slots:
    // Each case appears twice, once for each caption, with row names such as "brief: bold".
    void commands_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("index");
        for (const char* caption : {"Abschluss", "brief"})
            for (int i = 0; i < int(cases().size()); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(caption, cases()[i].name))) << QString(caption) << i;
    }
    // Each row builds a fresh Bench, so every case starts from new windows and the same "Welt"
    // selection.
    void commands()
    {
        QFETCH(QString, caption);
        QFETCH(int, index);
        Bench bench;
        EditorToolbar* bar = bench.open(caption);
        const Case& c = cases()[index];
        c.act(*bar);
        QVERIFY(c.check(*bar, *bar->editor()));
    }

    void controlsCarryTheProgramsNamesAndHints()
    {
        Bench bench;
        // makeControls runs before the names, tool tips and items are read.
        abschl_brief->makeControls();
        QCOMPARE(abschl_brief->btn_fett2->objectName(), QStringLiteral("btn_fett2"));
        QCOMPARE(abschl_brief->btn_fett->objectName(), QStringLiteral("btn_fett"));
        QCOMPARE(abschl_brief->cb_hdfarbe2->toolTip(), QStringLiteral("Text Hintergrund"));
        QCOMPARE(abschl_brief->btn_copy_cut->toolTip(), QStringLiteral("Auschneiden, Kopieren, Einfügen"));
        QCOMPARE(abschl_brief->btn_zeilenabst2->items(),
                 QStringList({"Zeilenabstant Ganzer Text", "Abstand ab nächste Zeile"}));
        QCOMPARE(abschl_brief->btn_hdgrundfarbe->color(), QColor(Qt::yellow));
        // A 40-entry palette puts More Colors at item 41, and the More Colors case relies on that
        // number.
        QCOMPARE(selectorPalette().size(), 40);
        QCOMPARE(abschl_brief->btn_textfarbe->moreColorsItem(), 41);
    }

    // Bold with no selection must affect only the text typed next. With "Hallo Welt" followed by
    // "fett", only the new word is bold.
    void boldWithoutSelectionAppliesToWhatIsTypedNext()
    {
        Bench bench;
        EditorToolbar* bar = bench.open("brief");
        // Moving to the end drops the "Welt" selection, so nothing already in the block is
        // selected when bold is clicked.
        bar->editor()->moveToEnd();
        bar->bold->click();
        bar->editor()->insertText("fett");
        QTextCursor c = bar->editor()->textCursor();
        QCOMPARE(styleBits(c.charFormat()), int(StyleBold));
        // StartOfBlock then Right places the cursor after 'H', so charFormat reads that first
        // character, which must stay plain.
        c.movePosition(QTextCursor::StartOfBlock);
        c.movePosition(QTextCursor::Right);
        QCOMPARE(styleBits(c.charFormat()), 0);
    }

    // Without a selection, choosing palette item 17 still turns the button red, but the character
    // typed next gets no foreground brush.
    void colourWithoutSelectionChangesNothing()
    {
        Bench bench;
        EditorToolbar* bar = bench.open("brief");
        bar->editor()->moveToEnd();
        bar->textColor->choose(17);
        bar->editor()->insertText("x");
        QCOMPARE(bar->textColor->color(), QColor(255, 0, 0));
        QCOMPARE(bar->editor()->textCursor().charFormat().foreground().style(), Qt::NoBrush);
    }

    void promptValueIsReadAsPoints_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("lineSpacing");
        QTest::addColumn<int>("spaceAfter");
        // The rows read the value as points at 20 twips each, so 10 gives 200. Line spacing is
        // raised to at least 6 points (3 gives 120) while space after is not (3 gives 60). Values
        // are held to 150 points (260 gives 3000), and 0 or negative values give 0.
        QTest::newRow("10 points") << 10 << 200 << 200;
        QTest::newRow("0 is single spacing, no space") << 0 << 0 << 0;
        QTest::newRow("below 6 points raised") << 3 << 120 << 60;
        QTest::newRow("260 held to 150 points") << 260 << 3000 << 3000;
        QTest::newRow("negative") << -5 << 0 << 0;
    }
    void promptValueIsReadAsPoints()
    {
        QFETCH(int, value);
        QFETCH(int, lineSpacing);
        QFETCH(int, spaceAfter);
        QCOMPARE(lineSpacingTwips(value), lineSpacing);
        QCOMPARE(spaceAfterTwips(value), spaceAfter);
    }

    void wholeTextSpacingKeepsHeaderAndFooter_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("closing toolbar") << "Abschluss";
        QTest::newRow("letter toolbar") << "brief";
    }
    void wholeTextSpacingKeepsHeaderAndFooter()
    {
        QFETCH(QString, caption);
        Bench bench;
        EditorToolbar* bar = bench.open(caption);
        RichTextEditor* editor = bar->editor();
        // The header and footer fingerprint is taken before any spacing change, so the later
        // comparison shows that whole-text spacing left them alone.
        const QString header = writeHeaderAndFooter(editor);
        // The answer is scripted before choose, since choose opens the modal prompt. The answer 20
        // is expected as 400 twips on every body block.
        answerPrompt(20);
        bar->lineSpacing->choose(0);
        QCOMPARE(writeHeaderAndFooter(editor), header);
        for (QTextBlock b = editor->document()->body()->begin(); b.isValid(); b = b.next())
            QCOMPARE(lineSpacing(b.blockFormat()), 400);
        QCOMPARE(melder->cb_z->value(), 20); // the prompt keeps its value

        answerPrompt(10);
        bar->lineSpacing->choose(1);
        // Item 1 applies the answer 10 as 200 twips of space after, on the cursor's block only.
        QCOMPARE(spaceAfter(editor->textCursor().blockFormat()), 200);

        // The face only asks.
        const int before = lineSpacing(editor->textCursor().blockFormat());
        answerPrompt(30);
        // A click on the button face with 30 scripted must leave the block's line spacing as it
        // was.
        bar->lineSpacing->click();
        QCOMPARE(lineSpacing(editor->textCursor().blockFormat()), before);
    }

    // Clearing differs by toolbar: the closing one keeps 18 body blocks ending in "Hallo ". The
    // letter one leaves 20 empty blocks and keeps the header and the footer's one table.
    void clearTextDiffersBetweenTheToolbars()
    {
        Bench bench;
        EditorToolbar* closing = bench.open("Abschluss");
        closing->clearText->click();
        QCOMPARE(blockLines(closing->editor()->document()->body()).last(), QStringLiteral("Hallo "));
        QCOMPARE(closing->editor()->document()->body()->blockCount(), 18);

        EditorToolbar* letter = bench.open("brief");
        letter->clearText->click();
        RichTextEditor* editor = letter->editor();
        QCOMPARE(editor->document()->body()->blockCount(), 20);
        QCOMPARE(editor->document()->body()->toPlainText().trimmed(), QString());
        QCOMPARE(tablesOf(editor->document()->footer()).size(), 1);
        QVERIFY(!editor->document()->header()->isEmpty());
    }

private:
    // The fingerprint joins header lines with '|', adds '#', then the footer lines and the
    // footer's table count. Text and table changes alter it; formatting changes do not.
    static QString writeHeaderAndFooter(RichTextEditor* editor)
    {
        return blockLines(editor->document()->header()).join('|') + "#" + blockLines(editor->document()->footer()).join('|')
            + QString::number(tablesOf(editor->document()->footer()).size());
    }
};

// QTEST_MAIN creates a full application, which the editor windows need; it is not the GUI-less
// variant.
QTEST_MAIN(TestEditorToolbar)
#include "tst_edittoolbar.moc"
