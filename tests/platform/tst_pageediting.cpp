// Editing a page document with undo, and its document file.
#include "platform/errors.h"
#include "platform/page/documentfile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pagepainter.h"
#include "platform/page/polygontext.h"
#include "platform/page/shapekinds.h"
#include "platform/page/shapes.h"

#include <QFile>
#include <QJsonDocument>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

namespace {

// Every property of every shape of every page, for comparing documents.
QByteArray contentOf(const PageDocument& doc)
{
    // Comparing saved file bytes means two documents count as equal exactly when the file format
    // writes them alike, so the undo and load tests see any change that reaches the file.
    return documentFileBytes(doc);
}

// Names in page index order, index 0 first; the stacking tests read this list as bottom to top,
// since bringing to front moves shapes to its end.
QStringList names(const Page& page)
{
    QStringList list;
    for (int i = 0; i < page.shapeCount(); ++i)
        list << page.shape(i)->name();
    return list;
}

// Shapes added with addShape and set up outside changeShapes leave no undo step, which the undo
// tests rely on: after three addRect calls a single edit gives an undo count of exactly 1.
PageShape* addRect(PageDocument& doc, const QString& name, float left, float top, float width, float height)
{
    auto* r = doc.addShape(std::make_unique<RectangleShape>());
    r->setName(name);
    r->setDocLeft(left);
    r->setDocTop(top);
    r->setDocWidth(width);
    r->setDocHeight(height);
    return r;
}

// A document with a shape of every registered kind, each property away from its default.
void fillWithEveryKind(PageDocument& doc)
{
    auto* text = doc.addShape(std::make_unique<TextShape>());
    text->setText(QStringLiteral("Rechnung:\nzweite Zeile äöü€"));
    text->setFontName(QStringLiteral("Liberation Serif"));
    text->setFontSize(12);
    text->setFontStyle(FontStyleFlag::Bold | FontStyleFlag::Underline);
    text->setFontColor(255);
    text->setAlignment(TextAlignment::Center);
    text->setAutoSize(false);
    text->setDocLeft(12.4f);
    text->setDocTop(0.1f);
    text->setDocWidth(45);
    text->setDocHeight(7);
    text->setDocAngle(15);
    text->setName(QStringLiteral("rechnung"));

    auto* rect = doc.addShape(std::make_unique<RectangleShape>());
    rect->setUseFill(false);
    rect->setFillColor(65535);
    rect->setOutlineColor(-2147483643);
    rect->setOutlineWidth(0.1f);
    rect->setVisible(false);
    auto* ellipse = doc.addShape(std::make_unique<EllipseShape>());
    ellipse->setFillAlpha(100);
    ellipse->setDocAngle(-360);
    auto* round = doc.addShape(std::make_unique<RoundRectShape>());
    round->setCornerWidth(7.5f);
    round->setCornerHeight(2.25f);
    auto* line = doc.addShape(std::make_unique<LineShape>());
    line->setLineWidth(0.2f);
    // A line may have a negative height, as a dragged line shows in the view tests, so the file
    // has to carry the sign.
    line->setDocHeight(-10);
    auto* bitmap = doc.addShape(std::make_unique<BitmapShape>());
    // One red pixel in a green 7 by 3 picture; the round-trip test reads it back at (2, 1).
    QImage picture(7, 3, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    picture.setPixel(2, 1, qRgb(255, 0, 0));
    bitmap->setPicture(picture);
    // A group inside a group plus a text, so the loader must rebuild nested children; the
    // round-trip test checks that child 0 of shape 6 is itself a group.
    auto group = std::make_unique<GroupShape>();
    auto inner = std::make_unique<GroupShape>();
    inner->addChild(std::make_unique<EllipseShape>())->setDocLeft(50);
    inner->addChild(std::make_unique<LineShape>())->setDocTop(80);
    group->addChild(std::move(inner));
    group->addChild(std::make_unique<TextShape>())->setName(QStringLiteral("innen"));
    group->setDocAngle(90);
    doc.addShape(std::move(group));
    // The second page is landscape, 297 by 210, and the remaining shapes go onto it.
    doc.addPage()->setSize(297, 210);
    doc.page(1)->addShape(std::make_unique<RectangleShape>())->setName(QStringLiteral("zweite Seite"));
    auto* curved = doc.page(1)->addShape(std::make_unique<CurvedText>());
    curved->setText(QStringLiteral("Kurven Text"));
    curved->setCurveAngle(-35.5f);
    curved->setFontStyle(FontStyleFlag::Italic);
    auto* wavy = doc.page(1)->addShape(std::make_unique<WavyText>());
    wavy->setText(QStringLiteral("Wellen"));
    wavy->setWaveX({20, 2});
    wavy->setWaveY({-7.5f, 1.25f});
    wavy->setAutoSize(false);
    wavy->setDocWidth(33);
    auto* projective = doc.page(1)->addShape(std::make_unique<ProjectiveText>());
    projective->setText(QStringLiteral("Projekt"));
    projective->setCorners({QPointF(0.1, 0), QPointF(1, 0.3), QPointF(0.9, 0.6), QPointF(0, 1)});
    projective->setFontColor(0x00FF00);
}

// A kind of shape of its own, as a layer above the platform adds one.
class TriangleShape : public PolygonShape {
public:
    // Must match the name passed to registerShapeKind, so the reader can find the factory for this
    // kind.
    QString kind() const override { return QStringLiteral("test-triangle"); }
    int corners = 3;
    void writeProperties(QJsonObject& out, bool withPicture) const override
    {
        // The base properties are written first and the extra key is added to the same object, so
        // both end up in one shape entry.
        PolygonShape::writeProperties(out, withPicture);
        out.insert(QStringLiteral("corners"), corners);
    }
    void readProperties(const QJsonObject& in) override
    {
        PolygonShape::readProperties(in);
        // toInt falls back to the current value, so a file without the key leaves corners at 3.
        corners = in.value(QStringLiteral("corners")).toInt(corners);
    }

protected:
    QPainterPath figure(const QRectF& rect, const PaintContext&) const override
    {
        // Base along the bottom edge, apex at the top centre.
        QPainterPath path(rect.bottomLeft());
        path.lineTo(rect.center().x(), rect.top());
        path.lineTo(rect.bottomRight());
        path.closeSubpath();
        return path;
    }
};

} // namespace

class TestPageEditing : public QObject {
    Q_OBJECT

private slots:
    // ---- undo and redo -----------------------------------------------------------------------

