// The form designer's page with the default form and 500 extra shapes: a repaint of the view at
// 100 % and 300 % zoom, one mouse-move step of dragging a selected shape, undo of 1,000 changes,
// and saving and loading the page document. Targets: repaint and drag step < 16 ms, undo of
// 1,000 changes < 100 ms, save and load < 100 ms each.
#include "benchsupport.h"
#include "designer/formbuild.h"
#include "platform/page/documentfile.h"
#include "platform/page/pagedocument.h"
#include "platform/page/pageview.h"
#include "platform/page/shapes.h"
#include "platform/application.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void addExtraShapes(platform::PageDocument& doc)
{
    for (int i = 0; i < 500; ++i) {
        const float x = float(10 + (i * 7) % 180), y = float(10 + (i * 13) % 270);
        std::unique_ptr<platform::PageShape> shape;
        switch (i % 4) {
        case 0: {
            auto text = std::make_unique<platform::TextShape>();
            text->setText(QStringLiteral("Feld %1").arg(i));
            text->setFontSize(9);
            shape = std::move(text);
            break;
        }
        case 1: shape = std::make_unique<platform::RectangleShape>(); break;
        case 2: shape = std::make_unique<platform::EllipseShape>(); break;
        default: shape = std::make_unique<platform::LineShape>(); break;
        }
        shape->setDocLeft(x);
        shape->setDocTop(y);
        if (i % 4 != 0) {
            shape->setDocWidth(12);
            shape->setDocHeight(i % 4 == 3 ? 0 : 8);
        }
        doc.addShape(std::move(shape));
    }
}

// A full repaint of the view's visible window (what the screen shows of it), as the scroll area
// asks for it: the view painted into a picture of the window's size.
double repaintMs(platform::PageView& view, const QSize& window)
{
    QImage target(window, QImage::Format_ARGB32_Premultiplied);
    return bench::medianMs(9, [] {}, [&] { view.render(&target, QPoint(), QRegion(QRect(QPoint(0, 0), window))); });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    platform::setProgramFolder(folder.path());
    QImage logo(955, 150, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.save(platform::programFile(QStringLiteral("stlogo.bmp")), "BMP");

    platform::PageDocument doc;
    doc.setViewMode(platform::PageDocument::ViewMode::Edit);
    designer::FormValues values;
    values.netto = values.skonto = values.mwst = values.brutto = values.azsumme = values.endsumme =
        QStringLiteral("1234,56");
    designer::buildDefaultForm(doc, values);
    addExtraShapes(doc);
    std::printf("shapes on the page: %d\n", doc.shapeCount());
    bool ok = true;

    platform::PageView view;
    view.setDocument(&doc);
    view.setShowGrid(true);
    view.setSnapToGrid(true);
    view.setMargins(10, 10, 10, 6);
    const QSize window(1000, 800); // the page area of a maximized designer
    view.setZoomPercent(100);
    view.resize(view.sizeHint());
    ok &= bench::report("repaint of the view at 100 %", repaintMs(view, window), 16);
    view.setZoomPercent(300);
    view.resize(view.sizeHint());
    ok &= bench::report("repaint of the view at 300 %", repaintMs(view, window), 16);

    // One mouse-move step of a drag: the shape moves and the view repaints what it shows.
    view.setZoomPercent(100);
    view.resize(view.sizeHint());
    platform::PageShape* dragged = doc.shape(doc.shapeCount() - 2);
    const QPointF grab = dragged->docRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, view.toPixel(grab), view.mapToGlobal(view.toPixel(grab)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    int step = 0;
    QImage target(window, QImage::Format_ARGB32_Premultiplied);
    const double drag = bench::medianMs(21, [] {}, [&] {
        const QPointF to = view.toPixel(grab + QPointF(2.0 * (++step % 20), 1.0));
        QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&view, &move);
        view.render(&target, QPoint(), QRegion(QRect(QPoint(0, 0), window)));
    });
    QMouseEvent release(QEvent::MouseButtonRelease, view.toPixel(grab), view.mapToGlobal(view.toPixel(grab)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    ok &= bench::report("one mouse-move step of a drag (move + repaint)", drag, 16);

    // 1,000 recorded changes (moves, fills, fonts), then all undone.
    const double undo = bench::medianMs(
        5,
        [&] {
            doc.clearUndo();
            for (int i = 0; i < 1000; ++i) {
                platform::PageShape* shape = doc.shape(65 + i % 500);
                doc.changeShapes({shape}, [&] { shape->setDocLeft(shape->docLeft() + 0.5f); });
            }
        },
        [&] {
            while (doc.canUndo())
                doc.undo();
        });
    ok &= bench::report("undo of 1,000 changes", undo, 100);

    const QString path = folder.filePath(QStringLiteral("seite.hsf"));
    const double save = bench::medianMs(9, [] {}, [&] { platform::saveDocumentFile(doc, path); });
    ok &= bench::report("save the page document", save, 100);
    platform::PageDocument loaded;
    const double load = bench::medianMs(9, [] {}, [&] { platform::loadDocumentFile(loaded, path); });
    ok &= bench::report("load the page document", load, 100);
    std::printf("document file: %lld bytes, %d shapes loaded\n", QFileInfo(path).size(), loaded.shapeCount());
    return ok ? 0 : 1;
}
