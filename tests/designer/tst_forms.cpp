/*
 * Tests the invoice-form designer: the words for font styles and alignments, building the 65-item
 * default form onto a PageDocument, filling the property window Tinfo_eigen from a shape, writing
 * the page to "mstand.ini" and "img.ini" or to a chosen form file, and loading a standard form
 * back under the current FormValues with its show and hide conditions. A PageItemMap maps a shape
 * id to its page item number, and byItem turns it round so tests can reach an item whatever its
 * index. Designer tests create Tinfo_eigen before Tfrmdtp and delete them in reverse order; the
 * window tests go through workbench::createWindows instead. Most tests write "stlogo.bmp" first,
 * because building or loading throws a KontavoError at the picture item when it is missing.
 */
#include "designer/dlg2.h"
#include "designer/dtpfrm.h"
#include "designer/formbuild.h"
#include "designer/formwords.h"
#include "designer/infoeig1.h"
#include "designer/pageitems.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/floatedit.h"
#include "platform/inifile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/shapes.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using designer::FormValues;
using designer::Presence;
using platform::FontStyle;
using platform::FontStyleFlag;
using platform::TextAlignment;

namespace {

// The no-break space the form places between an amount and its currency and inside captions such
// as the cash-discount rate.
const QChar kNb(0x00A0);

// One complete set of window values, every text field non-empty and the amounts written with a
// decimal comma; tests copy it and change single fields.
FormValues fixture()
{
    FormValues v;
    v.projekt = QStringLiteral("Neubau Lindenstraße");
    v.rechnr = QStringLiteral("2024-017");
    v.rechdatum = QStringLiteral("15.03.2024");
    v.leistungzeit1 = QStringLiteral("01.02.2024");
    v.leistungzeit2 = QStringLiteral("29.02.2024");
    v.az = QStringLiteral("3");
    v.skPro = QStringLiteral("2");
    v.mwPro = QStringLiteral("19");
    v.netto = QStringLiteral("12345,60");
    v.skonto = QStringLiteral("246,91");
    v.zwsumme = QStringLiteral("12098,69");
    v.mwst = QStringLiteral("2298,75");
    v.brutto = QStringLiteral("14397,44");
    v.azsumme = QStringLiteral("5000,00");
    v.endsumme = QStringLiteral("9397,44");
    v.knr = QStringLiteral("K-104");
    v.firma1 = QStringLiteral("Bau GmbH");
    v.firma2 = QStringLiteral("z. Hd. Frau Weber");
    v.adresse = QStringLiteral("Hauptstraße 5");
    v.adresse2 = QStringLiteral("Haus B");
    v.land = QStringLiteral("D");
    v.plz = QStringLiteral("10115");
    v.ort = QStringLiteral("Berlin");
    v.tel = QStringLiteral("030 123456");
    v.fax = QStringLiteral("030 123457");
    v.mobil = QStringLiteral("0171 5550");
    v.email = QStringLiteral("info@trockenbau-muster.de");
    v.web = QStringLiteral("www.trockenbau-muster.de");
    v.steuer = QStringLiteral("27/123/45678");
    v.handel = QStringLiteral("HRB 1234");
    v.inh = QStringLiteral("Max Muster");
    v.inhkto = QStringLiteral("Max Muster");
    v.bank = QStringLiteral("Sparkasse Berlin");
    v.blz = QStringLiteral("100 500 00");
    v.kto = QStringLiteral("123456789");
    v.ust = QStringLiteral("DE123456789");
    v.waehrung = QStringLiteral("Euro");
    v.gruss = QStringLiteral("Mit freundlichen Grüßen");
    v.sachbearb = QStringLiteral("Bauleitung");
    v.rsatz = QStringLiteral("Bitte überweisen Sie die Rechnungssumme auf unser Konto.");
    return v;
}

// The amount as placed on the page: padded to 12 characters, two no-break spaces, the currency.
QString onPage(const QString& amount)
{
    return QString(12 - amount.size(), QLatin1Char(' ')) + amount + kNb + kNb + "Euro";
}

// Writes a small solid-colour BMP where the form expects its logo. QVERIFY inside this void helper
// returns only from the helper, so a failed save does not stop the calling test by itself.
void writeLogo(const QString& path)
{
    QImage logo(40, 8, QImage::Format_RGB32);
    logo.fill(QColor(30, 90, 160));
    QVERIFY(logo.save(path, "BMP"));
}

// The shape of each page item, by item number, from the map a builder or loader filled.
QHash<int, platform::PageShape*> byItem(const platform::PageDocument& doc, const designer::PageItemMap& items)
{
    // Shapes whose id is not in the map, such as shapes drawn by the user, get -1 and are skipped.
    // An item that was never created has no key, and reading it through a const hash gives a null
    // pointer.
    QHash<int, platform::PageShape*> result;
    for (int n = 0; n < doc.shapeCount(); ++n) {
        platform::PageShape* shape = doc.shape(n);
        const int item = items.value(shape->id(), -1);
        if (item >= 0)
            result.insert(item, shape);
    }
    return result;
}

// Returns null for every shape that is not a text shape, so it serves both as a cast and as an "is
// this text" test.
platform::TextShape* text(platform::PageShape* shape) { return dynamic_cast<platform::TextShape*>(shape); }

// The lines of one section of an INI file as written ("Key=Value"), in file order.
QStringList sectionLines(const QString& path, const QString& section)
{
    // A header switches inside on only when it matches the section exactly, letter case included;
    // any other header switches it off. Lines before the first header and empty lines are dropped,
    // and repeated keys are kept in file order.
    QStringList result;
    bool inside = false;
    for (const QString& line : platform::readTextLines(path)) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line == QLatin1Char('[') + section + QLatin1Char(']');
            continue;
        }
        if (inside && !line.isEmpty())
            result << line;
    }
    return result;
}