    void everyChangeUndoesAndRedoesExactly_data()
    {
        // Each row names one kind of edit; the test below applies it to three rectangles and
        // checks undo, redo and undo again.
        QTest::addColumn<QString>("change");
        QTest::newRow("insert") << "insert";
        QTest::newRow("delete") << "delete";
        QTest::newRow("delete at index") << "deleteAt";
        QTest::newRow("move") << "move";
        QTest::newRow("resize") << "resize";
        QTest::newRow("property") << "property";
        QTest::newRow("group") << "group";
        QTest::newRow("ungroup") << "ungroup";
        QTest::newRow("front") << "front";
        QTest::newRow("back") << "back";
        QTest::newRow("forward") << "forward";
        QTest::newRow("backward") << "backward";
    }
    void everyChangeUndoesAndRedoesExactly()
    {
        QFETCH(QString, change);
        PageDocument doc;
        // Fractional coordinates, so a position that drifted through undo or the file would show
        // in the byte comparison.
        PageShape* a = addRect(doc, "a", 10.1f, 20.2f, 30.3f, 40.4f);
        PageShape* b = addRect(doc, "b", 50.7f, 60.1f, 5, 6);
        PageShape* c = addRect(doc, "c", 70, 80, 9.9f, 1.1f);
        // The group is made first and the history cleared, so the undo count below covers only the
        // ungrouping.
        if (change == QLatin1String("ungroup")) { // start from a group of a and b
            doc.select(a);
            doc.select(b);
            doc.groupSelection();
            doc.clearUndo();
        }
        const QByteArray before = contentOf(doc);
        doc.clearSelection();

        // Index 1 places the ellipse between a and b.
        if (change == QLatin1String("insert"))
            doc.insertShape(std::make_unique<EllipseShape>(), 1);
        else if (change == QLatin1String("delete"))
            doc.deleteShapes({c, a});
        else if (change == QLatin1String("deleteAt"))
            doc.deleteShapeAt(1);
        else if (change == QLatin1String("move"))
            doc.changeShapes({a, b}, [&] {
                a->setDocLeft(a->docLeft() + 2.3f);
                b->setDocTop(b->docTop() - 0.7f);
            });
        else if (change == QLatin1String("resize"))
            doc.changeShapes({c}, [&] { c->setDocWidth(13.37f); });
        else if (change == QLatin1String("property"))
            doc.changeShapes({b}, [&] { static_cast<RectangleShape*>(b)->setFillColor(255); });
        else if (change == QLatin1String("group")) {
            doc.select(a);
            doc.select(c);
            QVERIFY(doc.groupSelection());
        } else if (change == QLatin1String("ungroup")) {
            doc.selectAll();
            doc.ungroupSelection();
        } else {
            // The shape is chosen so the stacking step really moves it: a is at the bottom for
            // front and forward, c is on top for back and backward; an edit that moves nothing
            // records nothing and would fail the count below.
            doc.select(a);
            if (change == QLatin1String("front"))
                doc.bringToFront();
            else if (change == QLatin1String("back")) {
                doc.clearSelection();
                doc.select(c);
                doc.sendToBack();
            } else if (change == QLatin1String("forward"))
                doc.stepForward();
            else {
                doc.clearSelection();
                doc.select(c);
                doc.stepBackward();
            }
        }
        // Each edit, grouping and stacking included, must make exactly one undo step.
        QCOMPARE(doc.undoCount(), 1);
        doc.clearSelection();
        const QByteArray after = contentOf(doc);
        // Guards against a row whose edit changed nothing, which would make the undo checks pass
        // trivially.
        QVERIFY(after != before);

        doc.undo();
        QCOMPARE(contentOf(doc), before);
        // Redo after undo must give back the very same bytes, and a second undo must again return
        // to the start.
        doc.redo();
        doc.clearSelection();
        QCOMPARE(contentOf(doc), after);
        doc.undo();
        QCOMPARE(contentOf(doc), before);
    }

