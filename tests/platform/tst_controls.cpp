/*
 * Widget tests for the platform controls: text fields with a typing limit, FloatEdit amounts,
 * combo boxes, the font selector, the date picker, the check box, style icons, windows kept on the
 * screen, and controls that put off their work until first shown. Tests that depend on focus put
 * the control into a Window. Window shows the control beside a plain QLineEdit and waits until it
 * is active, so focus can move away and come back. initTestCase sets a German default locale, and
 * the decimal comma, thousands point and date format in the expectations depend on it. Tests that
 * expect message boxes create a testsupport::ProgramFolder and read the messages back through
 * MessageBox::asked and lastText.
 */
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/fields.h"
#include "platform/firstshow.h"
#include "platform/floatedit.h"
#include "platform/form.h"
#include "platform/folderlist.h"
#include "platform/styleicons.h"
#include "testsupport.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QDir>
#include <QLineEdit>
#include <QFontDatabase>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

namespace {
// Background colours for the focus and enter colour tests, read back through
// platform::backgroundColor.
const QColor yellowish(255, 255, 128);
const QColor skyBlue(166, 202, 240);

// A shown, active window with the control under test and a plain edit to move the focus to.
struct Window {
    QWidget widget;
    QLineEdit* other = nullptr;

    // Adding the control to a layout on widget makes widget its parent, so a control created with
    // bare new is deleted along with the Window.
    explicit Window(QWidget* control)
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->addWidget(control);
        other = new QLineEdit(&widget);
        layout->addWidget(other);
        widget.show();
        // activateWindow only asks for activation, so callers wait for it with active().
        widget.activateWindow();
    }
    // Returns false if the window does not become active within QTest's default timeout; every
    // caller wraps it in QVERIFY.
    bool active() { return QTest::qWaitForWindowActive(&widget); }
};
} // namespace

