// The form designer window as a user meets it: field list, tools and shape list, property
// commands, form load and save commands, further forms, page documents and printing.
#include "designer/designertables.h"
#include "designer/dtpfrm.h"
#include "designer/formbuild.h"
#include "designer/infoeig1.h"
#include "designer/layoutkeys.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/handler.h"
#include "platform/inifile.h"
#include "platform/page/documentfile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "platform/page/wincolor.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QStandardPaths>
#include <QtTest>

using designer::FormValues;
using platform::PageShape;
using platform::TextShape;

namespace {

// The no-break space U+00A0, which the page amount texts use between the amount and the currency
// word.
const QChar kNb(0x00A0);

// Fixed form values in comma-decimal form, passed unchanged to the loaders and the designer. The
// tests compare the amount texts on the page against these strings through onPage.
FormValues values()
{
    FormValues v;
    v.az = QStringLiteral("3");
    v.skPro = QStringLiteral("2");
    v.mwPro = QStringLiteral("19");
    v.netto = QStringLiteral("12,50");
    v.skonto = QStringLiteral("0,25");
    v.zwsumme = QStringLiteral("12,25");
    v.mwst = QStringLiteral("2,33");
    v.brutto = QStringLiteral("14,58");
    v.azsumme = QStringLiteral("500,00");
    v.endsumme = QStringLiteral("9,58");
    v.waehrung = QStringLiteral("Euro");
    v.rechnungLbl = QStringLiteral("Schlussrechnung");
    return v;
}

// Builds the text an amount item is expected to show. The amount is right-aligned in twelve
// characters by leading spaces, followed by two no-break spaces and "Euro". For example, "500,00"
// has six characters, so it gets six spaces in front.
QString onPage(const QString& amount) { return QString(12 - amount.size(), QLatin1Char(' ')) + amount + kNb + kNb + "Euro"; }

// Writes a small 40 by 8 BMP filled with one colour, so that loaders and file dialogs find a real
// picture. QVERIFY in a void helper only returns from the helper, so a failed save is reported but
// does not stop the calling test.
void writeLogo(const QString& path)
{
    QImage logo(40, 8, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    QVERIFY(logo.save(path, "BMP"));
}

// The dynamic_cast yields null for any shape that is not a text shape. Callers either check for
// null or rely on the named item being a text shape.
TextShape* text(PageShape* shape) { return dynamic_cast<TextShape*>(shape); }

// Linear search in page order that returns the first shape with that name. It returns null when no
// shape has the name, which is why the tests QVERIFY the result before using it.
PageShape* named(const platform::PageDocument& doc, const QString& name)
{
    for (int i = 0; i < doc.shapeCount(); ++i)
        if (doc.shape(i)->name() == name)
            return doc.shape(i);
    return nullptr;
}

// The item shapes by number, from the map a loader filled.
QHash<int, PageShape*> byItem(const platform::PageDocument& doc, const designer::PageItemMap& items)
{
    // A shape is kept only if its id is a key of the map. Shapes the loader did not record, such
    // as ones added later, are skipped. If two ids map to the same number, the later shape in page
    // order wins.
    QHash<int, PageShape*> result;
    for (int n = 0; n < doc.shapeCount(); ++n)
        if (items.contains(doc.shape(n)->id()))
            result.insert(items.value(doc.shape(n)->id()), doc.shape(n));
    return result;
}

} // namespace

// The designer window and its info window live in the global pointers frmdtp and info_eigen. Each
// test that needs them builds them itself, either through openDesigner or by hand, and cleanup
// deletes them after every test function.
class TestDesigner : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_folder;

    // A designer on the default form with an editable page.
    void openDesigner()
    {
        // The program folder comes first, and the logo is written into it before the form is
        // loaded. That way the standard form finds its picture when it loads.
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        writeLogo(m_folder->file("stlogo.bmp"));
        // The info window is created before the designer loads its form. The load's refresh pass
        // writes into its labels, as refreshPassShowsAlignmentAsNumber checks.
        info_eigen = new Tinfo_eigen;
        frmdtp = new Tfrmdtp;
        frmdtp->makeControls();
        frmdtp->StandardFormular1Click();
        // Dialog scripts and records are cleared after loading the default form. Later assertions
        // on asked() or lastText() then see only what the test itself caused.
        platform::MessageBox::clear();
        platform::FileDialog::clear();
        platform::ColorDialog::clear();
    }

private slots:
    // Qt Test calls this after every test function. Pointers are reset to null so that the next
    // test starts from nothing. Tests that never open the designer leave them null, and deleting
    // null does nothing.
    void cleanup()
    {
        delete frmdtp;
        frmdtp = nullptr;
        delete info_eigen;
        info_eigen = nullptr;
        m_folder.reset();
    }