    void historyIsUnlimitedAndUndoesInOrder()
    {
        PageDocument doc;
        PageShape* a = addRect(doc, "a", 0, 0, 10, 10);
        // Step i sets left to i times 0.1, so after 999 undos the first step remains at 0.1 and
        // one more undo returns to 0.
        for (int i = 1; i <= 1000; ++i)
            doc.changeShapes({a}, [&] { a->setDocLeft(float(i) * 0.1f); });
        QCOMPARE(doc.undoCount(), 1000);
        for (int i = 0; i < 999; ++i)
            doc.undo();
        QCOMPARE(a->docLeft(), 0.1f);
        doc.undo();
        QCOMPARE(a->docLeft(), 0.0f);
        QVERIFY(!doc.canUndo());
    }

    void changeThatAltersNothingRecordsNothing()
    {
        PageDocument doc;
        PageShape* a = addRect(doc, "a", 0, 0, 10, 10);
        // Setting left to the value it already has leaves the undo history empty.
        doc.changeShapes({a}, [&] { a->setDocLeft(0); });
        QVERIFY(!doc.canUndo());
    }

    void groupAndUngroupKeepPageGeometry()
    {
        PageDocument doc;
        // Unselected shapes lie below, between and above the members, so the test can see where
        // the group and its children are placed.
        addRect(doc, "under", 0, 0, 1, 1);
        PageShape* a = addRect(doc, "a", 10.1f, 20.2f, 30.3f, 40.4f);
        addRect(doc, "between", 0, 0, 2, 2);
        PageShape* b = addRect(doc, "b", 50.7f, 60.1f, 5, 6);
        addRect(doc, "over", 0, 0, 3, 3);
        const QRectF boxA = a->docRect(), boxB = b->docRect();
        doc.select(a);
        doc.select(b);
        GroupShape* group = doc.groupSelection();
        QVERIFY(group);
        // The group stands where the topmost member stood.
        QCOMPARE(names(*doc.currentPage()), QStringList({"under", "between", "", "over"}));
        QCOMPARE(doc.lastSelectedShape(), group);
        QCOMPARE(group->child(0)->docRect(), boxA);
        QCOMPARE(group->child(1)->docRect(), boxB);

        // Ungrouping puts the children together in the group's slot, at indexes 2 and 3, keeps
        // their page boxes and selects both.
        doc.ungroupSelection();
        QCOMPARE(names(*doc.currentPage()), QStringList({"under", "between", "a", "b", "over"}));
        QCOMPARE(doc.shape(2)->docRect(), boxA);
        QCOMPARE(doc.shape(3)->docRect(), boxB);
        QCOMPARE(doc.selectedCount(), 2);
        doc.undo(); // grouped again
        doc.undo(); // apart, in the old places
        // Two undos restore the original interleaved order and a's box.
        QCOMPARE(names(*doc.currentPage()), QStringList({"under", "a", "between", "b", "over"}));
        QCOMPARE(doc.shape(1)->docRect(), boxA);
    }

