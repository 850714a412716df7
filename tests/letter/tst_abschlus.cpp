#include "letter/abschlus.h"
#include "platform/richtext/richtexteditor.h"
#include "workbench/benutz.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>

class TestLetterWindow : public QObject {
    Q_OBJECT
private slots:
    void screenshot()
    {
        testsupport::ProgramFolder folder;
        QFile::copy(QStringLiteral(KONTAVO_SOURCE_DIR "/data/stlogo.bmp"), folder.file("stlogo.bmp"));
        workbench::createWindows();
        benutzer->ben_bank->setText("Sparkasse");
        kontavo->ed_firma1_rech->setText("Müller GmbH");
        kontavo->ed_firma2_rech->setText("Hans");
        kontavo->ed_adress_rech->setText("Hauptstr. 1");
        kontavo->ed_plz_rech->setText("12345");
        kontavo->ed_ort_rech->setText("Berlin");
        abschl_brief->setCaption("brief");
        abschl_brief->show();
        abschl_brief->re_edit1->insertText("Hallo Welt");
        QTest::qWait(50);
        if (!qEnvironmentVariableIsEmpty("KONTAVO_SHOT"))
            abschl_brief->grab().save(qEnvironmentVariable("KONTAVO_SHOT"));
        abschl_brief->close();
        workbench::destroyWindows();
    }
};

QTEST_MAIN(TestLetterWindow)
#include "tst_abschlus.moc"