class TestControls : public QObject {
    Q_OBJECT
private slots:
    // A field's limit holds back typing only: a longer text from a file stays whole.
    void typingLimitKeepsTheProgramsText()
    {
        // 5 is the typing limit. The edit has no parent, so the unique_ptr on the next line owns
        // it.
        QLineEdit* edit = platform::newTextField(nullptr, "ed_test", 5, Qt::yellow);
        std::unique_ptr<QLineEdit> owner(edit);
        edit->show();
        edit->setFocus();
        QTest::keyClicks(edit, "1234567");
        QCOMPARE(edit->text(), QStringLiteral("12345"));
        edit->setText(QStringLiteral("Müller, Bau GmbH"));
        QCOMPARE(edit->text(), QStringLiteral("Müller, Bau GmbH"));
        // end(false) moves the cursor to the end without selecting. Backspace then removes one
        // character from a 16-character text, so a text over the limit can still be edited.
        edit->end(false);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), QStringLiteral("Müller, Bau Gmb"));
        edit->clear();
        // After clear the limit holds back typing again: 7 keys give 5 characters.
        QTest::keyClicks(edit, "abcdefg");
        QCOMPARE(edit->text(), QStringLiteral("abcde"));
    }

    // QtTest calls initTestCase before any test function, even though it is declared after the
    // first one, so the German locale applies to every test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // --- FloatEdit ---

    void floatEditShowsTwoDecimals_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("shown");
        // Each row gives the text written into the field and the text the field is then expected
        // to show.
        QTest::newRow("thousands separator dropped") << "1.234,5" << "1234,50";
        QTest::newRow("two thousands separators") << "1.000.000" << "1000000,00";
        // A point followed by fewer than three digits is no thousands separator, so the text is no
        // amount and shows as 0,00.
        QTest::newRow("thousands points only in groups of three") << "1.5" << "0,00";
        QTest::newRow("group of two after a point") << "12.34" << "0,00";
        QTest::newRow("no number") << "abc" << "0,00";
        QTest::newRow("empty") << "" << "0,00";
        QTest::newRow("currency sign") << "12,50 €" << "0,00";
        QTest::newRow("negative whole") << "-3" << "-3,00";
        QTest::newRow("rounded from the digits written") << "12,345" << "12,35";
        // Rounding works from the decimal digits written: 2,675 gives 2,68 even though the double
        // nearest 2.675 lies just below it.
        QTest::newRow("2,675 up, though the double lies below") << "2,675" << "2,68";
        QTest::newRow("half cent") << "0,005" << "0,01";
        // A result that rounds to zero is shown without a minus sign.
        QTest::newRow("rounds to zero") << "-0,001" << "0,00";
        QTest::newRow("one decimal") << "12,5" << "12,50";
        // Leading spaces, as printf's %10f pads a number, are accepted.
        QTest::newRow("%10f text") << "     25,00" << "25,00";
        QTest::newRow("general format text") << "113,68" << "113,68";
        QTest::newRow("exponent") << "1,5E3" << "1500,00";
        QTest::newRow("already shown") << "0,00" << "0,00";
    }
    void floatEditShowsTwoDecimals()
    {
        QFETCH(QString, written);
        QFETCH(QString, shown);
        platform::FloatEdit edit;
        edit.setText(written);
        QCOMPARE(edit.text(), shown);
        // The static displayText gives the same result without a widget.
        QCOMPARE(platform::FloatEdit::displayText(written), shown);
    }

    void floatEditStartsEmptyAmount()
    {
        platform::FloatEdit edit;
        QCOMPARE(edit.text(), QStringLiteral("0,00"));
        QCOMPARE(edit.value(), 0.0);
    }

    void floatEditValueIsTheShownNumber()
    {
        platform::FloatEdit edit;
        edit.setText(QStringLiteral("2,675"));
        // value() returns the rounded number the field shows (2.68), not the 2.675 that was
        // written.
        QCOMPARE(edit.value(), 2.68);
        edit.setText(QStringLiteral("     12,5"));
        QCOMPARE(edit.value(), 12.5);
    }

    void floatEditAnnouncesOneChangePerWrite()
    {
        platform::FloatEdit edit;
        QSignalSpy changes(&edit, &QLineEdit::textChanged);
        edit.setText(QStringLiteral("12,5"));
        QCOMPARE(changes.count(), 1);
        // The single textChanged already carries the formatted text, not the raw text followed by
        // a second change.
        QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("12,50"));
    }

    void floatEditReformatsWhenLeftAfterTyping()
    {
        testsupport::ProgramFolder folder; // scripted message boxes
        auto* edit = new platform::FloatEdit;
        Window window(edit);
        QVERIFY(window.active());
        QString seenByExitHandler;
        // The exit handler runs when the focus leaves the field. It records the text so the test
        // can check that formatting happened before the handler ran.
        platform::onExit(edit, [&] { seenByExitHandler = edit->text(); });

        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1.234,5"));
        QCOMPARE(edit->text(), QStringLiteral("1.234,5")); // no formatting while typing
        // Tab moves the focus on to window.other.
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("1234,50"));
        QCOMPARE(seenByExitHandler, QStringLiteral("1234,50"));

        // A typed text that is no amount stays for the user to correct; the message comes once,
        // after the focus has moved on.
        for (const QString typed : {QStringLiteral("abc"), QStringLiteral("1."), QStringLiteral("12.5"),
                                    QStringLiteral("1e308"), QStringLiteral("1234567890123")}) {
            // The record is emptied for each typed text, so a count of 1 below belongs to this
            // text alone.
            platform::MessageBox::clear();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            QVERIFY(platform::MessageBox::asked().empty());
            // Moves the focus as a mouse click on the other field would.
            window.other->setFocus(Qt::MouseFocusReason);
            QCOMPARE(edit->text(), typed);
            QCOMPARE(seenByExitHandler, typed);
            QVERIFY(!edit->hasAmount());
            // QTRY_COMPARE keeps the event loop running until the message arrives or the timeout
            // ends.
            QTRY_COMPARE(platform::MessageBox::asked().size(), size_t(1));
            QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(typed));
            // A short wait lets pending events run, to show that no second message follows.
            QTest::qWait(20);
            QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        }
    }

    void floatEditClickMarksTheEmptyAmount()
    {
        auto* edit = new platform::FloatEdit;
        Window window(edit);
        QVERIFY(window.active());
        window.other->setFocus();
        // A click near the left edge of the field while it holds the empty amount.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        // QTRY because the selection is made after the click event. The whole "0,00" is selected,
        // so the typing below replaces it.
        QTRY_COMPARE(edit->selectedText(), QStringLiteral("0,00"));
        QTest::keyClicks(edit, QStringLiteral("12,5"));
        QCOMPARE(edit->text(), QStringLiteral("12,5"));
    }

    void floatEditEnterLeaves()
    {
        auto* edit = new platform::FloatEdit;
        Window window(edit);
        QVERIFY(window.active());
        // With setEnterLeaves, Return moves the focus on and reformats as leaving does: "1.250"
        // becomes 1250,00.
        edit->setEnterLeaves(true);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1.250"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("1250,00"));
    }

    void floatEditFocusColour()
    {
        auto* edit = new platform::FloatEdit;
        edit->setFocusColor(yellowish);
        Window window(edit);
        QVERIFY(window.active());
        window.other->setFocus();
        QCOMPARE(platform::backgroundColor(edit), QColor(Qt::white));
        edit->setFocus();
        QCOMPARE(platform::backgroundColor(edit), yellowish);
        window.other->setFocus();
        QCOMPARE(platform::backgroundColor(edit), QColor(Qt::white));
    }

    // Another window takes the focus (a message, a picker); meanwhile the focus moves on within
    // this window. The field has left: its focus colour goes, its exit handler runs once.
    void focusMovedOnWhileAnotherWindowWasActive()
    {
        auto* edit = new platform::FloatEdit;
        edit->setFocusColor(yellowish);
        Window window(edit);
        QVERIFY(window.active());
        int exits = 0;
        platform::onExit(edit, [&] { ++exits; });
        edit->setFocus();
        QCOMPARE(platform::backgroundColor(edit), yellowish);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1.234,5"));

        QWidget message;
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        QCOMPARE(exits, 0); // another window for a moment is no leaving
        // Focus moves within this window while it is not the active one.
        window.other->setFocus();
        message.close();
        window.widget.activateWindow();
        QVERIFY(window.active());
        // Focus comes back only after the window is activated again, so the check polls.
        QTRY_VERIFY(window.other->hasFocus());
        QCOMPARE(platform::backgroundColor(edit), QColor(Qt::white));
        QCOMPARE(exits, 1);
        QCOMPARE(edit->text(), QStringLiteral("1234,50")); // formatted as on every leaving

        // Coming back from another window to the same field is still no leaving.
        edit->setFocus();
        message.show();
        message.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        message.close();
        window.widget.activateWindow();
        QVERIFY(window.active());
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(platform::backgroundColor(edit), yellowish);
        QCOMPARE(exits, 1);
    }

    // A window larger than the screen, or lying off it, appears on the screen whole.
    void windowsAppearOnTheScreen()
    {
        // Available geometry leaves out areas such as taskbars.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        platform::Form large(QStringLiteral("gross"), QStringLiteral("Groß"));
        // 400 by 300 pixels larger than the screen. The frame is expected to fit inside the screen
        // once shown.
        large.resize(screen.width() + 400, screen.height() + 300);
        large.move(screen.topLeft());
        large.show();
        QVERIFY(QTest::qWaitForWindowExposed(&large));
        QVERIFY(screen.contains(large.frameGeometry()));

        platform::Form aside(QStringLiteral("daneben"), QStringLiteral("Daneben"));
        aside.resize(200, 100);
        // Only 50 by 20 pixels of the window would be on screen. It is expected to be moved fully
        // onto it without being resized.
        aside.move(screen.right() - 50, screen.bottom() - 20);
        aside.show();
        QVERIFY(QTest::qWaitForWindowExposed(&aside));
        QVERIFY(screen.contains(aside.frameGeometry()));
        QCOMPARE(aside.size(), QSize(200, 100));
    }

    void floatEditReadOnly()
    {
        auto* edit = new platform::FloatEdit;
        edit->setReadOnly(true);
        Window window(edit);
        QVERIFY(window.active());
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("5"));
        // A read-only field ignores typing, but setText from code still sets and formats the text.
        QCOMPARE(edit->text(), QStringLiteral("0,00"));
        edit->setText(QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("7,00"));
    }

    // --- ComboBox ---

    void comboBoxSortedItems()
    {
        platform::ComboBox box;
        box.setSorted(true);
        box.setItems({"Stück", "m", "qm", "Liter", "m³", "kg", "to", "Sack", "cm", "Rolle", "m²",
                      "lfdm", "Pack", "ccm"});
        // Sorting ignores case ("Liter" falls between "lfdm" and "m") and puts m, m², m³ in that
        // order.
        const QStringList sorted{"ccm", "cm", "kg", "lfdm", "Liter", "m", "m²", "m³", "Pack", "qm",
                                 "Rolle", "Sack", "Stück", "to"};
        QCOMPARE(box.items(), sorted);
        box.addItem(QStringLiteral("Dose"));
        // addItem on a sorted box inserts at the sorted place: "Dose" comes after "ccm" and "cm".
        QCOMPARE(box.items().indexOf(QStringLiteral("Dose")), 2);

        platform::ComboBox unsorted;
        unsorted.setItems({"7", "16", "20", ""});
        unsorted.addItem(QStringLiteral("1"));
        QCOMPARE(unsorted.items(), QStringList({"7", "16", "20", "", "1"}));
        unsorted.setSorted(true);
        // Sorting afterwards compares strings, so "16" comes before "7" and the empty item comes
        // first.
        QCOMPARE(unsorted.items(), QStringList({"", "1", "16", "20", "7"}));
    }

    void comboBoxFreeText()
    {
        platform::ComboBox box;
        box.setItems({"2", "3", "4", "10", "12", "15"});
        QCOMPARE(box.text(), QString()); // filling the list writes no text
        box.setText(QStringLiteral("2"));
        QCOMPARE(box.text(), QStringLiteral("2"));
        box.setText(QStringLiteral("2,5"));
        QCOMPARE(box.text(), QStringLiteral("2,5"));

        QSignalSpy changes(&box, &QComboBox::editTextChanged);
        // Replacing and adding items leaves the free text alone and raises no editTextChanged.
        box.setItems({"7", "16", "20"});
        box.addItem(QStringLiteral("5"));
        QCOMPARE(box.text(), QStringLiteral("2,5"));
        QCOMPARE(changes.count(), 0);
        box.setText(QString());
        QCOMPARE(box.text(), QString());
    }

    // The font selector offers the installed families and shows any name it is given.
    void fontSelectorNamesFonts()
    {
        platform::FontSelector box;
        QCOMPARE(box.items(), QFontDatabase::families());
        QVERIFY(box.count() > 0);
        box.setCurrentFont(QFont(box.itemText(0)));
        QCOMPARE(box.text(), box.itemText(0));
        // The name is shown whether or not the font is installed, and the list of families stays
        // as it was.
        box.setCurrentFont(QFont(QStringLiteral("Arial")));
        QCOMPARE(box.text(), QStringLiteral("Arial"));
        QCOMPARE(box.items(), QFontDatabase::families());
    }

    void comboBoxTypingAddsNoItem()
    {
        auto* box = new platform::ComboBox;
        box->setItems({"m", "m²", "Sack"});
        Window window(box);
        QVERIFY(window.active());
        box->setFocus();
        // No inline completion: typing "S" does not become "Sack".
        QTest::keyClicks(box, QStringLiteral("S"));
        QCOMPARE(box->text(), QStringLiteral("S")); // not completed to "Sack"
        QTest::keyClicks(box, QStringLiteral("tk"));
        // Unlike a plain editable QComboBox, Return does not add the typed text as an item.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("Stk"));
        QCOMPARE(box->items(), QStringList({"m", "m²", "Sack"}));
    }

    void comboBoxEnterColour()
    {
        auto* box = new platform::ComboBox;
        box->setEnterColor(skyBlue);
        Window window(box);
        QVERIFY(window.active());
        window.other->setFocus();
        QCOMPARE(platform::backgroundColor(box), QColor(Qt::white));
        box->setFocus();
        QCOMPARE(platform::backgroundColor(box), skyBlue);
        window.other->setFocus();
        QCOMPARE(platform::backgroundColor(box), QColor(Qt::white));
    }

    // A box made editable cheaply types, completes and opens its list as one made with setEditable.
    void makeEditableActsAsSetEditable_data()
    {
        QTest::addColumn<bool>("completes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("completes the first match") << true << "S" << "Sack";
        QTest::newRow("no completion") << false << "S" << "S";
    }
    void makeEditableActsAsSetEditable()
    {
        QFETCH(bool, completes);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        auto* box = new QComboBox;
        box->addItems({"m", "m²", "Sack"});
        // The second argument decides whether a completer is attached, as the next check confirms.
        platform::makeEditable(box, completes);
        QVERIFY(box->isEditable());
        QCOMPARE(box->lineEdit()->completer() != nullptr, completes);
        QCOMPARE(box->lineEdit()->palette(), box->palette());
        // Empties the edit text so the typed characters start from nothing.
        box->setEditText(QString());
        Window window(box);
        QVERIFY(window.active());
        box->setFocus();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->currentText(), text);

        box->showPopup();
        QTRY_VERIFY(box->view()->isVisible());
        QCOMPARE(box->view()->model()->rowCount(), 3);
        QCOMPARE(box->view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        box->hidePopup();
    }

    void whenFirstShownRunsOnceBeforeThePaint()
    {
        QWidget window;
        auto* panel = new QWidget(&window);
        panel->hide();
        QStringList runs;
        // The callback records whether the panel was visible at the moment it ran.
        platform::whenFirstShown(panel, [&] { runs << QStringLiteral("panel") + (panel->isVisible() ? "" : " hidden"); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(runs, QStringList());       // a hidden panel builds nothing
        panel->show();
        // Hiding and showing again does not run the callback again.
        panel->hide();
        panel->show();
        QCOMPARE(runs, QStringList({"panel"})); // once, when it became visible

        platform::whenFirstShown(&window, [&] { runs << QStringLiteral("window"); });
        // For a widget that is already visible, the callback runs at once, before whenFirstShown
        // returns.
        QCOMPARE(runs, QStringList({"panel", "window"})); // a shown widget builds at once
    }

    // --- DatePicker ---

    void datePickerText()
    {
        platform::DatePicker picker;
        // A new picker holds today's date and opens a calendar popup.
        QCOMPARE(picker.date(), QDate::currentDate());
        QVERIFY(picker.calendarPopup());
        QVERIFY(picker.setText(QStringLiteral("24.12.2024")));
        QCOMPARE(picker.text(), QStringLiteral("24.12.2024"));
        QCOMPARE(picker.date(), QDate(2024, 12, 24));
        QCOMPARE(picker.lineEdit()->text(), QStringLiteral("24.12.2024")); // what the field shows
        QVERIFY(picker.setText(QStringLiteral("1.2.2025")));
        // Day and month are written with two digits.
        QCOMPARE(picker.text(), QStringLiteral("01.02.2025"));
        // setText returns false for an impossible date, text that is no date, or an empty text,
        // and keeps the last valid date.
        QVERIFY(!picker.setText(QStringLiteral("31.02.2025")));
        QVERIFY(!picker.setText(QStringLiteral("abc")));
        QVERIFY(!picker.setText(QString()));
        QCOMPARE(picker.text(), QStringLiteral("01.02.2025"));
    }

    // --- CheckBox ---

    void checkBoxClickRunsOnEveryChange()
    {
        platform::CheckBox box(QStringLiteral("Skonto:"));
        int clicks = 0;
        box.onClick([&] { ++clicks; });
        box.setChecked(true);
        QCOMPARE(clicks, 1);
        box.setChecked(true); // no change
        QCOMPARE(clicks, 1);
        box.setChecked(false);
        QCOMPARE(clicks, 2);
        // click() toggles like a user click: false becomes true, which is the third change.
        box.click(); // as the user clicks
        QCOMPARE(clicks, 3);
        QVERIFY(box.isChecked());
    }

    void checkBoxHandlerMaySetItBack()
    {
        platform::CheckBox box;
        int clicks = 0;
        box.onClick([&] {
            ++clicks;
            // The handler runs again from inside itself: the click makes it true (1), and
            // setChecked(false) inside the handler is a second change (2).
            box.setChecked(false); // as Checkbox_benutzer undoes a click
        });
        box.click();
        QVERIFY(!box.isChecked());
        QCOMPARE(clicks, 2);
    }

    void checkBoxHandlerErrorIsShown()
    {
        testsupport::ProgramFolder folder; // scripted message boxes
        platform::CheckBox box;
        // The exception does not escape setChecked; it is shown as a message with the
        // ConversionError text.
        box.onClick([] { throw platform::ConversionError(QStringLiteral("x")); });
        box.setChecked(true);
        QCOMPARE(platform::MessageBox::lastText(), QStringLiteral("'x' ist kein gültiger Gleitkommawert"));
    }

    void checkBoxCaptionLeft()
    {
        platform::CheckBox box(QStringLiteral("Mwst:"));
        box.setCaptionLeft(true);
        // Putting the caption on the left is done by reversing the layout direction.
        QCOMPARE(box.layoutDirection(), Qt::RightToLeft);
    }

    // The start-up icons look exactly like the style's own, at every size and in every look.
    void standardIconsLookLikeTheStyles_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QIcon::Mode>("mode");
        QTest::newRow("tool button") << 16 << QIcon::Normal;
        QTest::newRow("larger") << 32 << QIcon::Normal;
        QTest::newRow("disabled") << 16 << QIcon::Disabled;
        QTest::newRow("hovered") << 16 << QIcon::Active;
    }
    void standardIconsLookLikeTheStyles()
    {
        QFETCH(int, size);
        QFETCH(QIcon::Mode, mode);
        for (const QStyle::StandardPixmap which : {QStyle::SP_DialogCloseButton, QStyle::SP_TrashIcon, QStyle::SP_ComputerIcon}) {
            // Both images are converted to ARGB32 so that a difference in pixel format cannot make
            // equal pictures compare unequal.
            const QImage ours = platform::standardIcon(which).pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            const QImage style = QApplication::style()->standardIcon(which).pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
            // Makes sure the style supplies the icon, so the comparison is not between two null
            // images.
            QVERIFY(!style.isNull());
            QCOMPARE(ours, style);
        }
    }

    // Controls of windows made at start-up do their costly or file-reading work only when first
    // shown or used: the folder, drive and file lists list nothing, a date field has no calendar.
    void startUpControlsWaitForTheirFirstShow()
    {
        testsupport::ProgramFolder folder;
        // A subfolder and one .srd file give the folder and file lists something to show.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Kunden")));
        QFile file(folder.file(QStringLiteral("1.AZ_Neubau.srd")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString before = QDir::currentPath();
        // The current folder is set only while the controls are created and linked, and is
        // restored before they are shown. The lists still show this folder later, so they took it
        // at that time.
        QDir::setCurrent(folder.path());
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* folders = new platform::FolderListBox;
        auto* drives = new platform::DriveComboBox;
        auto* files = new platform::FileListBox;
        auto* date = new platform::DatePicker;
        for (QWidget* w : std::initializer_list<QWidget*>{folders, drives, files, date})
            layout->addWidget(w);
        files->setMask(QStringLiteral("*.srd"));
        // The file list follows the folder list, which in turn follows the drive box.
        folders->setFileList(files);
        drives->setFolderList(folders);
        QDir::setCurrent(before);
        // Nothing is listed before the window is shown.
        QCOMPARE(folders->count(), 0);
        QCOMPARE(drives->count(), 0);
        QCOMPARE(files->count(), 0);
        QVERIFY(date->findChildren<QCalendarWidget*>().isEmpty());

        window.show();
        QCOMPARE(folders->directory(), platform::normalizedFolder(folder.path()));
        // More than one entry: the folder's own entries, with the subfolder "Kunden" last.
        QVERIFY(folders->count() > 1);
        QCOMPARE(folders->itemPath(folders->count() - 1), platform::joinPath(folders->directory(), "Kunden"));
        QCOMPARE(files->count(), 1);
        QCOMPARE(files->fileNameAt(0), QStringLiteral("1.AZ_Neubau.srd"));
        // The drive shown is the root that contains the listed folder.
        QCOMPARE(drives->drive(), platform::DriveComboBox::rootOf(folders->directory(), platform::DriveComboBox::roots()));
        QVERIFY(date->calendarWidget());
        // Showing creates exactly one calendar.
        QCOMPARE(date->findChildren<QCalendarWidget*>().size(), 1);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