    void ungroupingATurnedGroupTurnsItsChildren()
    {
        PageDocument doc;
        PageShape* a = addRect(doc, "a", 0, 0, 10, 10);
        PageShape* b = addRect(doc, "b", 30, 0, 10, 10);
        doc.select(a);
        doc.select(b);
        GroupShape* group = doc.groupSelection();
        doc.changeShapes({group}, [&] { group->setDocAngle(90); });
        doc.clearSelection();
        doc.select(group);
        doc.ungroupSelection();
        // Group centre (20, 5); turned a quarter counter-clockwise, a's centre (5, 5) goes to (20, 20).
        QCOMPARE(doc.shape(0)->docAngle(), 90.0f);
        QVERIFY(qAbs(doc.shape(0)->docRect().center().x() - 20) < 1e-4);
        QVERIFY(qAbs(doc.shape(0)->docRect().center().y() - 20) < 1e-4);
        // b's centre (35, 5) lies 15 right of the group centre; the quarter turn takes it to (20,
        // -10).
        QVERIFY(qAbs(doc.shape(1)->docRect().center().y() + 10) < 1e-4);
        // Undo brings back the turned group with its children still unturned at their old boxes.
        doc.undo();
        QCOMPARE(static_cast<GroupShape*>(doc.shape(0))->child(0)->docRect(), QRectF(0, 0, 10, 10));
        QCOMPARE(static_cast<GroupShape*>(doc.shape(0))->child(0)->docAngle(), 0.0f);
    }

    void stackingKeepsTheOrderAmongTheSelected()
    {
        PageDocument doc;
        QList<PageShape*> s;
        for (const char* n : {"0", "1", "2", "3", "4"})
            s << addRect(doc, n, 0, 0, 1, 1);
        // Selecting 1 and 3 shows that each stacking command moves the selected shapes as a block
        // in their own order: front gives 0 2 4 1 3, back gives 1 3 0 2 4, and stepping forward
        // lifts the block above 0 only.
        doc.select(s[1]);
        doc.select(s[3]);
        doc.bringToFront();
        QCOMPARE(names(*doc.currentPage()), QStringList({"0", "2", "4", "1", "3"}));
        doc.sendToBack();
        QCOMPARE(names(*doc.currentPage()), QStringList({"1", "3", "0", "2", "4"}));
        doc.stepForward();
        QCOMPARE(names(*doc.currentPage()), QStringList({"0", "1", "3", "2", "4"}));
        doc.stepBackward();
        QCOMPARE(names(*doc.currentPage()), QStringList({"1", "3", "0", "2", "4"}));
        doc.stepBackward(); // already at the back: nothing moves, nothing is recorded
        // Four stacking moves are recorded; the step backward at the back adds none.
        QCOMPARE(doc.undoCount(), 4);
    }

