/*
 * Makes two empty files in a temporary folder, lists them through a FileListBox only 120 pixels
 * wide with three columns, and checks that both are found and that a grid cell still fits the
 * longer name.
 */
#include "platform/folderlist.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestFolderList : public QObject {
    Q_OBJECT
private slots:
    // A narrow file list shows fewer columns, never cut names.
    void namesAreNotCut()
    {
        QTemporaryDir dir;
        const QString longName = QStringLiteral("3.AZ_Neubau Lindenstraße Haus B.srd");
        for (const QString& name : {longName, QStringLiteral("1.AZ_Neubau.srd")}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        platform::FileListBox list;
        list.resize(120, 200);
        list.setColumns(3);
        list.setMask(QStringLiteral("*.srd"));
        list.setDirectory(dir.path());
        QCOMPARE(list.count(), 2);
        // The cell must be wider than the long name's advance in the list's own font, so the list
        // has to give up columns rather than cut the name.
        QVERIFY(list.gridSize().width() > list.fontMetrics().horizontalAdvance(longName));
    }
};

QTEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