    // ---- field list --------------------------------------------------------------------------

    void fieldListSelectsByNameAndMarks_data()
    {
        // A section is an index into designer::fieldSections(). The entry is matched by caption,
        // the selection is checked by shape name, and the last column says whether the click
        // should mark the shape.
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("selects");
        QTest::addColumn<bool>("marks");
        QTest::newRow("Titel Rechnung / Bruttosumme") << 2 << "Bruttosumme" << "bsumme" << false;
        QTest::newRow("Daten Absender / Telefon") << 4 << "Telefon" << "dtel" << true;
        QTest::newRow("Daten Absender / Steuer-Nr") << 4 << "Steuer-Nr" << "dstnr" << false;
        QTest::newRow("Daten Absender / Bankname") << 4 << "Bankname" << "dbank" << false;
        QTest::newRow("Daten Rechnung / MwSt") << 6 << "MwSt" << "dmwst" << false;
        QTest::newRow("Daten Rechnung / Zwischensumme") << 6 << "Zwischensumme" << "dzw" << true;
        QTest::newRow("Daten Empfänger / Land_Plz_Ort") << 5 << "Land_Plz_Ort" << "dort" << true;
        QTest::newRow("Bild und Formen / Logo text") << 7 << "Logo text" << "dbildtext" << false;
        QTest::newRow("Bild und Formen / Logo") << 7 << "Logo" << "bildstandard" << false;
    }
    void fieldListSelectsByNameAndMarks()
    {
        QFETCH(int, section);
        QFETCH(QString, entry);
        QFETCH(QString, selects);
        QFETCH(bool, marks);
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        // Selecting an unrelated shape first makes the later count of one prove that the click
        // dropped the earlier selection.
        doc.select(doc.shape(0)); // a click deselects everything first
        const auto& entries = designer::fieldSections()[section].entries;
        int index = -1;
        // No break, so if a caption occurs twice in a section the last index is used.
        for (int i = 0; i < entries.size(); ++i)
            if (QString::fromUtf8(entries[i].caption) == entry)
                index = i;
        QVERIFY(index >= 0);
        PageShape* target = named(doc, selects);
        QVERIFY(target);
        // The text is recorded before the click so the check below can tell a kept text from the
        // placeholder.
        const QString before = text(target) ? text(target)->text() : QString();
        frmdtp->slb_1SubItemClick(section, index);
        QCOMPARE(doc.selectedCount(), 1);
        QCOMPARE(doc.lastSelectedShape(), target);
        if (TextShape* t = text(target)) {
            // A marked text gets font colour 255, an unmarked one keeps 0.
            QCOMPARE(t->fontColor(), marks ? 255 : 0);
            // The windows show no data here, so a marked text reads "Keine Daten".
            QCOMPARE(t->text(), marks && before.isEmpty() ? QStringLiteral("Keine Daten") : before);
        }
    }