    void clearingThePageStartsTheHistoryAnew()
    {
        PageDocument doc;
        doc.insertShape(std::make_unique<RectangleShape>());
        // Clearing the page drops both the shapes and the whole history.
        doc.clearPage();
        QVERIFY(!doc.canUndo());
        QCOMPARE(doc.shapeCount(), 0);
    }

    // ---- document file -----------------------------------------------------------------------

    void documentFileRoundTripsEveryKindAndProperty()
    {
        QTemporaryDir dir;
        PageDocument doc;
        fillWithEveryKind(doc);
        const QString path = dir.filePath(QStringLiteral("seite.hsf"));
        saveDocumentFile(doc, path);

        PageDocument loaded;
        // Loading must announce the replaced pages exactly once.
        QSignalSpy replaced(&loaded, &PageDocument::pagesReplaced);
        loadDocumentFile(loaded, path);
        QCOMPARE(replaced.count(), 1);
        // Saving the loaded document must reproduce the saved bytes, so no property is lost or
        // altered on the way.
        QCOMPARE(documentFileBytes(loaded), documentFileBytes(doc));
        QCOMPARE(loaded.pageCount(), 2);
        QCOMPARE(loaded.page(1)->width(), 297.0f);
        auto* text = dynamic_cast<TextShape*>(loaded.shape(0));
        QVERIFY(text);
        QCOMPARE(text->docLeft(), 12.4f);
        QCOMPARE(text->fontSize(), static_cast<TextShape*>(doc.shape(0))->fontSize());
        auto* bitmap = dynamic_cast<BitmapShape*>(loaded.shape(5));
        QVERIFY(bitmap);
        // The loaded picture's format is not fixed here, so it is converted before its pixel is
        // compared.
        QCOMPARE(bitmap->picture().convertToFormat(QImage::Format_RGB32).pixel(2, 1), qRgb(255, 0, 0));
        auto* group = dynamic_cast<GroupShape*>(loaded.shape(6));
        QVERIFY(group && dynamic_cast<GroupShape*>(group->child(0)));
        QCOMPARE(group->docAngle(), 90.0f);
        // Every registered kind is in the file.
        for (const ShapeKind& kind : shapeKinds())
            QVERIFY2(documentFileBytes(doc).contains(QByteArray("\"kind\":\"") + kind.name + '"'), kind.name);
    }

    void registeredKindsSaveLoadAndUndo()
    {
        // Registering pairs the kind name with a factory; reading the bytes back below has to
        // yield a TriangleShape with its extra field.
        registerShapeKind("test-triangle", [] { return std::make_unique<TriangleShape>(); });
        PageDocument doc;
        auto* triangle = doc.addShape(std::make_unique<TriangleShape>());
        triangle->corners = 5;
        triangle->setFillAlpha(40);
        PageDocument loaded;
        readDocumentFileBytes(loaded, documentFileBytes(doc), QStringLiteral("x"));
        auto* back = dynamic_cast<TriangleShape*>(loaded.shape(0));
        QVERIFY(back);
        QCOMPARE(back->corners, 5);
        QCOMPARE(back->fillAlpha(), 40);
        // A shape of a registered kind must also undo like the built-in ones.
        loaded.changeShapes({back}, [&] { back->setDocAngle(30); });
        loaded.undo();
        QCOMPARE(back->docAngle(), 0.0f);
    }

