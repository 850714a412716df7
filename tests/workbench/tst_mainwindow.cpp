/*
 * Tests the workbench's main window and its helpers: scaling the window size to the screen,
 * creating and destroying the global windows, reading the payment-terms sentence from lbl.dat at
 * start-up, painting the first frame once, the closing question, storing a logo path in img.dll,
 * grid previews and the two-line message window. Each window test creates the windows with
 * createWindows inside a fresh ProgramFolder and ends with destroyWindows. Dialogs and message
 * boxes are answered by script and recorded, so the tests read back what was asked.
 */
#include "designer/dlg2.h"
#include "letter/abschlus.h"
#include "platform/dialogs.h"
#include "platform/statusbar.h"
#include "platform/stringgrid.h"
#include "platform/textfile.h"
#include "preview/dd1.h"
#include "workbench/infoform.h"
#include "workbench/kontavo.h"
#include "workbench/meld_2.h"
#include "workbench/r_rech.h"
#include "workbench/screenscale.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolButton>
#include <QScreen>
#include <QtTest>

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Each row gives screen, client size, frame (window minus client), whether scaling applies and
    // the expected window size. Width scales by screen width / 800 and height by screen height /
    // 600, truncated, then the frame is added. For 1024x768 that is 782 × 1.28 = 1000.96 → 1000 +
    // 8 = 1008, and 500 × 1.28 = 640 + 30 = 670. At 1280x1024, 781 × 1.6 = 1249.6 gives 1249 and
    // 559 × 1024/600 = 954.03 gives 954. At 800x600 the size stays client plus frame; 800x480
    // changes only the height, to 400.
    void scaling_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("800x600 unchanged") << QSize(800, 600) << QSize(782, 500) << QSize(8, 30) << false << QSize(790, 530);
        QTest::newRow("1024x768") << QSize(1024, 768) << QSize(782, 500) << QSize(8, 30) << true << QSize(1008, 670);
        QTest::newRow("truncates") << QSize(1280, 1024) << QSize(781, 559) << QSize(0, 0) << true << QSize(1249, 954);
        QTest::newRow("800 wide, other height") << QSize(800, 480) << QSize(782, 500) << QSize(0, 0) << true << QSize(782, 400);
    }
    void scaling()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, client);
        QFETCH(QSize, frame);
        QFETCH(bool, changed);
        QFETCH(QSize, expected);
        // The second argument is the full window size, client plus frame.
        const auto scale = workbench::scaleForScreen(client, client + frame, screen);
        QCOMPARE(scale.changed, changed);
        QCOMPARE(scale.size, expected);
        // When scaled, the fraction numerator/denominator equals screen width / 800, checked by
        // cross-multiplying so no division rounds.
        if (changed)
            QCOMPARE(scale.numerator * 800, screen.width() * scale.denominator);
    }

    void windowsAreCreatedOnceWithTheirObjects()
    {
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        // createWindows sets all the global window pointers; destroyWindows sets them back to
        // null.
        QVERIFY(kontavo && PagePreview && meld2 && info && edform && abschl_brief);
        QCOMPARE(kontavo->windowTitle(), QStringLiteral("Kontavo Vers. 3.0"));
        QCOMPARE(info->windowTitle(), QStringLiteral("Info"));
        QCOMPARE(kontavo->PageControl1->count(), 4);
        const QStringList tabs = {"Rechnung", "Rechnungsdaten", "LV Positionen", "Aufmass"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(kontavo->PageControl1->tabText(i), tabs[i]);
        QCOMPARE(kontavo->PageControl1->currentWidget(), kontavo->TabSheet3);
        QCOMPARE(kontavo->symbtn_open->toolTip(), QStringLiteral("Datei öffnen"));
        QCOMPARE(kontavo->StatusBar1->panelCount(), 3);
        QVERIFY(kontavo->findChild<QAction*>("m_lv_drucken"));
        QCOMPARE(kontavo->m_lv_drucken->text(), QStringLiteral("LV Positioen drucken"));
        QCOMPARE(kontavo->m_pdf_lv->text(), QStringLiteral("LV-Positonen"));
        workbench::destroyWindows();
        QVERIFY(!kontavo && !abschl_brief);
    }

    void startUpReadsThePaymentTermsSentence()
    {
        testsupport::ProgramFolder folder;
        folder.writeLines("lbl.dat", {"Zahlbar sofort ohne Abzug.", "zweite Zeile"});
        workbench::createWindows();
        kontavo->show();
        // Only the first line of lbl.dat is taken as the sentence, and a file that is found gives
        // no message.
        QCOMPARE(edform->lbl_rsatz->text(), QStringLiteral("Zahlbar sofort ohne Abzug."));
        QVERIFY(platform::MessageBox::asked().empty());
        kontavo->hide();
        workbench::destroyWindows();
    }

    void firstFrameIsDrawnOnce()
    {
        // The window's layouts settle before its first frame: the widgets are painted once at
        // start, not drawn and drawn again when the last layouts arrive.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && watched == kontavo)
                    ++paints;
                return false;
            }
        } counter;
        testsupport::ProgramFolder folder;
        folder.writeLines("lbl.dat", {"Zahlbar sofort ohne Abzug."});
        workbench::createWindows();
        kontavo->installEventFilter(&counter);
        kontavo->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(kontavo));
        // Waits for the first paint before watching for any repaint.
        QTRY_VERIFY(counter.paints >= 1);
        QTest::qWait(300); // what would be drawn again comes within a few event-loop rounds
        QCOMPARE(counter.paints, 1);
        kontavo->removeEventFilter(&counter);
        kontavo->hide();
        workbench::destroyWindows();
    }

    void missingPaymentTermsSentenceIsReported()
    {
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        kontavo->show();
        // Without lbl.dat, showing the window reports exactly once, naming the file.
        QCOMPARE(platform::MessageBox::asked().size(), size_t(1));
        QVERIFY(platform::MessageBox::lastText().contains("lbl.dat"));
        kontavo->hide();
        workbench::destroyWindows();
    }

    void closingAsksEveryTime()
    {
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        kontavo->show();
        platform::MessageBox::clear();
        // The first question is answered no, so the window must stay open.
        platform::MessageBox::scriptConfirm(false);
        kontavo->m_beenden->trigger();
        QVERIFY(kontavo->isVisible());
        QCOMPARE(platform::MessageBox::asked().back().kind, platform::AskedMessage::Confirm);
        QCOMPARE(platform::MessageBox::lastText(),
                 QStringLiteral("Wollen Sie wirklich beenden ohne die\rVeränderung der Datei zu speichern ?"));
        platform::MessageBox::scriptConfirm(true);
        // close() asks again, although the menu command asked before; the yes answer lets it
        // close, making two questions in all.
        kontavo->close();
        QVERIFY(!kontavo->isVisible());
        QCOMPARE(platform::MessageBox::asked().size(), size_t(2));
        workbench::destroyWindows();
    }

    void logoLadenWritesImgDllOnlyWhenConfirmed()
    {
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        // nullopt acts as a cancelled dialog, so no img.dll is written.
        platform::FileDialog::scriptAnswer(std::nullopt);
        kontavo->m_logo_laden->trigger();
        QVERIFY(!QFile::exists(folder.file("img.dll")));
        const auto& asked = platform::FileDialog::asked().back();
        QCOMPARE(asked.title, QStringLiteral("Logo als aktuell laden"));
        QCOMPARE(asked.defaultExt, QStringLiteral(".jpg"));
        // A chosen path is stored as the only line of img.dll.
        platform::FileDialog::scriptAnswer(QStringLiteral("/tmp/bilder/firma.bmp"));
        kontavo->m_logo_laden->trigger();
        QCOMPARE(platform::readTextLines(folder.file("img.dll")), QStringList{"/tmp/bilder/firma.bmp"});
        workbench::destroyWindows();
    }

    void gridPreviews_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("title");
        QTest::newRow("Aufmass") << "m_aufmass_vorschau" << "aufmass_grid" << QStringLiteral("Aufmass\u00a0-\u00a0Dach Süd");
        QTest::newRow("LV-Positionen") << "m_lv_vorschau" << "asg1_grid" << QStringLiteral("LV-Positionen\u00a0-\u00a0Dach Süd");
    }
    void gridPreviews()
    {
        QFETCH(QString, command);
        QFETCH(QString, grid);
        QFETCH(QString, title);
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        auto* g = kontavo->findChild<platform::StringGrid*>(grid);
        QVERIFY(g);
        // The grid gets a known size that the preview must take.
        g->resize(612, 345);
        kontavo->ed_projekt->setText(QStringLiteral("Dach Süd"));
        QSize previewSize;
        testsupport::onNextModal([&](QWidget* w) {
            if (w == PagePreview) // opened maximised; the grid's size is the restored size
                previewSize = w->normalGeometry().size();
            w->close();
        });
        // The handler closes the preview, so trigger returns.
        kontavo->findChild<QAction*>(command)->trigger();
        QCOMPARE(previewSize, QSize(612, 345));
        // The print title joins the page name and the project with a non-breaking space on each
        // side of the dash.
        QCOMPARE(g->printTitle(), title);
        QVERIFY(platform::MessageBox::asked().empty());
        workbench::destroyWindows();
    }

    // A grid on a page not shown yet gives the preview the size it has when its page is shown,
    // not the few pixels of a widget never laid out.
    void gridPreviewOfAPageNotShownYet_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("grid");
        QTest::newRow("Aufmass") << "m_aufmass_vorschau" << "aufmass_grid";
        QTest::newRow("LV-Positionen") << "m_lv_vorschau" << "asg1_grid";
    }
    void gridPreviewOfAPageNotShownYet()
    {
        QFETCH(QString, command);
        QFETCH(QString, grid);
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        kontavo->resize(1000, 700);
        kontavo->show();
        QVERIFY(QTest::qWaitForWindowExposed(kontavo));
        auto* g = kontavo->findChild<platform::StringGrid*>(grid);
        // The grid's page is not the current one, so the grid is hidden and not laid out yet.
        QVERIFY(g && !g->isVisible());
        QSize previewSize;
        testsupport::onNextModal([&](QWidget* w) {
            if (w == PagePreview)
                previewSize = w->normalGeometry().size();
            w->close();
        });
        kontavo->findChild<QAction*>(command)->trigger();
        // The page is shown only after the preview closed, so the test can compare the preview
        // with the size the grid then gets.
        kontavo->PageControl1->setCurrentWidget(g->parentWidget());
        QTRY_VERIFY(g->isVisible());
        // As large as the grid, as far as the screen has room for it (with the window's frame).
        QCOMPARE(previewSize.height(), g->height());
        QVERIFY(previewSize.width() == g->width() ||
                (g->width() > previewSize.width() && previewSize.width() <= kontavo->screen()->availableGeometry().width()));
        // Makes sure the comparison was made with a laid-out grid, not one of a few pixels.
        QVERIFY(g->width() > 500);
        workbench::destroyWindows();
    }

    void messageWindowShowsTwoLines()
    {
        testsupport::ProgramFolder folder;
        workbench::createWindows();
        meld2->lbl_meld_zeile1->setText("Bitte geben Sie erst ein");
        meld2->lbl_meld_zeile2->setText("Projektnamen ein !");
        testsupport::onNextModal([](QWidget* w) {
            QCOMPARE(w, static_cast<QWidget*>(meld2));
            // Pressing OK closes the modal window, so showModal returns.
            meld2->btn_okClick();
        });
        meld2->showModal();
        QVERIFY(!meld2->isVisible());
        QCOMPARE(meld2->lbl_meld_zeile2->text(), QStringLiteral("Projektnamen ein !"));
        workbench::destroyWindows();
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
