// Cut, copy and paste of shapes within the program.
#include "platform/page/documentfile.h"
#include "platform/page/pageclipboard.h"
#include "platform/page/pagedocument.h"
#include "platform/page/polygontext.h"
#include "platform/page/shapes.h"

#include <QJsonObject>
#include <QtTest>

using namespace platform;

namespace {

// Writes every property of a shape into one JSON object, so two shapes can be compared whole with
// one QCOMPARE.
QJsonObject propertiesOf(const PageShape& shape)
{
    QJsonObject out;
    shape.writeProperties(out);
    return out;
}

} // namespace

class TestPageClipboard : public QObject {
    Q_OBJECT

private slots:
    // The shape clipboard belongs to no document and would carry shapes into the next test
    // function, so it is emptied after each.
    void cleanup() { clearShapeClipboard(); }

    // The clipboard outlives the document it was copied from and keeps every property, groups
    // and pictures included.
    void pastesIntoAnotherDocumentWhole()
    {
        QJsonObject groupBefore, wavyBefore;
        {
            PageDocument source;
            auto group = std::make_unique<GroupShape>();
            // The group holds a picture and an ellipse, so the copy has to carry nested children
            // and image data.
            auto* picture = group->addChild(std::make_unique<BitmapShape>());
            QImage image(4, 2, QImage::Format_RGB32);
            image.fill(qRgb(1, 2, 3));
            picture->setPicture(image);
            group->addChild(std::make_unique<EllipseShape>())->setDocLeft(30);
            source.addShape(std::move(group));
            auto* wavy = source.addShape(std::make_unique<WavyText>());
            wavy->setText(QStringLiteral("Welle"));
            wavy->setWaveY({7, 1.5f});
            source.addShape(std::make_unique<RectangleShape>()); // not selected: not copied
            source.select(source.shape(0));
            source.select(wavy);
            copySelection(source);
            // A paste lies 5 mm to the right and down: so would the originals.
            for (PageShape* s : source.selectedShapes()) {
                s->setDocLeft(s->docLeft() + 5);
                s->setDocTop(s->docTop() + 5);
            }
            // Read after the 5 mm move, so these are the properties a paste must reproduce.
            groupBefore = propertiesOf(*source.shape(0));
            wavyBefore = propertiesOf(*wavy);
        }
        QVERIFY(clipboardHasShapes());
        PageDocument target;
        // The target already holds one shape, so the pasted ones land at indexes 1 and 2, group
        // first.
        target.addShape(std::make_unique<TextShape>());
        pasteShapes(target);
        QCOMPARE(target.shapeCount(), 3);
        QCOMPARE(propertiesOf(*target.shape(1)), groupBefore);
        QCOMPARE(propertiesOf(*target.shape(2)), wavyBefore);
        // The pasted shapes become the selection, and the whole paste is one undo step that takes
        // both away.
        QCOMPARE(target.selectedShapes(), QList<PageShape*>({target.shape(1), target.shape(2)}));
        QCOMPARE(target.undoCount(), 1);
        target.undo();
        QCOMPARE(target.shapeCount(), 1);
    }

    void eachPasteLiesFurther()
    {
        PageDocument doc;
        auto* rect = doc.addShape(std::make_unique<RectangleShape>());
        rect->setDocLeft(10);
        rect->setDocTop(20);
        doc.select(rect);
        copySelection(doc);
        // Each paste lies 5 mm further than the last: the rectangle at (10,20) comes back at
        // (15,25), then (20,30).
        pasteShapes(doc);
        pasteShapes(doc);
        QCOMPARE(doc.shape(1)->docRect().topLeft(), QPointF(15, 25));
        QCOMPARE(doc.shape(2)->docRect().topLeft(), QPointF(20, 30));
    }

    void nothingSelectedKeepsTheClipboard()
    {
        PageDocument doc;
        auto* rect = doc.addShape(std::make_unique<RectangleShape>());
        doc.select(rect);
        cutSelection(doc);
        QCOMPARE(doc.shapeCount(), 0);
        QCOMPARE(doc.undoCount(), 1);
        // With nothing selected, copy and cut neither change the clipboard nor add an undo step.
        copySelection(doc); // nothing selected
        cutSelection(doc);
        QCOMPARE(doc.undoCount(), 1);
        pasteShapes(doc);
        QCOMPARE(doc.shapeCount(), 1);
        QVERIFY(dynamic_cast<RectangleShape*>(doc.shape(0)));
        clearShapeClipboard();
        pasteShapes(doc); // empty: nothing
        QCOMPARE(doc.shapeCount(), 1);
    }
};

QTEST_MAIN(TestPageClipboard)
#include "tst_pageclipboard.moc"