// Takes the part before the first '='; a line without '=' gives the whole line as its key.
QStringList keysOf(const QStringList& lines)
{
    QStringList keys;
    for (const QString& line : lines)
        keys << line.section(QLatin1Char('='), 0, 0);
    return keys;
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private:
    // The designer and its property window, as the program creates them.
    void createDesigner()
    {
        // makeControls builds the menu actions and position edits that the designer tests trigger
        // and read.
        info_eigen = new Tinfo_eigen;
        frmdtp = new Tfrmdtp;
        frmdtp->makeControls();
    }
    void destroyDesigner()
    {
        // Deletes in the reverse order of creation and resets both pointers, so the next test that
        // calls createDesigner starts from null.
        delete frmdtp;
        frmdtp = nullptr;
        delete info_eigen;
        info_eigen = nullptr;
    }

private slots:
    // --- words ---------------------------------------------------------------------------------

    void fontStyleWords_data()
    {
        // The style column is the flag set as an integer (bold 1, italic 2, underline 4). The word
        // order does not follow the bit order: 3 is "Kursiv fett", but 5 is "Fett unterstrichen".
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("word");
        QTest::newRow("none") << 0 << "Standard";
        QTest::newRow("bold") << 1 << "Fett";
        QTest::newRow("italic") << 2 << "Kursiv";
        QTest::newRow("bold italic") << 3 << "Kursiv fett";
        QTest::newRow("underline") << 4 << "Unterstrichen";
        QTest::newRow("bold underline") << 5 << "Fett unterstrichen";
        QTest::newRow("italic underline") << 6 << "Kursiv unterstrichen";
        QTest::newRow("all three") << 7 << "Fett kursiv unterstrichen";
    }
    // Checks both directions of the table and that the static lookup of Tfrmdtp gives the same
    // style as the designer's function.
    void fontStyleWords()
    {
        QFETCH(int, style);
        QFETCH(QString, word);
        QCOMPARE(designer::FontStyletoStr(FontStyle::fromInt(style)), word);
        QCOMPARE(designer::StrtoFontStyle(word).toInt(), style);
        QCOMPARE(Tfrmdtp::StrtoFontStyle(word).toInt(), style);
    }

    void wordsOutsideTheTables()
    {
        // Any style containing StrikeOut has no word. The reverse lookup is exact and
        // case-sensitive, so "fett" and "Fett " fall back to 0.
        QCOMPARE(designer::FontStyletoStr(FontStyle(FontStyleFlag::StrikeOut)), QString());
        QCOMPARE(designer::FontStyletoStr(FontStyleFlag::Bold | FontStyleFlag::StrikeOut), QString());
        for (const QString& word : {QStringLiteral("fett"), QStringLiteral("Fett "), QStringLiteral(""),
                                    QStringLiteral("Durchgestrichen")})
            QCOMPARE(designer::StrtoFontStyle(word).toInt(), 0);

        QCOMPARE(designer::AligmentToStr(TextAlignment::Left), QStringLiteral("Links"));
        QCOMPARE(designer::AligmentToStr(TextAlignment::Right), QStringLiteral("Rechts"));
        QCOMPARE(designer::AligmentToStr(TextAlignment::Center), QStringLiteral("Mitte"));
        // Integers outside the three alignments give an empty word, and unknown or wrongly cased
        // words give Left.
        QCOMPARE(designer::AligmentToStr(3), QString());
        QCOMPARE(designer::AligmentToStr(-1), QString());
        QCOMPARE(designer::StrToAligment(QStringLiteral("Rechts")), TextAlignment::Right);
        QCOMPARE(designer::StrToAligment(QStringLiteral("Mitte")), TextAlignment::Center);
        QCOMPARE(designer::StrToAligment(QStringLiteral("mitte")), TextAlignment::Left);
        QCOMPARE(designer::StrToAligment(QString()), TextAlignment::Left);
    }

    // --- default form --------------------------------------------------------------------------

    // The default form as a reader of the page meets it: every item on the A4 page, each value on
    // the line of its caption and to its right, the amounts right-aligned in one column, and the
    // values, not the captions, following the windows.
    void defaultFormLayout()
    {
        // Captions and values are paired by shape name; the page is checked against 210 by 297
        // millimetres, and every shape must be visible.
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        platform::PageDocument doc;
        designer::buildDefaultForm(doc, fixture());
        QCOMPARE(doc.shapeCount(), designer::kPageItemCount);
        QHash<QString, platform::PageShape*> named;
        for (int i = 0; i < doc.shapeCount(); ++i) {
            platform::PageShape* shape = doc.shape(i);
            QVERIFY2(shape->isVisible(), qPrintable(shape->name()));
            const QRectF r = shape->docRect();
            QVERIFY2(r.left() >= 0 && r.top() >= 0 && r.right() <= 210 && r.bottom() <= 297, qPrintable(shape->name()));
            named.insert(shape->name(), shape);
        }
        const QList<QPair<const char*, const char*>> captionAndValue = {
            {"rechnung", "dbildtext"}, {"projekt", "dprojekt"}, {"rechnungsnr", "drechnr"}, {"rdatum", "drdatum"},
            {"rzeitraum", "drzeitraum"}, {"kdnr", "dkdnr"}, {"tel", "dtel"}, {"fax", "dfax"}, {"mobil", "dmobil"},
            {"email", "demail"}, {"web", "dweb"}, {"stnr", "dstnr"}, {"hrg", "dhrg"}, {"inh", "dinh"},
            {"ktoinh", "dktoinh"}, {"bank", "dbank"}, {"blz", "dblz"}, {"ktonr", "dktonr"}, {"ust", "dust"},
            {"netto", "dnetto"}, {"skonto", "dskonto"}, {"mwst", "dmwst"}, {"bsumme", "dbrutto"}, {"az", "daz"},
            {"rsumme", "dendsumme"}};
        for (const auto& [captionName, valueName] : captionAndValue) {
            platform::PageShape* caption = named.value(QString::fromLatin1(captionName));
            platform::PageShape* value = named.value(QString::fromLatin1(valueName));
            QVERIFY2(caption && value, captionName);
            QVERIFY2(text(caption) && text(value), captionName);
            QCOMPARE(value->docTop(), caption->docTop());
            QVERIFY2(value->docLeft() > caption->docLeft(), valueName);
        }
        // The right edge of "dnetto" sets the column that the other five amounts must end on
        // exactly.
        const float amountsRight = named.value("dnetto")->docRect().right();
        for (const char* amount : {"dnetto", "dskonto", "dmwst", "dbrutto", "daz", "dendsumme"}) {
            QCOMPARE(text(named.value(amount))->alignment(), TextAlignment::Right);
            QCOMPARE(float(named.value(amount)->docRect().right()), amountsRight);
        }

        // Every value of the windows changed: the value items follow, the captions stay.
        FormValues changed = fixture();
        // The country, postcode, currency and both rates stay unchanged, so the cash-discount and
        // VAT captions still read the same and only the value items differ.
        for (QString* field : {&changed.projekt, &changed.rechnr, &changed.rechdatum, &changed.knr, &changed.firma1,
                               &changed.firma2, &changed.adresse, &changed.adresse2, &changed.ort, &changed.tel,
                               &changed.fax, &changed.mobil, &changed.email, &changed.web, &changed.steuer,
                               &changed.handel, &changed.inh, &changed.inhkto, &changed.bank, &changed.blz,
                               &changed.kto, &changed.ust, &changed.gruss, &changed.sachbearb, &changed.rsatz})
            field->append(QStringLiteral("X"));
        changed.leistungzeit1 = QStringLiteral("01.01.2025");
        changed.az = QStringLiteral("4");
        changed.netto = QStringLiteral("1,00");
        changed.skonto = QStringLiteral("2,00");
        changed.zwsumme = QStringLiteral("3,00");
        changed.mwst = QStringLiteral("4,00");
        changed.brutto = QStringLiteral("5,00");
        changed.azsumme = QStringLiteral("6,00");
        changed.endsumme = QStringLiteral("7,00");
        platform::PageDocument other;
        designer::buildDefaultForm(other, changed);
        // Shapes are compared by index, which relies on both builds adding the items in the same
        // order.
        for (int i = 0; i < doc.shapeCount(); ++i) {
            auto* before = text(doc.shape(i));
            auto* after = text(other.shape(i));
            if (!before)
                continue;
            const QString name = before->name();
            // A name starting with 'd' or "rsatz" marks a value item; every other text item is a
            // caption and must keep its text.
            const bool isValue = name.startsWith(QLatin1Char('d')) || name.startsWith(QLatin1String("rsatz"));
            if (name == QLatin1String("dadr") || (name == QLatin1String("rsatz2") && before->text().isEmpty()))
                continue; // the fixed "Absender" and the empty second line of the sentence
            QVERIFY2((before->text() != after->text()) == isValue, qPrintable(name));
        }
    }

    void defaultFormPictureFrameAndLines()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        platform::PageDocument doc;
        designer::buildDefaultForm(doc, fixture());
        // The default form keeps fixed indices: 53 the logo, 57 the unfilled frame, 58 the thin
        // line and 59 the footer line, all measured in millimetres.
        auto* logo = dynamic_cast<platform::BitmapShape*>(doc.shape(53));
        QVERIFY(logo);
        QVERIFY(!logo->picture().isNull());
        QCOMPARE(logo->docRect(), QRectF(10, 10, 191, 30));
        auto* frame = dynamic_cast<platform::RectangleShape*>(doc.shape(57));
        QVERIFY(frame);
        QCOMPARE(frame->docRect(), QRectF(148, 223, 49, 9));
        QVERIFY(!frame->useFill());
        auto* under = dynamic_cast<platform::LineShape*>(doc.shape(58));
        QVERIFY(under);
        QCOMPARE(under->docRect(), QRectF(150, 152, 49, 0));
        QCOMPARE(under->lineWidth(), 0.1f);
        auto* footer = dynamic_cast<platform::LineShape*>(doc.shape(59));
        QVERIFY(footer);
        QCOMPARE(footer->docRect(), QRectF(10, 276, 190, 0));
        QCOMPARE(footer->lineWidth(), 0.2f);
        QCOMPARE(footer->fillColor(), 0);
        QCOMPARE(footer->outlineColor(), 0);

        // Render it for a look when asked to.
        const QString png = qEnvironmentVariable("KONTAVO_FORM_PNG");
        // Runs only when the environment variable names an output PNG, and then renders a page
        // built with the shipped logo.
        if (!png.isEmpty()) {
            platform::PageDocument shown;
            // QFile::copy does not overwrite an existing file, so the test logo is removed before
            // the shipped one takes its name.
            QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file("shipped.bmp"));
            QFile::remove(folder.file("stlogo.bmp"));
            QFile::copy(folder.file("shipped.bmp"), folder.file("stlogo.bmp"));
            designer::buildDefaultForm(shown, fixture());
            QVERIFY(platform::renderPage(shown, 0, 4.0).save(png));
        }
    }

    // The default form shows every item whatever the switches or amounts say; conditions apply
    // only when a standard form is loaded.
    void defaultFormIgnoresSwitchesAndAmounts()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        FormValues v; // all empty, every switch off, the amounts as an empty invoice has them
        v.chkTel = v.chkBlz = v.chkSteuer = v.chkHandel = v.chkEmail = v.chkOrt = v.chkUst = false;
        v.netto = v.skonto = v.mwst = v.brutto = v.endsumme = QStringLiteral("0,00");
        v.azsumme = QStringLiteral("0,00");
        v.waehrung = QStringLiteral("Euro");
        v.endsumme = QStringLiteral("1234567890,12"); // longer than 12: placed whole
        platform::PageDocument doc;
        designer::buildDefaultForm(doc, v);
        QCOMPARE(doc.shapeCount(), 65);
        for (int i = 0; i < 65; ++i)
            QVERIFY2(doc.shape(i)->isVisible(), qPrintable(QString::number(i)));
        // "0,00" has four characters and gets eight spaces to reach 12 before the two no-break
        // spaces and the currency.
        const QString empty = QStringLiteral("        0,00") + kNb + kNb + "Euro";
        QCOMPARE(text(doc.shape(47))->text(), empty);
        // Item 51, the progress-payment sum, is placed with a minus sign in front of the padded
        // field.
        QCOMPARE(text(doc.shape(51))->text(), "-" + empty);
        QCOMPARE(text(doc.shape(52))->text(), QStringLiteral("1234567890,12") + kNb + kNb + "Euro");
        // Item 46, the town line, keeps the two no-break spaces between the empty postcode and the
        // empty town.
        QCOMPARE(text(doc.shape(29))->text(), QString());
        QCOMPARE(text(doc.shape(46))->text(), QString(kNb) + kNb);
    }

    // Building appends behind what is already on the page: the older shape stays at index 0
    // unchanged, and each build adds 65 shapes.
    void defaultFormAppendsBehindExistingShapes()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        platform::PageDocument doc;
        auto* older = doc.addShape(std::make_unique<platform::TextShape>());
        older->setText(QStringLiteral("alt"));
        designer::PageItemMap items;
        designer::buildDefaultForm(doc, fixture());
        // Only the second build receives the map, so it holds that build's 65 items alone, and
        // item 53 there is the shape at 1 + 65 + 53.
        designer::buildDefaultForm(doc, fixture(), &items);
        QCOMPARE(doc.shapeCount(), 1 + 2 * 65);
        QCOMPARE(older->text(), QStringLiteral("alt"));
        QCOMPARE(older->docLeft(), 0.0f);
        QCOMPARE(doc.shape(1 + 65 + 47)->name(), QStringLiteral("dnetto"));
        QCOMPARE(text(doc.shape(1 + 65 + 47))->alignment(), TextAlignment::Right);
        QCOMPARE(items.size(), 65);
        QCOMPARE(items.value(doc.shape(1 + 65 + 53)->id()), 53);
    }

    // Without "stlogo.bmp" the build throws with the full path. Items 0 to 52 are already on the
    // page by then, so a caller catching the error is left with a partial form.
    void defaultFormStopsAtAMissingLogo()
    {
        testsupport::ProgramFolder folder;
        platform::PageDocument doc;
        try {
            designer::buildDefaultForm(doc, fixture());
            QFAIL("no error");
        } catch (const platform::KontavoError& e) {
            QCOMPARE(e.message(), QStringLiteral("File does not exist: ") + folder.file("stlogo.bmp"));
        }
        // Items 0 to 52 stay; the picture item is not added without its picture.
        QCOMPARE(doc.shapeCount(), 53);
        QCOMPARE(doc.shape(52)->name(), QStringLiteral("dendsumme"));
    }

    // --- property labels -----------------------------------------------------------------------

    void labelFill()
    {
        // Before any fill, most labels show their own object names or fixed words.
        Tinfo_eigen w;
        QCOMPARE(w.lbl_name->text(), QStringLiteral("lbl_name"));
        QCOMPARE(w.lbl_lineoutwidth->text(), QStringLiteral("lineoutwidth"));
        QCOMPARE(w.lbl_linewidth->text(), QStringLiteral("linewidth"));

        platform::TextShape t;
        t.setText(QStringLiteral("Rechnung:"));
        t.setName(QStringLiteral("rechnung"));
        t.setFontName(QStringLiteral("arial"));
        t.setFontSize(11);
        t.setFontStyle(FontStyleFlag::Bold);
        // A text shape fills the name, text, font, alignment, autosize and visible labels; the
        // colour and fill labels of the other kinds keep their placeholders.
        w.fillFromShape(&t);
        QCOMPARE(w.lbl_name->text(), QStringLiteral("rechnung"));
        QCOMPARE(w.lbl_shapetext->text(), QStringLiteral("Rechnung:"));
        QCOMPARE(w.lbl_fontname->text(), QStringLiteral("arial"));
        QCOMPARE(w.lbl_fontcolor->text(), QStringLiteral("0"));
        QCOMPARE(w.lbl_fontsize->text(), QStringLiteral("11"));
        QCOMPARE(w.lbl_fontstyle->text(), QStringLiteral("Fett"));
        QCOMPARE(w.lbl_aligment->text(), QStringLiteral("Links"));
        QCOMPARE(w.lbl_autosize->text(), QStringLiteral("1"));
        QCOMPARE(w.lbl_visible->text(), QStringLiteral("1"));
        QCOMPARE(w.lbl_linecolor->text(), QStringLiteral("lbl_linecolor"));
        QCOMPARE(w.lbl_usefill->text(), QStringLiteral("lbl_usefill"));

        // 12 points go through millimetres and come back just below 12, shown with 15 digits.
        t.setFontSize(12);
        // A style with StrikeOut has no word, so the style label becomes empty.
        t.setFontStyle(FontStyleFlag::StrikeOut);
        w.fillFromShape(&t);
        QVERIFY2(w.lbl_fontsize->text().startsWith(QStringLiteral("11,99999")), qPrintable(w.lbl_fontsize->text()));
        QCOMPARE(w.lbl_fontsize->text().size(), 16); // "11," and 13 more digits
        QCOMPARE(w.lbl_fontstyle->text(), QString());

        platform::RectangleShape r;
        r.setUseFill(false);
        r.setOutlineWidth(0.1f);
        r.setName(QStringLiteral("rahmen"));
        // A rectangle sets the fill and outline labels but leaves the text label with the previous
        // shape's text. The outline width is the float 0.1 widened to double and shown with 15
        // significant digits and a decimal comma.
        w.fillFromShape(&r);
        QCOMPARE(w.lbl_usefill->text(), QStringLiteral("0"));
        QCOMPARE(w.lbl_lineoutwidth->text(), QStringLiteral("0,100000001490116"));
        QCOMPARE(w.lbl_fillcolor->text(), QStringLiteral("16777215"));
        QCOMPARE(w.lbl_name->text(), QStringLiteral("rahmen"));
        QCOMPARE(w.lbl_shapetext->text(), QStringLiteral("Rechnung:"));

        // The line shape shows its fill colour as the line colour; its outline width shows as
        // "0,5" since the test never sets it.
        platform::LineShape l;
        l.setLineWidth(0.2f);
        l.setFillColor(0);
        l.setVisible(false);
        l.setName(QStringLiteral("linie"));
        w.fillFromShape(&l);
        QCOMPARE(w.lbl_linewidth->text(), QStringLiteral("0,200000002980232"));
        QCOMPARE(w.lbl_linecolor->text(), QStringLiteral("0"));
        QCOMPARE(w.lbl_lineoutwidth->text(), QStringLiteral("0,5"));
        QCOMPARE(w.lbl_visible->text(), QStringLiteral("0"));

        // A bitmap shape fills no label, so everything from the line stays.
        platform::BitmapShape b;
        b.setName(QStringLiteral("bildstandard"));
        w.fillFromShape(&b); // changes nothing
        QCOMPARE(w.lbl_name->text(), QStringLiteral("linie"));
        QCOMPARE(w.lbl_visible->text(), QStringLiteral("0"));
    }

    // --- layout writing ------------------------------------------------------------------------

    void writesEachKindInItsKeys()
    {
        // One shape of each kind on the page is written into the sections "AText0" to "AText5" by
        // page index, and ShapeName becomes the section name.
        testsupport::ProgramFolder folder;
        createDesigner();
        platform::PageDocument* doc = frmdtp->dtp_1;
        auto* t = doc->addShape(std::make_unique<platform::TextShape>());
        t->setText(QStringLiteral("Größe"));
        t->setDocLeft(62.5f);
        auto* r = doc->addShape(std::make_unique<platform::RectangleShape>());
        r->setOutlineWidth(0.1f);
        auto* l = doc->addShape(std::make_unique<platform::LineShape>());
        l->setDocTop(12.4f);
        doc->addShape(std::make_unique<platform::EllipseShape>());
        auto* g = doc->addShape(std::make_unique<platform::GroupShape>());
        g->addChild(std::make_unique<platform::RectangleShape>());
        auto* b = doc->addShape(std::make_unique<platform::BitmapShape>());
        b->setDocLeft(10);
        b->setDocTop(10);
        b->setDocWidth(191);
        b->setDocHeight(30);
        doc->select(l); // stays selected until the end of the writing

        frmdtp->m_saveStandard->trigger();
        QVERIFY(platform::MessageBox::asked().empty());
        const QString ini = folder.file("mstand.ini");
        QCOMPARE(sectionLines(ini, "Shapecount"), QStringList{"ShapeCount=6"});
        // 62.5 is exact in single precision and is written as "62,5"; the font size is 12 points
        // converted to millimetres and back, which lands just below 12.
        QCOMPARE(sectionLines(ini, "AText0"),
                 QStringList({"Shape=0", "ShapeText=Größe", "ShapeName=AText0", "Left=62,5", "Top=0",
                              "Width=" + designer::numberText(t->docWidth()),
                              "height=" + designer::numberText(t->docHeight()), "Fontname=Arial",
                              "Fontstyle=Standard", "Aligment=Links", "Fontcolor=0", "Fontsize=11,9999990463257",
                              "Autosize=1", "Visible=1"}));
        // Rectangles store width and height with fill and outline keys, and carry the last text
        // written as ShapeText because ShapeText is written for every kind.
        QCOMPARE(sectionLines(ini, "AText1"),
                 QStringList({"Shape=1", "ShapeText=Größe", "ShapeName=AText1", "Left=0", "Top=0", "Width=40",
                              "Height=30", "UseFill=1", "Fillcolor=16777215", "LineOutColor=0",
                              "LineOutwidth=0,100000001490116", "Fontsize=0", "Visible=1"}));
        // A line writes the rectangle keys and then its own line width and colour; 12.4f widened
        // gives 12,3999996185303.
        QCOMPARE(keysOf(sectionLines(ini, "AText2")),
                 QStringList({"Shape", "ShapeText", "ShapeName", "Left", "Top", "Width", "Height", "UseFill",
                              "Fillcolor", "LineOutColor", "LineOutwidth", "Fontsize", "Visible", "Linewidth",
                              "Linecolor"}));
        QVERIFY(sectionLines(ini, "AText2").contains(QStringLiteral("Top=12,3999996185303")));
        QVERIFY(sectionLines(ini, "AText2").contains(QStringLiteral("Height=0")));
        QCOMPARE(keysOf(sectionLines(ini, "AText3")), keysOf(sectionLines(ini, "AText1")));
        // A group writes only the three common keys.
        QCOMPARE(keysOf(sectionLines(ini, "AText4")), QStringList({"Shape", "ShapeText", "ShapeName"}));
        // A picture stores its edges instead of a size: 10 + 191 gives Right=201, 10 + 30 gives
        // Bottom=40. The same four edges go into the "Bild" section of "img.ini".
        QCOMPARE(sectionLines(ini, "AText5"),
                 QStringList({"Shape=5", "ShapeText=Größe", "ShapeName=AText5", "Left=10", "Top=10", "Right=201",
                              "Bottom=40", "Visible=1"}));
        QCOMPARE(sectionLines(folder.file("img.ini"), "Bild"),
                 QStringList({"Left=10", "Top=10", "Right=201", "Bottom=40"}));
        // Writing ends with nothing selected.
        QCOMPARE(doc->selectedCount(), 0);
        // The last text written stays in the position edits and labels.
        QCOMPARE(frmdtp->ed_left->text(), QStringLiteral("10"));
        QCOMPARE(info_eigen->lbl_linewidth->text(), QStringLiteral("0,5"));

        // The picture's right and bottom edges are the exact sums of the single-precision edge and
        // size, not rounded to single precision again.
        b->setDocLeft(12.4f);
        b->setDocTop(0.1f);
        frmdtp->m_saveStandard->trigger();
        // The edges are summed in double from the widened floats: 12.3999996185303 + 191 gives
        // 203,39999961853 and 0.100000001490116 + 30 gives 30,1000000014901.
        const QStringList edges = {"Left=12,3999996185303", "Top=0,100000001490116", "Right=203,39999961853",
                                   "Bottom=30,1000000014901"};
        QCOMPARE(sectionLines(ini, "AText5").mid(3, 4), edges);
        QCOMPARE(sectionLines(folder.file("img.ini"), "Bild"), edges);
        destroyDesigner();
    }

    // Saving a further form asks for a file; a cancelled dialog (no answer) writes nothing into
    // the folder.
    void furtherFormAndItsDialog()
    {
        testsupport::ProgramFolder folder;
        createDesigner();
        frmdtp->dtp_1->addShape(std::make_unique<platform::BitmapShape>());
        platform::FileDialog::scriptAnswer(std::nullopt);
        frmdtp->m_save->trigger();
        QCOMPARE(platform::FileDialog::asked().size(), size_t(1));
        const platform::AskedFileDialog& asked = platform::FileDialog::asked().front();
        QVERIFY(asked.save);
        QCOMPARE(asked.title, QStringLiteral("Formular speichern"));
        QCOMPARE(asked.filter, QStringLiteral("Formulardatei (*.for)|*.for"));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());

        const QString target = folder.file("kunde.for");
        // The target already has sections: "AText70" must survive untouched, and in "AText0" the
        // old keys keep their places while new keys are appended after them.
        platform::writeTextLines(target, {"[AText70]", "Left=5", "[AText0]", "Logo=C:\\alt.bmp", "Extra=1"});
        platform::FileDialog::scriptAnswer(target);
        frmdtp->m_save->trigger();
        // With no logo path set, the old Logo value becomes empty; this path writes no "img.ini".
        QCOMPARE(sectionLines(target, "AText0"),
                 QStringList({"Logo=", "Extra=1", "Shape=0", "ShapeText=lbl_shapetext", "ShapeName=AText0", "Left=0",
                              "Top=0", "Right=40", "Bottom=30", "Visible=1"}));
        QCOMPARE(sectionLines(target, "AText70"), QStringList{"Left=5"});
        QVERIFY(!QFile::exists(folder.file("img.ini")));

        // A set logo path is written into the Logo key of the picture's section.
        frmdtp->logoPath = QStringLiteral("/bilder/logo.bmp");
        platform::FileDialog::scriptAnswer(target);
        frmdtp->m_save->trigger();
        QVERIFY(sectionLines(target, "AText0").contains(QStringLiteral("Logo=/bilder/logo.bmp")));
        destroyDesigner();
    }

    // An empty page writes only the shape count of 0.
    void emptyPageAndFailedWrite()
    {
        testsupport::ProgramFolder folder;
        createDesigner();
        frmdtp->m_saveStandard->trigger();
        QCOMPARE(platform::readTextLines(folder.file("mstand.ini")), QStringList({"[Shapecount]", "ShapeCount=0"}));

        QFile::remove(folder.file("mstand.ini"));
        // A directory in place of the file makes the write fail with one message naming the path,
        // and the designer stays enabled.
        QDir(folder.path()).mkdir(QStringLiteral("mstand.ini"));
        frmdtp->dtp_1->addShape(std::make_unique<platform::TextShape>());
        frmdtp->m_saveStandard->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("In %1 kann nicht geschrieben werden").arg(folder.file("mstand.ini")));
        QVERIFY(frmdtp->isEnabled());
        destroyDesigner();
    }

    // "Speichern als Standardformular" writes the layout and the logo rectangle together: when one
    // of them cannot be written, neither changes.
    void standardFormIsWrittenWholeOrNotAtAll()
    {
        testsupport::ProgramFolder folder;
        createDesigner();
        auto* b = frmdtp->dtp_1->addShape(std::make_unique<platform::BitmapShape>());
        b->setDocWidth(191);
        b->setDocHeight(30);
        // The first write creates "mstand.ini" and "img.ini"; the saved bytes are compared after
        // the failed second write.
        frmdtp->m_saveStandard->trigger();
        QFile mstand(folder.file("mstand.ini"));
        QVERIFY(mstand.open(QIODevice::ReadOnly));
        const QByteArray before = mstand.readAll();
        mstand.close();
        QVERIFY(QFile::remove(folder.file("img.ini")));
        // Turning "img.ini" into a directory makes the second write fail on the picture file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("img.ini")));

        b->setDocLeft(25);
        frmdtp->m_saveStandard->trigger();
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("In %1 kann nicht geschrieben werden").arg(folder.file("img.ini")));
        QVERIFY(mstand.open(QIODevice::ReadOnly));
        // The layout file keeps its earlier bytes, so the layout is not changed when the picture
        // rectangle cannot be written.
        QCOMPARE(mstand.readAll(), before);
        destroyDesigner();
    }

    // A page item keeps its own section wherever it stands on the page and whether or not the
    // items before it exist; shapes that are no page item follow from section 65 on.
    void itemsKeepTheirSections()
    {
        // The page is built with the fixture, so the first written file has item 51; the copy
        // without a progress-payment sum is used only for the load.
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        createDesigner();
        FormValues v = fixture();
        v.azsumme.clear(); // no progress payments: item 51 is not created
        designer::buildDefaultForm(*frmdtp->dtp_1, fixture(), &frmdtp->pageItems());
        frmdtp->m_saveStandard->trigger();

        frmdtp->dtp_1->clearPage();
        designer::loadStandardForm(*frmdtp->dtp_1, folder.file("mstand.ini"), v, &frmdtp->pageItems());
        // Loading with an empty progress-payment sum leaves out item 51, so 64 shapes come back.
        QCOMPARE(frmdtp->dtp_1->shapeCount(), 64);
        // The logo sent to the back, a rectangle added by the user.
        frmdtp->dtp_1->currentPage()->moveShape(52, 0);
        frmdtp->dtp_1->addShape(std::make_unique<platform::RectangleShape>());
        frmdtp->m_saveStandard->trigger();

        const QString ini = folder.file("mstand.ini");
        // Each item is written under its own item number, not its page index: the logo still goes
        // to "AText53" and the frame to "AText52".
        QVERIFY(sectionLines(ini, "AText0").contains(QStringLiteral("ShapeText=Rechnung:")));
        QVERIFY(sectionLines(ini, "AText53").contains(QStringLiteral("Right=201")));
        QVERIFY(sectionLines(ini, "AText52").contains(QStringLiteral("Left=150")));
        QVERIFY(sectionLines(ini, "AText51").contains(QStringLiteral("ShapeName=AText51")));
        // The user's rectangle is no page item and gets the first section after the items,
        // together with its kind.
        QVERIFY(sectionLines(ini, "AText64").contains(QStringLiteral("Left=157")));
        QVERIFY(sectionLines(ini, "AText65").contains(QStringLiteral("Height=30")));
        QVERIFY(sectionLines(ini, "AText65").contains(QStringLiteral("ShapeKind=rectangle")));
        // Item 51 is left out but keeps its section, so the count reaches the rectangle's.
        QVERIFY(sectionLines(ini, "Shapecount").contains(QStringLiteral("ShapeCount=66")));

        platform::PageDocument reloaded;
        designer::PageItemMap items;
        // Reloading with the fixture creates item 51 again from its kept section; the positions
        // come from the file, and the rectangle is appended behind all items with its size of 40
        // by 30.
        designer::loadStandardForm(reloaded, ini, fixture(), &items);
        const auto shapes = byItem(reloaded, items);
        QCOMPARE(text(shapes[0])->text(), QStringLiteral("Rechnung:"));
        QCOMPARE(shapes[51]->docTop(), 182.0f);
        QCOMPARE(shapes[52]->docTop(), 225.0f);
        QCOMPARE(shapes[53]->docRect(), QRectF(10, 10, 191, 30));
        // The user's rectangle comes back behind the items.
        QCOMPARE(reloaded.shapeCount(), 66);
        QVERIFY(dynamic_cast<platform::RectangleShape*>(reloaded.shape(65)));
        QCOMPARE(reloaded.shape(65)->docRect(), QRectF(0, 0, 40, 30));
        destroyDesigner();
    }

    // --- loading -------------------------------------------------------------------------------

    void writeThenLoadGivesTheSamePage()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        createDesigner();
        // The default form is built with empty values because no windows exist.
        frmdtp->dtp_standard_alle(); // no windows: every value empty
        platform::PageDocument* built = frmdtp->dtp_1;
        // Values the default form does not set, so that the round trip carries them.
        text(built->shape(5))->setFontColor(255);
        text(built->shape(5))->setFontStyle(FontStyleFlag::Italic | FontStyleFlag::Underline);
        text(built->shape(23))->setAlignment(TextAlignment::Center);
        built->shape(57)->setDocLeft(147.5f);
        // Item 1 has no condition, so its stored hidden state survives the load; item 13 has a
        // print switch, and with the switch on it is shown again.
        built->shape(1)->setVisible(false);  // no condition: stays hidden
        built->shape(13)->setVisible(false); // its print switch is on: shown
        frmdtp->m_saveStandard->trigger();
        QVERIFY(platform::MessageBox::asked().empty());

        // A default FormValues has every switch on; setting all amounts to 1,00 keeps every amount
        // item.
        FormValues v; // every amount shown, every switch on
        v.netto = v.skonto = v.mwst = v.brutto = v.azsumme = v.endsumme = QStringLiteral("1,00");
        platform::PageDocument loaded;
        designer::loadStandardForm(loaded, folder.file("mstand.ini"), v);
        QCOMPARE(loaded.shapeCount(), 65);
        for (int i = 0; i < 65; ++i) {
            const QByteArray at = QByteArray::number(i);
            platform::PageShape* a = built->shape(i);
            platform::PageShape* b = loaded.shape(i);
            // After the round trip each shape is named after its section, so the loaded names are
            // "AText0" to "AText64".
            QCOMPARE(b->name(), QStringLiteral("AText") + QString::number(i));
            QVERIFY2(typeid(*a) == typeid(*b), at);
            QVERIFY2(qFuzzyCompare(a->docLeft(), b->docLeft()) && qFuzzyCompare(a->docTop(), b->docTop()), at);
            QVERIFY2(b->isVisible() == (i != 1), at);
            if (auto* ta = text(a)) {
                auto* tb = text(b);
                // Items 46 to 52 are skipped: the loaded town line adds the country, and the
                // amounts are built from the new values.
                if (i < 46 || i > 52) // the town line has the country, the amounts other values
                    QVERIFY2(ta->text() == tb->text(), at);
                QCOMPARE(tb->fontName(), ta->fontName());
                QCOMPARE(tb->fontSize(), ta->fontSize());
                QCOMPARE(tb->fontStyle(), ta->fontStyle());
                QCOMPARE(tb->fontColor(), ta->fontColor());
                QCOMPARE(tb->alignment(), ta->alignment());
                QCOMPARE(tb->autoSize(), ta->autoSize());
                // Width is compared only for fixed-size text, since an autosized shape takes its
                // width from its text.
                if (!ta->autoSize())
                    QCOMPARE(tb->docWidth(), ta->docWidth());
            } else {
                QCOMPARE(b->docRect(), a->docRect());
            }
        }
        auto* frame = dynamic_cast<platform::RectangleShape*>(loaded.shape(57));
        QVERIFY(!frame->useFill());
        QCOMPARE(frame->docLeft(), 147.5f);
        auto* footer = dynamic_cast<platform::LineShape*>(loaded.shape(59));
        QCOMPARE(footer->lineWidth(), 0.2f);
        QCOMPARE(dynamic_cast<platform::LineShape*>(loaded.shape(58))->lineWidth(), 0.1f);
        QCOMPARE(text(loaded.shape(56))->docHeight(), 7.0f);
        // The loaded town line is country, no-break space, hyphen, no-break space, postcode, two
        // no-break spaces, town; with all three empty only the separators remain.
        QCOMPARE(text(loaded.shape(46))->text(), QString(kNb) + "-" + kNb + kNb + kNb);
        destroyDesigner();
    }

    // Each change is a space-separated list of tokens: "key=value" sets an amount, a bare switch
    // name turns that switch off. Absent items are not created at all; hidden items are created
    // invisible.
    void conditions_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QVector<int>>("absent");
        QTest::addColumn<QVector<int>>("hidden");
        QTest::newRow("all shown") << "" << QVector<int>{} << QVector<int>{};
        QTest::newRow("net 0,00") << "netto=0,00" << QVector<int>{} << QVector<int>{47};
        // An amount of 0,00 only hides the cash-discount items, while an empty or negative amount
        // leaves them out.
        QTest::newRow("cash discount 0,00") << "skonto=0,00" << QVector<int>{} << QVector<int>{19, 48, 56, 58};
        QTest::newRow("cash discount empty") << "skonto=" << QVector<int>{19, 48, 56, 58} << QVector<int>{};
        QTest::newRow("cash discount negative") << "skonto=-3,00" << QVector<int>{19, 48, 56, 58} << QVector<int>{};
        QTest::newRow("VAT 0,00") << "mwst=0,00" << QVector<int>{} << QVector<int>{20, 49};
        QTest::newRow("gross empty") << "brutto=" << QVector<int>{50} << QVector<int>{};
        QTest::newRow("no progress payments") << "azsumme=" << QVector<int>{51} << QVector<int>{};
        QTest::newRow("final sum 0,00") << "endsumme=0,00" << QVector<int>{} << QVector<int>{52, 57};
        QTest::newRow("no town") << "chkOrt" << QVector<int>{} << QVector<int>{41, 46};
        QTest::newRow("no period") << "chkZeitraum" << QVector<int>{} << QVector<int>{28};
        QTest::newRow("no customer lines") << "chkFirma chkFirma2 chkAdr1 chkAdr2" << QVector<int>{}
                                           << QVector<int>{42, 43, 44, 45};
        QTest::newRow("no telephone") << "chkTel" << QVector<int>{} << QVector<int>{6, 29};
        QTest::newRow("no account") << "chkKto" << QVector<int>{} << QVector<int>{17, 40};
        QTest::newRow("no VAT id") << "chkUst" << QVector<int>{} << QVector<int>{63, 64};
        QTest::newRow("footer switches off") << "chkBlz chkSteuer chkHandel chkEmail" << QVector<int>{59}
                                             << QVector<int>{16, 11, 12, 9, 39, 34, 35, 32};
        QTest::newRow("footer line by the tax number") << "chkBlz chkHandel chkEmail" << QVector<int>{}
                                                       << QVector<int>{16, 12, 9, 39, 35, 32};
    }
    // The synthetic file has no "Shapecount" section, so only the 65 page items are read.
    void conditions()
    {
        QFETCH(QString, change);
        QFETCH(QVector<int>, absent);
        QFETCH(QVector<int>, hidden);
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        // Every section places its item at Left = index + 1. Item 5 (no condition), the captions
        // 6 to 17 (print switches) and the amounts 47 to 52 are stored hidden, all others shown.
        const auto storedHidden = [](int i) { return i == 5 || (i >= 6 && i <= 17) || (i >= 47 && i <= 52); };
        const auto withoutCondition = [](int i) {
            return i <= 5 || i == 18 || (i >= 21 && i <= 27) || (i >= 53 && i <= 55) || (i >= 59 && i <= 62);
        };
        QStringList lines;
        for (int i = 0; i < 65; ++i)
            lines << QStringLiteral("[AText%1]").arg(i) << QStringLiteral("Left=%1").arg(i + 1)
                  << QStringLiteral("Visible=%1").arg(storedHidden(i) ? 0 : 1);
        folder.writeLines("mstand.ini", lines);

        FormValues v;
        v.netto = v.skonto = v.mwst = v.brutto = v.azsumme = v.endsumme = QStringLiteral("12,50");
        for (const QString& part : change.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString key = part.section(QLatin1Char('='), 0, 0);
            const QString value = part.section(QLatin1Char('='), 1);
            if (key == "netto") v.netto = value;
            else if (key == "skonto") v.skonto = value;
            else if (key == "mwst") v.mwst = value;
            else if (key == "brutto") v.brutto = value;
            else if (key == "azsumme") v.azsumme = value;
            else if (key == "endsumme") v.endsumme = value;
            else if (key == "chkOrt") v.chkOrt = false;
            else if (key == "chkZeitraum") v.chkZeitraum = false;
            else if (key == "chkFirma") v.chkFirma = false;
            else if (key == "chkFirma2") v.chkFirma2 = false;
            else if (key == "chkAdr1") v.chkAdr1 = false;
            else if (key == "chkAdr2") v.chkAdr2 = false;
            else if (key == "chkTel") v.chkTel = false;
            else if (key == "chkKto") v.chkKto = false;
            else if (key == "chkUst") v.chkUst = false;
            else if (key == "chkBlz") v.chkBlz = false;
            else if (key == "chkSteuer") v.chkSteuer = false;
            else if (key == "chkHandel") v.chkHandel = false;
            else if (key == "chkEmail") v.chkEmail = false;
            else QFAIL("unknown change");
        }
        platform::PageDocument doc;
        designer::PageItemMap items;
        designer::loadStandardForm(doc, folder.file("mstand.ini"), v, &items);
        const auto shapes = byItem(doc, items);
        QCOMPARE(doc.shapeCount(), 65 - absent.size());
        for (int i = 0; i < 65; ++i) {
            const QByteArray at = QByteArray::number(i);
            QVERIFY2(shapes.contains(i) == !absent.contains(i), at);
            if (!shapes.contains(i))
                continue;
            if (i != 53) // the picture reads Left and Right together
                QVERIFY2(shapes[i]->docLeft() == float(i + 1), at);
            // An item without a condition keeps its stored visibility; an item with a condition is
            // shown unless the row hides it. Item 10, for example, is stored hidden but has a
            // print switch, so it is shown.
            const bool visible = !hidden.contains(i) && (!withoutCondition(i) || !storedHidden(i));
            QVERIFY2(shapes[i]->isVisible() == visible, at);
        }
    }

    // A hand-written standard form: names in other letter case, a missing section, and font-style
    // and alignment words that carry over to later sections.
    void handWrittenFile()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        folder.writeLines("mstand.ini", {
            "[atext0]", "shapetext=Faktura", "LEFT=12,5", "top=30", "FONTSIZE=14", "fontstyle=Fett", "aligment=Mitte",
            "shapename=kopf",
            "[AText1]", "ShapeText=Projekt:",
            // AText2 is missing
            "[AText18]", "Fontstyle=Unterstrichen",
            "[AText19]", "Fontstyle=Kursiv", "Aligment=Rechts", "ShapeText=Skonto 3 %:",
            "[AText20]", "Fontcolor=255",
            "[AText52]", "Fontstyle=Kursiv fett",
            "[AText53]", "Fontstyle=Fett", "shapename=logo", "left=20", "RIGHT=120", "bottom=40",
            "[AText54]", "Fontsize=abc",
            "[AText56]", "Width=50", "height=8,5",
            "[AText58]", "linewidth=0,3", "LINECOLOR=255", "Height=1",
            "[AText57]", "LineOutwidth=0,25", "Fillcolor=65535", "UseFill=1",
            "[AText65]", "ShapeText=nie gelesen",
        });
        FormValues v;
        v.skPro = QStringLiteral("2");
        v.mwPro = QStringLiteral("19");
        v.netto = v.mwst = v.brutto = v.azsumme = v.endsumme = QStringLiteral("1,00");
        v.skonto = QStringLiteral("5,00");
        platform::PageDocument doc;
        designer::PageItemMap items;
        // The file has no "Shapecount", so "AText65" is never read and the page keeps exactly 65
        // shapes.
        designer::loadStandardForm(doc, folder.file("mstand.ini"), v, &items);
        QCOMPARE(doc.shapeCount(), 65);
        const auto shapes = byItem(doc, items);

        auto* first = text(shapes[0]);
        QCOMPARE(first->text(), QStringLiteral("Faktura"));
        QCOMPARE(first->docLeft(), 12.5f);
        QCOMPARE(first->docTop(), 30.0f);
        QCOMPARE(qRound(first->fontSize()), 14);
        QCOMPARE(first->fontStyle(), FontStyle(FontStyleFlag::Bold));
        QCOMPARE(first->alignment(), TextAlignment::Center);
        QCOMPARE(first->name(), QStringLiteral("kopf"));
        // Carried over from section 0.
        QCOMPARE(text(shapes[1])->fontStyle(), FontStyle(FontStyleFlag::Bold));
        QCOMPARE(text(shapes[1])->alignment(), TextAlignment::Center);
        // A missing section: the page component's defaults, an empty caption, the carried words.
        auto* missing = text(shapes[2]);
        QCOMPARE(missing->text(), QString());
        QCOMPARE(missing->docLeft(), 0.0f);
        QCOMPARE(missing->fontName(), platform::TextShape().fontName());
        QCOMPARE(missing->fontStyle(), FontStyle(FontStyleFlag::Bold));
        QCOMPARE(missing->name(), QString());
        // The cash-discount caption shows the rate of this invoice, not the stored one.
        QCOMPARE(text(shapes[19])->text(), QString("Skonto") + kNb + "2" + kNb + "%:");
        QCOMPARE(text(shapes[19])->fontStyle(), FontStyle(FontStyleFlag::Italic));
        QCOMPARE(text(shapes[20])->text(), QString("MwSt") + kNb + "19" + kNb + "%:");
        QCOMPARE(text(shapes[20])->fontStyle(), FontStyle(FontStyleFlag::Italic));
        QCOMPARE(text(shapes[20])->alignment(), TextAlignment::Right);
        QCOMPARE(text(shapes[20])->fontColor(), 255);
        // Across the picture, which reads no font keys.
        QCOMPARE(text(shapes[54])->fontStyle(), FontStyleFlag::Bold | FontStyleFlag::Italic);
        QCOMPARE(qRound(text(shapes[54])->fontSize()), 12); // "abc" keeps the current size
        QCOMPARE(shapes[53]->name(), QStringLiteral("logo"));
        // The picture's edges give its rectangle: with no Top it starts at 0, 120 - 20 gives a
        // width of 100, and the height is 40.
        QCOMPARE(shapes[53]->docRect(), QRectF(20, 0, 100, 40));
        QCOMPARE(shapes[56]->docWidth(), 50.0f);
        QCOMPARE(shapes[56]->docHeight(), 8.5f);
        auto* frame = dynamic_cast<platform::RectangleShape*>(shapes[57]);
        QVERIFY(!frame->useFill());
        QCOMPARE(frame->fillColor(), 65535);
        QCOMPARE(frame->outlineWidth(), 0.25f);
        // The line colour is read into the line's fill colour.
        auto* line = dynamic_cast<platform::LineShape*>(shapes[58]);
        QCOMPARE(line->lineWidth(), 0.3f);
        QCOMPARE(line->fillColor(), 255);
        QCOMPARE(line->docHeight(), 1.0f);
        for (int i = 0; i < doc.shapeCount(); ++i)
            if (auto* t = text(doc.shape(i)))
                QVERIFY(t->text() != QStringLiteral("nie gelesen"));
    }

    // Layout files written before the kind of a drawn shape was stored: the keys of each section
    // from "AText65" up to the shape count tell the kind; a group (common keys only) and sections
    // left over above the count are not read.
    void drawnShapesOfOlderFiles()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        folder.writeLines("mstand.ini", {
            "[Shapecount]", "ShapeCount=70",
            "[AText65]", "Shape=65", "ShapeText=", "ShapeName=AText65", "Left=20", "Top=190", "Width=60", "Height=20",
            "UseFill=0", "Fillcolor=16777215", "LineOutColor=255", "LineOutwidth=0,5", "Fontsize=0", "Visible=1",
            "[AText66]", "Shape=66", "ShapeName=AText66", "Left=20", "Top=120", "Width=50", "height=6",
            "ShapeText=Zahlbar ohne Abzug", "Fontname=arial", "Fontstyle=Kursiv", "Aligment=Links", "Fontcolor=255",
            "Fontsize=14", "Autosize=1", "Visible=1",
            "[AText67]", "Shape=67", "ShapeName=AText67", "Left=20", "Top=215", "Width=100", "Height=0", "UseFill=1",
            "Fillcolor=0", "LineOutColor=0", "LineOutwidth=0,5", "Fontsize=0", "Visible=1", "height=0",
            "Linewidth=0,7", "Linecolor=16711680",
            "[AText68]", "Shape=68", "ShapeText=", "ShapeName=AText68",
            "[AText69]", "Shape=69", "ShapeName=AText69", "Left=160", "Top=120", "Right=190", "Bottom=130",
            "Visible=0",
            "[AText70]", "Shape=70", "ShapeName=AText70", "Left=1", "Top=1", "Width=5", "Height=5", "UseFill=1",
        });
        FormValues v;
        v.netto = v.skonto = v.mwst = v.brutto = v.azsumme = v.endsumme = QStringLiteral("1,00");
        platform::PageDocument doc;
        // The shape count of 70 limits the drawn sections to "AText65" to "AText69", and "AText70"
        // is not read. The group in "AText68" is skipped, so only four drawn shapes are added.
        QVERIFY(designer::loadStandardForm(doc, folder.file("mstand.ini"), v).isEmpty());
        QCOMPARE(doc.shapeCount(), 65 + 4);
        auto* frame = dynamic_cast<platform::RectangleShape*>(doc.shape(65));
        QVERIFY(frame);
        QCOMPARE(frame->docRect(), QRectF(20, 190, 60, 20));
        QVERIFY(!frame->useFill());
        QCOMPARE(frame->outlineColor(), 255);
        // A section with font keys becomes a text shape and keeps its stored name.
        auto* drawn = text(doc.shape(66));
        QVERIFY(drawn);
        QCOMPARE(drawn->text(), QStringLiteral("Zahlbar ohne Abzug"));
        QCOMPARE(drawn->fontStyle(), FontStyle(FontStyleFlag::Italic));
        QCOMPARE(drawn->fontColor(), 255);
        QCOMPARE(qRound(drawn->fontSize()), 14);
        QCOMPARE(drawn->name(), QStringLiteral("AText66"));
        auto* line = dynamic_cast<platform::LineShape*>(doc.shape(67));
        QVERIFY(line);
        QCOMPARE(line->lineWidth(), 0.7f);
        QCOMPARE(line->fillColor(), 16711680);
        // Right and Bottom make a picture, which lands at index 68 because the group before it was
        // skipped: 190 - 160 gives a width of 30, 130 - 120 a height of 10.
        auto* picture = dynamic_cast<platform::BitmapShape*>(doc.shape(68));
        QVERIFY(picture && picture->picture().isNull()); // no file stored for it
        QCOMPARE(picture->docRect(), QRectF(160, 120, 30, 10));
        QVERIFY(!picture->isVisible());
    }

    // A missing layout file is not an error by itself: the items are added with defaults until the
    // missing logo throws. Loading does not create the file.
    void missingFileAndMissingLogo()
    {
        testsupport::ProgramFolder folder;
        FormValues v;
        v.netto = v.skonto = v.mwst = v.brutto = v.azsumme = v.endsumme = QStringLiteral("1,00");
        platform::PageDocument doc;
        auto* older = doc.addShape(std::make_unique<platform::RectangleShape>());
        try {
            designer::loadStandardForm(doc, folder.file("mstand.ini"), v);
            QFAIL("no error");
        } catch (const platform::KontavoError& e) {
            QCOMPARE(e.message(), QStringLiteral("File does not exist: ") + folder.file("stlogo.bmp"));
        }
        // The older rectangle stays first and untouched, and items 0 to 52 follow it.
        QCOMPARE(doc.shapeCount(), 1 + 53); // no picture item without its picture
        QCOMPARE(older->docRect(), QRectF(0, 0, 40, 30));
        QCOMPARE(text(doc.shape(1))->text(), QString());
        QVERIFY(!QFile::exists(folder.file("mstand.ini")));
    }

    // --- the windows ---------------------------------------------------------------------------

    void formsTakeTheValuesOfTheWindows()
    {
        testsupport::ProgramFolder folder;
        writeLogo(folder.file("stlogo.bmp"));
        workbench::createWindows();
        kontavo->ed_projekt->setText(QStringLiteral("Dachausbau"));
        kontavo->cb_land_rech->setText(QStringLiteral("CH"));
        kontavo->ed_plz_rech->setText(QStringLiteral("8001"));
        kontavo->ed_ort_rech->setText(QStringLiteral("Zürich"));
        kontavo->ed_netto->setText(QStringLiteral("100"));
        kontavo->ed_azsumme->setText(QStringLiteral("40,00"));
        kontavo->sk_pro->setText(QStringLiteral("3"));
        benutzer->ben_cb_waehrung->setEditText(QStringLiteral("CHF"));
        benutzer->ben_tel->setText(QStringLiteral("044 123"));
        // A 95-character sentence adopted in the sentence window splits into 90 characters on item
        // 24 and 5 on item 60.
        const QString sentence = QString(95, QLatin1Char('x'));
        edform->cb_rsatz->setText(sentence);
        edform->btn_rsatz->click();

        frmdtp->makeControls(); // its menu saves the standard form below
        frmdtp->dtp_standard_alle();
        platform::PageDocument* doc = frmdtp->dtp_1;
        QCOMPARE(doc->shapeCount(), 65);
        QCOMPARE(text(doc->shape(24))->text(), sentence.left(90));
        QCOMPARE(text(doc->shape(60))->text(), QStringLiteral("xxxxx"));
        QCOMPARE(text(doc->shape(25))->text(), QStringLiteral("Dachausbau"));
        QCOMPARE(text(doc->shape(19))->text(), QString("Skonto") + kNb + "3" + kNb + "%:");
        QCOMPARE(text(doc->shape(29))->text(), QStringLiteral("044 123"));
        // The default form's town line is the postcode and town without the country.
        QCOMPARE(text(doc->shape(46))->text(), QString("8001") + kNb + kNb + "Zürich");
        // The net value "100" becomes "100,00", six characters padded with six spaces to 12,
        // followed by the currency from the user window.
        QCOMPARE(text(doc->shape(47))->text(), QStringLiteral("      100,00") + kNb + kNb + "CHF");
        // The progress-payment sum takes the minus sign in front of its 12-character padded field.
        QCOMPARE(text(doc->shape(51))->text(), QStringLiteral("-       40,00") + kNb + kNb + "CHF");

        frmdtp->m_saveStandard->trigger();
        doc->clearPage();
        frmdtp->dtp_standard();
        // The standard form loaded from the saved file adds the country to the town line.
        QCOMPARE(text(doc->shape(46))->text(), QString("CH") + kNb + "-" + kNb + "8001" + kNb + kNb + "Zürich");
        QCOMPARE(text(doc->shape(24))->text(), sentence.left(90));

        // Selecting a shape fills the property window.
        doc->select(doc->shape(25));
        QCOMPARE(info_eigen->lbl_shapetext->text(), QStringLiteral("Dachausbau"));
        QCOMPARE(info_eigen->lbl_name->text(), QStringLiteral("AText25"));
        workbench::destroyWindows();
    }

    void editorAndPreviewBuildIntoTheDesigner()
    {
        // Every designer build here stops at item 53 and shows a message instead of the designer.
        testsupport::ProgramFolder folder; // no standard logo: building stops at item 53
        workbench::createWindows();
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        // The editor switches to the designer tab and builds the default form while the net sum is
        // 0,00; after the failed build the designer is not shown.
        kontavo->m_editor->trigger();
        QCOMPARE(kontavo->PageControl1->currentWidget(), kontavo->TabSheet4);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QCOMPARE(frmdtp->dtp_1->shapeCount(), 53);
        QCOMPARE(frmdtp->dtp_1->shape(0)->name(), QStringLiteral("rechnung")); // the default form
        QVERIFY(!frmdtp->isVisible());

        frmdtp->dtp_1->clearPage();
        kontavo->PageControl1->setCurrentWidget(kontavo->TabSheet3);
        // With a net sum of 0,00 the preview builds nothing and shows no message.
        kontavo->m_rechnung_vorschau->trigger(); // net sum "0,00": nothing more
        QCOMPARE(frmdtp->dtp_1->shapeCount(), 0);
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));

        // The preview computes the totals from the line items first, also on the page shown.
        kontavo->asg1_grid->setCell(5, kontavo->asg1_grid->rowCount() - 1, QStringLiteral("80,00"));
        frmdtp->makeControls(); // tools left changed by an earlier use of the designer
        frmdtp->cb_fontsize->setCurrentIndex(0);
        frmdtp->cb_grad->setCurrentIndex(2);
        // The preview sets the font-size tool to "10" and clears the selection of cb_grad, undoing
        // the earlier changes to both.
        kontavo->m_rechnung_vorschau->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(2));
        QCOMPARE(frmdtp->cb_fontsize->currentText(), QStringLiteral("10"));
        QCOMPARE(frmdtp->cb_grad->currentIndex(), -1);
        // The shapes have empty names, which marks the standard form loaded from defaults rather
        // than the named default form.
        QVERIFY(frmdtp->dtp_1->shapeCount() > 0);
        QCOMPARE(frmdtp->dtp_1->shape(0)->name(), QString()); // the standard form, here without a file

        frmdtp->dtp_1->clearPage();
        // After the preview has computed a non-zero net sum, the editor also builds the standard
        // form, stopping again at the logo.
        kontavo->m_editor->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(3));
        QCOMPARE(frmdtp->dtp_1->shape(0)->name(), QString());

        // With the logo the designer opens; its show clears the page and loads the standard form.
        writeLogo(folder.file("stlogo.bmp"));
        kontavo->ed_netto->setText(QStringLiteral("0,00"));
        QStringList names;
        // The callback runs while the designer is modal, records the shape names, and closes the
        // window so that the trigger returns.
        testsupport::onNextModal([&](QWidget* window) {
            for (int i = 0; i < frmdtp->dtp_1->shapeCount(); ++i)
                names << frmdtp->dtp_1->shape(i)->name();
            window->close();
        });
        kontavo->m_editor->trigger();
        QCOMPARE(platform::MessageBox::asked().size(), size_t(3));
        QVERIFY(!names.isEmpty());
        QVERIFY(!names.contains(QStringLiteral("rechnung"))); // the default form built before is gone
        // Every name is empty, so the page holds only the standard form loaded by the designer's
        // show.
        QCOMPARE(names.count(QString()), names.size());
        workbench::destroyWindows();
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