    // Two things are checked here: marking a text that already has content leaves that content in
    // place, and after a save and reload the field list no longer selects anything.
    void markerKeepsATextAndFieldListFindsNothingOnASavedForm()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        text(named(doc, "dtel"))->setText(QStringLiteral("030 123"));
        // Entry 0 of section 4 reaches dtel, the shape checked below.
        frmdtp->slb_1SubItemClick(4, 0);
        QCOMPARE(text(named(doc, "dtel"))->text(), QStringLiteral("030 123"));
        QCOMPARE(text(named(doc, "dtel"))->fontColor(), 255);
        // Saved and loaded, the items bear their section names: no entry finds a shape.
        frmdtp->m_saveStandardClick();
        frmdtp->AktuellesFormular1Click();
        // This click would select a shape on a freshly loaded default form. Here the selection
        // count stays at zero.
        frmdtp->slb_1SubItemClick(2, 3);
        QCOMPARE(doc.selectedCount(), 0);
    }

    // ---- drawing tools and the shape list ----------------------------------------------------

    void toolsNameShapesAndListEntriesThatFindEachOther()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        // The default form has 65 shapes, and the new shape and its entry are numbered from this
        // count.
        QCOMPARE(doc.shapeCount(), 65);
        frmdtp->bt_rectClick();
        frmdtp->bt_textClick(); // gives up the waiting rectangle and its entry
        // Only the text tool's entry remains, named with the current shape count, 65, so
        // "Text_65".
        QCOMPARE(frmdtp->lb_shape->count(), 1);
        QCOMPARE(frmdtp->lb_shape->item(0)->text(), QStringLiteral("Text_65"));
        QVERIFY(frmdtp->lb_shape->item(0)->isSelected());
        platform::PageView* view = frmdtp->dtp_1View;
        // The view is sized to its size hint so that the document point converted by toPixel lies
        // inside the widget and reaches its mouse handler.
        view->resize(view->sizeHint());
        QTest::mouseClick(view, Qt::LeftButton, {}, view->toPixel(QPointF(30, 120)).toPoint());
        QCOMPARE(doc.shapeCount(), 66);
        auto* placed = text(doc.shape(65));
        QVERIFY(placed);
        // The placed shape also takes its number from the count. It starts in bold arial, with its
        // left edge at the clicked x of 30.
        QCOMPARE(placed->name(), QStringLiteral("AText65"));
        QCOMPARE(placed->fontName(), QStringLiteral("arial"));
        QCOMPARE(placed->fontStyle(), platform::FontStyle(platform::FontStyleFlag::Bold));
        QCOMPARE(placed->docLeft(), 30.0f);

        // The link holds both ways, also after a rename.
        placed->setName(QStringLiteral("umbenannt"));
        // Both lookups still agree after the rename, so the link between entry and shape does not
        // depend on the shape's name.
        QCOMPARE(frmdtp->shapeOfEntry(frmdtp->lb_shape->item(0)), placed);
        QCOMPARE(frmdtp->entryOfShape(placed), frmdtp->lb_shape->item(0));
        frmdtp->lb_shape->clearSelection();
        doc.clearSelection();
        doc.select(placed);
        // A page click carries the page selection over to the list and fills the info window's
        // font size label from the selected text.
        frmdtp->dtp_1Click();
        QVERIFY(frmdtp->lb_shape->item(0)->isSelected());
        QCOMPARE(info_eigen->lbl_fontsize->text(), designer::numberText(placed->fontSize()));
        doc.clearSelection();
        // The reverse direction: a list click selects the linked shape on the page.
        frmdtp->lb_shapeClick();
        QCOMPARE(doc.lastSelectedShape(), placed);

        // "Löschen" deletes through the list; undo brings the shape and its entry back.
        frmdtp->p_delClick();
        QCOMPARE(doc.shapeCount(), 65);
        // Waiting lets queued updates run before the list is checked. The entry may be removed or
        // only hidden, and both pass.
        QTest::qWait(1);
        QVERIFY(frmdtp->lb_shape->count() == 0 || frmdtp->lb_shape->item(0)->isHidden());
        doc.undo();
        // The undo restores the count of 66.
        QCOMPARE(doc.shapeCount(), 66);
    }

    void pictureToolInsertsByDraggingWithoutListEntry()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        platform::PageView* view = frmdtp->dtp_1View;
        view->resize(view->sizeHint());
        // A file that is no picture ends the command before anything waits for the page.
        const QString broken = m_folder->file("kaputt.jpg");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("kein Bild");
        file.close();
        platform::FileDialog::scriptAnswer(broken);
        frmdtp->bt_bild->click();
        QCOMPARE(platform::FileDialog::asked().back().title, QStringLiteral("Bild Öffnen"));
        QVERIFY(platform::MessageBox::lastText().contains(broken));
        QVERIFY(!view->insertionPending());

        platform::FileDialog::scriptAnswer(m_folder->file("stlogo.bmp"));
        frmdtp->bt_bild->click();
        QVERIFY(view->insertionPending());
        // The drag goes from (20,100) to (60,110) in document units, so the picture's box is 40
        // wide and 10 high at the press point. The move in between is part of the drag.
        QTest::mousePress(view, Qt::LeftButton, {}, view->toPixel(QPointF(20, 100)).toPoint());
        QTest::mouseMove(view, view->toPixel(QPointF(40, 105)).toPoint());
        QTest::mouseRelease(view, Qt::LeftButton, {}, view->toPixel(QPointF(60, 110)).toPoint());
        auto* picture = dynamic_cast<platform::BitmapShape*>(doc.shape(doc.shapeCount() - 1));
        QVERIFY(picture);
        QCOMPARE(picture->docRect(), QRectF(20, 100, 40, 10));
        // Pictures get no entry in the shape list, unlike the text and circle tools.
        QCOMPARE(frmdtp->lb_shape->count(), 0);
    }

    void shapeDeletedElsewhereLeavesTheList()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        // The circle tool places its shape on a single click and adds one list entry.
        frmdtp->bt_kreisClick();
        frmdtp->dtp_1View->resize(frmdtp->dtp_1View->sizeHint());
        QTest::mouseClick(frmdtp->dtp_1View, Qt::LeftButton, {}, frmdtp->dtp_1View->toPixel(QPointF(50, 50)).toPoint());
        QCOMPARE(frmdtp->lb_shape->count(), 1);
        doc.clearPage(); // no undo can bring it back
        // The list entry goes away only after queued updates have run.
        QTest::qWait(1);
        QCOMPARE(frmdtp->lb_shape->count(), 0);
    }

    // ---- property commands -------------------------------------------------------------------

    void propertyCommandsActOnTheLastSelectedShape()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        auto* line = dynamic_cast<platform::LineShape*>(named(doc, "linie"));
        auto* rahmen = dynamic_cast<platform::RectangleShape*>(named(doc, "rahmen"));
        TextShape* rechnung = text(named(doc, "rechnung"));

        // Nothing selected: nothing changes.
        const QByteArray before = platform::documentFileBytes(doc);
        frmdtp->cb_penbreite1->setCurrentIndex(2);
        frmdtp->cb_penbreite1Select();
        frmdtp->btn_styleSelect(1);
        frmdtp->cb_grad->setCurrentIndex(1);
        frmdtp->cb_gradChange();
        QCOMPARE(platform::documentFileBytes(doc), before);

        doc.select(rahmen);
        doc.select(line); // last in page order
        // Only the line takes the new width. Index 14 gives it both a line width and an outline
        // width of 20, while the frame keeps its outline of 0.5.
        frmdtp->cb_penbreite1->setCurrentIndex(14);
        frmdtp->cb_penbreite1Select();
        QCOMPARE(line->lineWidth(), 20.0f);
        QCOMPARE(line->outlineWidth(), 20.0f);
        QCOMPARE(rahmen->outlineWidth(), 0.5f);

        // The more-colours entry on a line asks once; the colour is outline and line colour.
        platform::ColorDialog::scriptAnswer(111);
        frmdtp->linecolorSelect(designer::kMoreColours);
        // One dialog call for the more-colours entry. The chosen colour 111 also shows up as the
        // line's fill colour.
        QCOMPARE(platform::ColorDialog::asked().size(), size_t(1));
        QCOMPARE(line->outlineColor(), 111);
        QCOMPARE(line->fillColor(), 111);
        // With the dialog cancelled, fill colour falls back to the selector's own colour,
        // winRgb(0, 255, 0).
        platform::ColorDialog::scriptAnswer(std::nullopt); // cancelled: the selector's colour, lime
        frmdtp->fullfarbeSelect(designer::kMoreColours);
        QCOMPARE(line->fillColor(), platform::winRgb(0, 255, 0));

        // Rotation: the "links" entries set the angle, the "rechts" entries set it the other way.
        frmdtp->cb_grad->setCurrentIndex(0);
        // Index 0 is applied first, then index 1 gives 180. Index 3 then gives -90, not 180 plus
        // -90, so each entry sets the angle instead of adding to it.
        frmdtp->cb_gradChange();
        frmdtp->cb_grad->setCurrentIndex(1);
        frmdtp->cb_gradChange();
        QCOMPARE(line->docAngle(), 180.0f);
        frmdtp->cb_grad->setCurrentIndex(3);
        frmdtp->cb_gradChange();
        QCOMPARE(line->docAngle(), -90.0f);
        frmdtp->cb_grad->setCurrentIndex(5);
        frmdtp->cb_gradChange();
        QCOMPARE(line->docAngle(), -270.0f);
        // Setting the spin box alone changes the angle, with no separate change call, so its value
        // change is wired to the rotation.
        frmdtp->sp_grad->setValue(-360);
        QCOMPARE(line->docAngle(), -360.0f);

        doc.clearSelection();
        doc.select(rechnung);
        // Style entry 5 gives italic with underline, replacing the text's previous style.
        frmdtp->btn_styleSelect(5);
        QCOMPARE(rechnung->fontStyle(), platform::FontStyleFlag::Italic | platform::FontStyleFlag::Underline);
        // Right alignment also switches automatic sizing off.
        frmdtp->btn_textrechtsClick();
        QVERIFY(!rechnung->autoSize());
        QCOMPARE(rechnung->alignment(), platform::TextAlignment::Right);
        // Size entry 7 yields 14. The size is stored as a float and rounded for the comparison.
        frmdtp->cb_fontsize->setCurrentIndex(7);
        frmdtp->cb_fontsizeSelect();
        QCOMPARE(qRound(rechnung->fontSize()), 14);
        frmdtp->textColor2Select(17);
        QCOMPARE(rechnung->fontColor(), 255);
        // Every command was one undo step.
        frmdtp->p_rueckClick();
        QCOMPARE(rechnung->fontColor(), 0);
        frmdtp->Wieder1Click();
        QCOMPARE(rechnung->fontColor(), 255);
    }

    void zoomAndRenderScale()
    {
        openDesigner();
        frmdtp->cb_zoom->setCurrentIndex(3);
        frmdtp->cb_zoomChange();
        // The screen and render scales are read back as floats and compared with the exact values
        // set by zoom entry 3 and render entry 0.
        QCOMPARE(float(frmdtp->dtp_1View->screenDpm()), 11.811024f);
        frmdtp->cb_zoom_render->setCurrentIndex(0);
        frmdtp->cb_zoom_renderChange();
        QCOMPARE(float(frmdtp->dtp_1->renderDpm()), 1.9685040f);
        frmdtp->bt_zom_minClick();
        // Each zoom-out step divides by 1.1, starting at 100 percent: 100 / 1.1 = 90.909, then /
        // 1.1 = 82.645. The tolerance covers rounding.
        QVERIFY(qAbs(frmdtp->dtp_1View->zoomPercent() - 90.909) < 0.01);
        frmdtp->bt_zom_minClick();
        QVERIFY(qAbs(frmdtp->dtp_1View->zoomPercent() - 82.645) < 0.01);
    }

    void groupingAndStackingFromTheMenus()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        PageShape* a = doc.shape(0);
        PageShape* b = doc.shape(1);
        const QRectF boxA = a->docRect();
        doc.select(a);
        doc.select(b);
        // Grouping the two selected shapes replaces them with one group, so 65 becomes 64.
        // Ungrouping restores 65, and the first shape keeps its box through both steps.
        frmdtp->Gruppieren1->trigger();
        QCOMPARE(doc.shapeCount(), 64);
        frmdtp->p_ungroup->trigger();
        QCOMPARE(doc.shapeCount(), 65);
        QCOMPARE(a->docRect(), boxA);
        frmdtp->IndenVordergrund1->trigger();
        // Bringing to front moves the selected shape to the last index, 64, the top of the
        // stacking order.
        QCOMPARE(doc.shape(64), b);
        frmdtp->p_allemarkieren->trigger();
        QCOMPARE(doc.selectedCount(), 65);
    }

    // ---- form load and save commands ---------------------------------------------------------

    void loadCommandsSetModeReadOnlyAndMenu_data()
    {
        // A command is one of four load paths. The row states whether "save standard" is enabled
        // afterwards, the read-only state, whether edit mode is on, and the shape count after
        // loading.
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("saveStandardEnabled");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("editMode");
        QTest::addColumn<int>("shapes");
        QTest::newRow("Standard  Formular") << "standard" << true << false << true << 65;
        // Without the main window every amount is empty: the eleven amount items are not created.
        // The standard form as saved can be changed and saved again.
        QTest::newRow("Aktuelles  Formular") << "current" << true << false << true << 54;
        // The cancelled dialog loads nothing, so the page made by makeControls stays empty.
        QTest::newRow("Weiteres Formular öffnen, cancelled") << "further" << false << false << true << 0;
        // This load clears read-only but leaves the browse mode set before it.
        QTest::newRow("default form without mode change") << "default2" << false << false << false << 65;
    }
    void loadCommandsSetModeReadOnlyAndMenu()
    {
        QFETCH(QString, command);
        QFETCH(bool, saveStandardEnabled);
        QFETCH(bool, readOnly);
        QFETCH(bool, editMode);
        QFETCH(int, shapes);
        // Built like openDesigner but without loading a form. The designer is then put into the
        // state a further form leaves behind, so each command must undo that state itself.
        m_folder = std::make_unique<testsupport::ProgramFolder>();
        writeLogo(m_folder->file("stlogo.bmp"));
        info_eigen = new Tinfo_eigen;
        frmdtp = new Tfrmdtp;
        frmdtp->makeControls();
        frmdtp->m_saveStandard->setEnabled(false); // as after a further form
        frmdtp->dtp_1->setReadOnly(true);
        frmdtp->dtp_1->setViewMode(platform::PageDocument::ViewMode::Browse);
        // The font size box is moved off "10" so that resetting it to "10" can be observed.
        frmdtp->cb_fontsize->setCurrentIndex(0);
        if (command == QLatin1String("standard"))
            frmdtp->StandardFormular1->trigger();
        else if (command == QLatin1String("current"))
            frmdtp->AktuellesFormular1->trigger();
        else if (command == QLatin1String("further"))
            frmdtp->WeiteresFormularffnen1->trigger(); // the dialog answers Abbrechen
        else
            frmdtp->StandardFormular2Click();
        // None of the load paths shows a message box, including the cancelled dialog.
        QVERIFY(platform::MessageBox::asked().empty());
        QCOMPARE(frmdtp->m_saveStandard->isEnabled(), saveStandardEnabled);
        QCOMPARE(frmdtp->dtp_1->isReadOnly(), readOnly);
        QCOMPARE(frmdtp->dtp_1->viewMode() == platform::PageDocument::ViewMode::Edit, editMode);
        QCOMPARE(frmdtp->dtp_1->shapeCount(), shapes);
        QCOMPARE(frmdtp->cb_fontsize->currentText(), QStringLiteral("10"));
        // Every load leaves the page with nothing selected.
        QCOMPARE(frmdtp->dtp_1->selectedCount(), 0);
    }

    void refreshPassShowsAlignmentAsNumber()
    {
        openDesigner(); // "Standard  Formular" ran the pass
        // Without a selection the refresh pass writes the raw number "0". With a shape selected
        // the same label reads "Links".
        QCOMPARE(info_eigen->lbl_aligment->text(), QStringLiteral("0")); // item 64, left
        // 148 is the left edge the refresh pass shows after the load.
        QCOMPARE(frmdtp->ed_left->text(), QStringLiteral("148"));        // the frame, the one rectangle
        frmdtp->dtp_1->select(frmdtp->dtp_1->shape(0));
        QCOMPARE(info_eigen->lbl_aligment->text(), QStringLiteral("Links"));
    }

    void furtherFormRoundTrip()
    {
        openDesigner();
        const QString logo = m_folder->file("firma.bmp");
        writeLogo(logo);
        platform::PageDocument& doc = *frmdtp->dtp_1;
        doc.select(named(doc, "bildstandard"));
        platform::FileDialog::scriptAnswer(logo);
        // With the logo selected, a double-click opens a file dialog and takes the picked file as
        // the new logo path.
        frmdtp->dtp_1DblClick();
        QCOMPARE(frmdtp->logoPath, logo);
        text(named(doc, "rechnung"))->setFontStyle(platform::FontStyleFlag::Italic);
        const QString form = m_folder->file("kunde.for");
        platform::FileDialog::scriptAnswer(form);
        frmdtp->m_save->trigger();

        // Loaded as a further form with other values: positions and styles from the file,
        // values live, the differences of further forms applied.
        platform::FileDialog::scriptAnswer(form);
        frmdtp->WeiteresFormularffnen1Click();
        QCOMPARE(platform::FileDialog::asked().back().title, QStringLiteral("Formular laden"));
        QCOMPARE(platform::FileDialog::asked().back().filter, QStringLiteral("Formulardatei (*.for)|*.for"));
        QVERIFY(platform::MessageBox::asked().empty());
        // 54 shapes instead of 65: the eleven amount items are not created without values. Items
        // are named by number, so shape 0 is "AText0", with the italic style saved from
        // "rechnung".
        QCOMPARE(doc.shapeCount(), 54); // the windows hold no amounts
        QCOMPARE(doc.shape(0)->name(), QStringLiteral("AText0"));
        QCOMPARE(text(doc.shape(0))->fontStyle(), platform::FontStyle(platform::FontStyleFlag::Italic));
        QVERIFY(!frmdtp->m_saveStandard->isEnabled());
        // Item 53 is the picture. It is found through the loader's id map and carries the logo
        // file that was saved with the form.
        auto* picture = dynamic_cast<platform::BitmapShape*>(byItem(doc, frmdtp->pageItems()).value(53));
        QVERIFY(picture && !picture->picture().isNull());
        QCOMPARE(picture->fileName(), logo);
    }

    void logoDoubleClick()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        auto* logo = dynamic_cast<platform::BitmapShape*>(named(doc, "bildstandard"));
        doc.select(logo);
        // A read-only page ignores the double-click, and no file dialog is opened.
        doc.setReadOnly(true);
        frmdtp->dtp_1DblClick();
        QVERIFY(platform::FileDialog::asked().empty()); // read-only: nothing happens
        doc.setReadOnly(false);
        const QImage before = logo->picture();
        const QString gif = m_folder->file("logo.gif"); // no such picture
        platform::FileDialog::scriptAnswer(gif);
        // runHandler catches the error raised when the picture fails to load and shows it as a
        // message box. Without it, the error would leave the test.
        platform::runHandler([] { frmdtp->dtp_1DblClick(); }); // the error boundary of the handlers
        QCOMPARE(platform::FileDialog::asked().back().title, QStringLiteral("Neues Logo laden"));
        QCOMPARE(platform::FileDialog::asked().back().defaultExt, QStringLiteral(".bmp"));
        QCOMPARE(frmdtp->logoPath, gif); // set before the picture failed to load
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("File does not exist: ") + gif);
        QCOMPARE(logo->picture(), before);
    }

    void furtherFormLoaderRules()
    {
        testsupport::ProgramFolder folder;
        const QString logo = folder.file("logo.bmp");
        writeLogo(logo);
        const QString form = folder.file("f.for");
        {
            platform::IniFile ini(form);
            ini.WriteString("AText0", "Fontstyle", "Fett"); // the only style word of the file
            ini.WriteString("AText47", "Width", "99");
            ini.WriteString("AText48", "Left", "77");
            ini.WriteString("AText53", "Logo", logo);
            ini.WriteString("AText59", "Visible", "0");
        }
        FormValues v = values();
        // An empty net amount means item 47 is not created. The switches below hide the footer
        // items 41 and 46.
        v.netto.clear(); // no item 47
        v.chkBlz = v.chkSteuer = v.chkHandel = false; // the e-mail switch alone keeps the footer line
        v.chkOrt = false;
        platform::PageDocument doc;
        designer::PageItemMap items;
        designer::loadFurtherForm(doc, form, v, &items);
        const auto item = byItem(doc, items);
        QVERIFY(!item.contains(47));
        // The Left written in section AText48 moves item 48, and its automatic sizing is off.
        QCOMPARE(item[48]->docLeft(), 77.0f);                         // its own section
        // The further form shows the advance payment without a minus, and item 54 shows the
        // invoice caption from the values.
        QCOMPARE(text(item[51])->text(), onPage("500,00"));           // no minus
        QCOMPARE(text(item[54])->text(), QStringLiteral("Schlussrechnung"));
        // Item 59 is created even though the file hides it, and it takes the file's visibility.
        QVERIFY(item.contains(59) && !item[59]->isVisible());       // created, the file's visibility
        QVERIFY(!item[41]->isVisible() && !item[46]->isVisible());
        QCOMPARE(text(item[30])->fontStyle(), platform::FontStyle(platform::FontStyleFlag::Bold));
        QVERIFY(!text(item[48])->autoSize());

        // The standard loader reads the amount width and puts the minus in front.
        v.netto = QStringLiteral("12,50");
        platform::PageDocument standard;
        designer::PageItemMap standardItems;
        // The standard loader also needs stlogo.bmp in the program folder, so it is written before
        // this load.
        writeLogo(folder.file("stlogo.bmp"));
        designer::loadStandardForm(standard, form, v, &standardItems);
        const auto s = byItem(standard, standardItems);
        // Unlike the further loader, the standard loader takes the width of 99 for item 47 from
        // the file. It prefixes the advance payment with "-" and shows az as "3.AZ".
        QCOMPARE(s[47]->docWidth(), 99.0f);
        QCOMPARE(text(s[51])->text(), "-" + onPage("500,00"));
        QCOMPARE(text(s[54])->text(), QStringLiteral("3.AZ"));
        // The further form gives item 47 the width of its text instead.
        platform::PageDocument further;
        designer::PageItemMap furtherItems;
        designer::loadFurtherForm(further, form, v, &furtherItems);
        // The same file and values as the standard loader, yet item 47 ends up narrower than 99.
        QVERIFY(byItem(further, furtherItems)[47]->docWidth() < 99.0f);
    }

    // A further form without a logo (an empty or missing "Logo") loads every item; the picture
    // item stays without a picture, and nothing is reported.
    void furtherFormWithoutLogoLoadsEveryItem()
    {
        testsupport::ProgramFolder folder;
        const QString form = folder.file("leer.for");
        // The temporary IniFile writes one key, the text of item 0, and leaves no Logo entry.
        platform::IniFile(form).WriteString("AText0", "ShapeText", "Rechnung:");
        platform::PageDocument doc;
        designer::PageItemMap items;
        // The loader's return value is empty: with no logo, nothing is reported.
        QVERIFY(designer::loadFurtherForm(doc, form, values(), &items).isEmpty());
        const auto item = byItem(doc, items);
        QCOMPARE(text(item[0])->text(), QStringLiteral("Rechnung:"));
        auto* picture = dynamic_cast<platform::BitmapShape*>(item.value(53));
        QVERIFY(picture && picture->picture().isNull());
        // Every item from 54 up to kPageItemCount - 1 exists. The failure message names the
        // missing number.
        for (int n = 54; n < designer::kPageItemCount; ++n)
            QVERIFY2(item.contains(n), qPrintable(QString::number(n)));
    }

    // ---- page documents ----------------------------------------------------------------------

    void openingPageDocuments()
    {
        openDesigner();
        platform::PageDocument& doc = *frmdtp->dtp_1;
        const QString path = m_folder->file("seite.hsf");
        // The current page is saved as a page document, then cleared with read-only set. The open
        // command must bring back all 65 shapes without touching read-only.
        platform::saveDocumentFile(doc, path);
        doc.setReadOnly(true);
        doc.clearPage();
        platform::FileDialog::scriptAnswer(path);
        frmdtp->m_oben->trigger();
        QCOMPARE(platform::FileDialog::asked().back().title, QStringLiteral("Formular öffnen"));
        QCOMPARE(platform::FileDialog::asked().back().filter, QStringLiteral("Formular (*.hsf)|*.hsf"));
        QCOMPARE(doc.shapeCount(), 65);
        QVERIFY(doc.isReadOnly()); // opening changes neither read-only nor mode

        // A name that names no file, and a file that is no page document: the page stays.
        platform::FileDialog::scriptAnswer(m_folder->file("fehlt.hsf"));
        // A missing file gets a "Cannot find file" message with the quoted path.
        frmdtp->m_oben->trigger();
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("Cannot find file \"%1\"").arg(m_folder->file("fehlt.hsf")));
        // A BMP is a real file but not a page document. It is reported as such, and the page keeps
        // its 65 shapes.
        platform::FileDialog::scriptAnswer(m_folder->file("stlogo.bmp"));
        frmdtp->m_oben->trigger();
        QVERIFY(platform::MessageBox::lastText().contains(QStringLiteral("kein Seitendokument")));
        QCOMPARE(doc.shapeCount(), 65);
    }

    // ---- printing ----------------------------------------------------------------------------

    void printsThePageAtTrueSize()
    {
        openDesigner();
        const QString pdf = m_folder->file("druck.pdf");
        // The print dialog is scripted to print into a PDF file, so the output can be inspected.
        platform::PrintDialog::scriptAnswer(pdf);
        frmdtp->btn_print->click();
        QVERIFY(platform::MessageBox::asked().empty());
        // The size check needs the external pdfinfo tool. Without it, the test is skipped after
        // the print itself has run.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdfinfo (poppler-utils) not installed");
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // A4 in PostScript points is 595 by 842. The pattern also accepts fractional values such
        // as 595.x by 841.x.
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595\\.\\d* x 841\\.\\d*|Page size:\\s+595 x 842"))),
                 qPrintable(out));
        // \b keeps a count such as 10 from matching exactly one page.
        QVERIFY(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b"))));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestDesigner)
#include "tst_designer.moc"