    void badFilesLeaveThePageAsItWas_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        const QString damaged = QStringLiteral("ist kein Seitendokument oder ist beschädigt");
        // Each row is a file the loader must reject with a message containing the given text; only
        // the later version gets its own message.
        QTest::newRow("layout file") << QByteArray("[Shapecount]\r\nShapeCount=0\r\n") << damaged;
        QTest::newRow("empty") << QByteArray() << damaged;
        QTest::newRow("foreign json") << QByteArray("{\"pages\":[]}") << damaged;
        QTest::newRow("cut off") << QByteArray("{\"format\":\"Kontavo-Seitendokument\",\"version\":1,\"pages\":[{\"shap")
                                 << damaged;
        // A valid rectangle comes before the unknown kind, so a loader that filled the page as it
        // read would leave it changed.
        QTest::newRow("unknown kind")
            << QByteArray("{\"format\":\"Kontavo-Seitendokument\",\"version\":1,\"pages\":[{\"shapes\":"
                          "[{\"kind\":\"rectangle\"},{\"kind\":\"hexagon\"}]}]}")
            << damaged;
        QTest::newRow("later version")
            << QByteArray("{\"format\":\"Kontavo-Seitendokument\",\"version\":9,\"pages\":[{\"shapes\":[]}]}")
            << QStringLiteral("neueren Programmversion");
    }
    void badFilesLeaveThePageAsItWas()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.hsf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        PageDocument doc;
        // The page holds one shape beforehand; after the failed load its bytes must be exactly as
        // before.
        addRect(doc, "bleibt", 1, 2, 3, 4);
        const QByteArray before = contentOf(doc);
        try {
            loadDocumentFile(doc, path);
            QFAIL("no error");
        } catch (const KontavoError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
            // Besides the reason, the message must name the file that failed.
            QVERIFY(e.message().contains(path));
        }
        QCOMPARE(contentOf(doc), before);
    }

    // ---- pages onto paged devices ------------------------------------------------------------

    void pagesGoOntoPagedDevicesAtTrueSize()
    {
        // Without the poppler tools the PDF cannot be checked, so the test is skipped rather than
        // failed.
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdfinfo/pdftoppm (poppler-utils) not installed");
        QTemporaryDir dir;
        PageDocument doc;
        // A black 10 mm square at 20, 30 on the first page, and a landscape second page to check
        // orientation.
        addRect(doc, "a", 20, 30, 10, 10)->setName(QStringLiteral("a"));
        static_cast<RectangleShape*>(doc.shape(0))->setFillColor(0);
        doc.addPage()->setSize(297, 210);
        const QString path = dir.filePath(QStringLiteral("seiten.pdf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QPdfWriter writer(&file);
            writer.setResolution(600);
            QList<int> steps;
            // The callback is handed each page index as it is painted; returning true lets
            // painting go on, and both pages must come in order.
            QVERIFY(paintPages(writer, doc, [&](int page) {
                steps << page;
                return true;
            }));
            QCOMPARE(steps, QList<int>({0, 1}));
        }
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                               QStringLiteral("2"), path});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        // 210 mm is 595.3 points and 297 mm is 841.9 points, so an A4 page in portrait reads 595
        // by 841 or 842 points, and the landscape page the other way round.
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))), qPrintable(out));
        QVERIFY2(out.contains(QRegularExpression(QStringLiteral("Page +2 size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts"))), qPrintable(out));
        // The black square lies at 20..30 mm by 30..40 mm of the paper: at 10 pixels per mm.
        QProcess render;
        // 254 dots per inch is 10 pixels per millimetre, so pixel (250, 350) is 25 mm by 35 mm,
        // inside the square; x 190 is 19 mm, left of it; y 410 is 41 mm, below it.
        render.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                  QStringLiteral("1"), QStringLiteral("-r"), QStringLiteral("254"),
                                                  QStringLiteral("-png"), path, dir.filePath(QStringLiteral("p"))});
        // Rendering gets up to 30 seconds.
        QVERIFY(render.waitForFinished(30000));
        QImage page(dir.filePath(QStringLiteral("p-1.png")));
        QVERIFY(!page.isNull());
        QCOMPARE(qGray(page.pixel(250, 350)), 0);   // inside
        QCOMPARE(qGray(page.pixel(190, 350)), 255); // left of it
        QCOMPARE(qGray(page.pixel(250, 410)), 255); // below it
    }

    void missingFileNamesTheFile()
    {
        PageDocument doc;
        try {
            loadDocumentFile(doc, QStringLiteral("/nicht/da.hsf"));
            QFAIL("no error");
        } catch (const KontavoError& e) {
            // A missing file gives an exact message that quotes the path.
            QCOMPARE(e.message(), QStringLiteral("Cannot find file \"/nicht/da.hsf\""));
        }
    }
};

// QTEST_MAIN supplies main, which runs all private slots of the class in order.
QTEST_MAIN(TestPageEditing)
#include "tst_pageediting.moc"
