// The rule for texts that a field puts into a line of a file, and the fields that keep to it
// where the user types or pastes.
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/fields.h"
#include "platform/linetext.h"
#include "testsupport.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using platform::FieldText;

namespace {

// Pastes text into edit with the keyboard's paste, then lets the refusal's message come.
void paste(QLineEdit* edit, const QString& text)
{
    // The text goes through the system clipboard and the paste key, so the field's own paste
    // handling runs, not setText(), which the fields let through.
    QGuiApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keySequence(edit, QKeySequence::Paste);
    QCoreApplication::processEvents();
}

} // namespace

class TestLineText : public QObject {
    Q_OBJECT
private slots:
    void controlCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first"); // index of the first control character, -1 for none
        // The German wording that messages use for the character at index first; empty when there
        // is none.
        QTest::addColumn<QString>("words");
        QTest::newRow("plain") << QStringLiteral("Bauherr GmbH") << -1 << QString();
        // 0xA0 is the first code point past the C1 block 0x80–0x9F, so it counts as ordinary text.
        QTest::newRow("umlauts, euro, no-break space") << QStringLiteral("Öl € ß") + QChar(0xA0) << -1 << QString();
        // A character outside Windows-1252 is no control character; whether it can be stored is
        // checked separately, by unstorableField() with its cp1252 flag.
        QTest::newRow("outside cp1252 is no control") << QStringLiteral("Łódź") << -1 << QString();
        QTest::newRow("LF") << QStringLiteral("Bauherr GmbH\nz. Hd. Einkauf") << 12 << QStringLiteral("einen Zeilenumbruch");
        // The CR at index 1 is found first and is already called a line break, so the LF after it
        // is never reached.
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << 1 << QStringLiteral("einen Zeilenumbruch");
        // A tab has its own wording, while NUL, escape, DEL and the C1 block share the generic
        // one.
        QTest::newRow("tab") << QStringLiteral("a\tb") << 1 << QStringLiteral("einen Tabulator");
        QTest::newRow("NUL") << QString(QChar(0)) << 0 << QStringLiteral("ein Steuerzeichen");
        QTest::newRow("escape") << QStringLiteral("x\x1b") << 1 << QStringLiteral("ein Steuerzeichen");
        QTest::newRow("DEL") << QStringLiteral("x\x7f") << 1 << QStringLiteral("ein Steuerzeichen");
        QTest::newRow("C1 control") << QStringLiteral("x") + QChar(0x85) << 1 << QStringLiteral("ein Steuerzeichen");
        // 0x85 and 0x9F test the C1 range from inside and at its top end; DEL at 0x7F counts too.
        QTest::newRow("last below the C1 block") << QStringLiteral("x") + QChar(0x9F) << 1 << QStringLiteral("ein Steuerzeichen");
    }
    void controlCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, first);
        QFETCH(QString, words);
        // QCOMPARE needs both sides of one type, so the int column is widened to the qsizetype the
        // function returns.
        QCOMPARE(platform::firstControlCharacter(text), qsizetype(first));
        // The words are looked up only when a control character was found; with -1, text.at()
        // would be out of range.
        if (first >= 0)
            QCOMPARE(platform::controlCharacterWords(text.at(first)), words);
    }

    // The message names the field and what it holds; control characters first, in any field.
    void unstorableField_data()
    {
        QTest::addColumn<QList<FieldText>>("fields");
        // cp1252 adds the check that every character fits Windows-1252; control characters are
        // refused either way.
        QTest::addColumn<bool>("cp1252");
        QTest::addColumn<QString>("message");
        const QList<FieldText> storable{{"Firma / Name", "Bau GmbH"}, {"Ort", "Köln"}};
        QTest::newRow("all storable") << storable << true << QString();
        QTest::newRow("line break")
            << QList<FieldText>{{"Firma / Name", "Bauherr GmbH\nz. Hd. Einkauf"}, {"Ort", "Köln"}} << true
            << QStringLiteral("Das Feld \"Firma / Name\" enthält einen Zeilenumbruch.\rEin Feld wird in einer Zeile "
                              "gespeichert; bitte entfernen Sie das Zeichen.");
        // The first field holds "Ł", outside Windows-1252, yet the NUL in the second field is
        // reported: every field is searched for control characters before any is checked against
        // the code page.
        QTest::newRow("control before a foreign character in an earlier field")
            << QList<FieldText>{{"Name / Firma", "Bau Łódź"}, {"Rechnungs-Nr.", QStringLiteral("R1") + QChar(0)}}
            << true
            << QStringLiteral("Das Feld \"Rechnungs-Nr.\" enthält ein Steuerzeichen.\rEin Feld wird in einer Zeile "
                              "gespeichert; bitte entfernen Sie das Zeichen.");
        QTest::newRow("outside cp1252")
            << QList<FieldText>{{"Name / Firma", "Bau Łódź"}} << true
            << QStringLiteral("Das Zeichen \"Ł\" im Feld \"Name / Firma\" kann in der Datei nicht gespeichert "
                              "werden.\rBitte ersetzen Sie es.");
        // The emoji is two UTF-16 units; the message quotes the whole character, not its first
        // half.
        QTest::newRow("outside cp1252, a surrogate pair whole")
            << QList<FieldText>{{"Ort", QStringLiteral("Bau 😀")}} << true
            << QStringLiteral("Das Zeichen \"😀\" im Feld \"Ort\" kann in der Datei nicht gespeichert werden.\r"
                              "Bitte ersetzen Sie es.");
        QTest::newRow("outside cp1252 not asked") << QList<FieldText>{{"Betreff", "Łódź"}} << false << QString();
    }
    void unstorableField()
    {
        QFETCH(QList<FieldText>, fields);
        QFETCH(bool, cp1252);
        QFETCH(QString, message);
        QCOMPARE(platform::unstorableField(fields, cp1252), message);
        // requireStorableFields() throws a KontavoError carrying the same message, a \r and the
        // caller's closing sentence; for a storable list it must return instead.
        try {
            platform::requireStorableFields(fields, QStringLiteral("Nichts wurde gespeichert."), cp1252);
            QVERIFY(message.isEmpty());
        } catch (const platform::KontavoError& e) {
            QCOMPARE(e.message(), message + QStringLiteral("\rNichts wurde gespeichert."));
        }
    }

    // A field kept on one line takes no pasted line break or other control character and tells
    // the user; a text the program writes stays, and the user can still edit it. The typing
    // limit still holds.
    void fieldRefusesPastedControlCharacters_data()
    {
        QTest::addColumn<QString>("pasted");
        // "Firma " means the whole paste was refused, not stripped of its bad characters.
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("told");
        QTest::newRow("line break") << QStringLiteral("Bauherr GmbH\nz. Hd. Einkauf") << QStringLiteral("Firma ") << true;
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("Firma ") << true;
        QTest::newRow("NUL") << QString(QChar(0)) << QStringLiteral("Firma ") << true;
        // Every control row expects a message opening about a line break, even for NUL and a tab.
        QTest::newRow("tab") << QStringLiteral("a\tb") << QStringLiteral("Firma ") << true;
        QTest::newRow("one line") << QStringLiteral("Bauherr GmbH") << QStringLiteral("Firma Bauherr GmbH") << false;
        // "Firma " plus 16 characters makes 22, over the 20 given to newTextField(), so the paste
        // is refused without any message.
        QTest::newRow("beyond the limit") << QStringLiteral("0123456789abcdef") << QStringLiteral("Firma ") << false;
    }
    void fieldRefusesPastedControlCharacters()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        QFETCH(bool, told);
        testsupport::ProgramFolder folder; // scripted message boxes
        std::unique_ptr<QLineEdit> edit(platform::newTextField(nullptr, "ed_firma", 20, Qt::yellow));
        edit->show();
        edit->setText(QStringLiteral("Firma "));
        // end(false) puts the cursor after "Firma " without selecting it, so the paste is appended
        // instead of replacing the text.
        edit->end(false);
        paste(edit.get(), pasted);
        QCOMPARE(edit->text(), result);
        QCOMPARE(platform::MessageBox::asked().size(), std::size_t(told ? 1 : 0));
        if (told)
            QVERIFY(platform::MessageBox::lastText().startsWith(QStringLiteral("Der Text enthält einen Zeilenumbruch")));
    }

    void programsTextStaysAndCanBeEdited()
    {
        testsupport::ProgramFolder folder;
        auto edit = std::make_unique<QLineEdit>();
        platform::keepOnOneLine(edit.get());
        edit->show();
        // setText() is the program's own text: the line break stays and no message is shown.
        edit->setText(QStringLiteral("a\nb"));
        QCoreApplication::processEvents();
        QCOMPARE(edit->text(), QStringLiteral("a\nb"));
        QVERIFY(platform::MessageBox::asked().empty());
        edit->setFocus();
        edit->end(false);
        // A field that already holds a line break still takes typed characters.
        QTest::keyClick(edit.get(), Qt::Key_X);
        QCOMPARE(edit->text(), QStringLiteral("a\nbx"));
        // home, Right and Delete remove the "\n" at index 1, turning "a\nbx" into "abx".
        edit->home(false);
        QTest::keyClick(edit.get(), Qt::Key_Right);
        QTest::keyClick(edit.get(), Qt::Key_Delete);
        QCOMPARE(edit->text(), QStringLiteral("abx"));
        paste(edit.get(), QStringLiteral("\n"));
        QCOMPARE(edit->text(), QStringLiteral("abx"));
        QCOMPARE(platform::MessageBox::asked().size(), std::size_t(1));
    }

    // keepOnOneLine() on a window reaches the edit fields of its combo boxes, and leaves out the
    // fields named and the ones with an input rule of their own.
    void wholeWindow()
    {
        testsupport::ProgramFolder folder;
        QWidget window;
        // An editable combo box makes a QLineEdit of its own, which keepOnOneLine() has to find
        // inside the combo.
        auto* combo = new QComboBox(&window);
        combo->setEditable(true);
        auto* free = new QLineEdit(&window);
        auto* digits = new QLineEdit(&window);
        // own records the validator's pointer so the check at the end sees it was not replaced.
        digits->setValidator(new QIntValidator(digits));
        const QValidator* own = digits->validator();
        platform::keepOnOneLine(&window, {free});
        window.show();
        paste(combo->lineEdit(), QStringLiteral("a\nb"));
        // The combo's text stays empty: the paste of "a\nb" was refused.
        QCOMPARE(combo->currentText(), QString());
        paste(free, QStringLiteral("a\nb"));
        QCOMPARE(free->text(), QStringLiteral("a\nb"));
        QCOMPARE(digits->validator(), own);
    }
};

QTEST_MAIN(TestLineText)
#include "tst_linetext.moc"
