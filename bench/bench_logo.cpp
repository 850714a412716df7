// The logo designer's files: a 210 x 40 mm logo page with 50 shapes (texts, curved, wavy and
// projective texts, rounded rectangles with fill alpha, ellipses, lines, own shapes, a picture)
// rendered to 1050 x 200 pixels and written as a 32-bit bitmap and as a JPEG, and its design file
// saved and loaded. Prints the times; targets: each < 50 ms.
#include "benchsupport.h"
#include "designer/konst.h"
#include "designer/logofiles.h"
#include "platform/page/documentfile.h"
#include "platform/page/imagewriter.h"
#include "platform/page/pagedocument.h"
#include "platform/page/polygontext.h"
#include "platform/page/shapes.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

using namespace platform;

namespace {

// Fills the page with 50 shapes, cycling through ten kinds by i % 10 so each kind appears five
// times. The position formulas keep left in 0..189 and top in 0..29 on the 210 x 40 page; for
// example, i = 17 gives left 31 and top 29.
void compose(PageDocument& doc)
{
    doc.setPageSize(210, 40);
    // One picture is built once and handed to each of the five bitmap shapes (i % 10 == 9).
    QImage picture(120, 60, QImage::Format_RGB32);
    picture.fill(qRgb(30, 120, 200));
    for (int i = 0; i < 50; ++i) {
        const float left = float((i * 13) % 190), top = float((i * 7) % 30);
        std::unique_ptr<PageShape> shape;
        switch (i % 10) {
        case 0: {
            auto t = std::make_unique<TextShape>();
            t->setText(QStringLiteral("Müller Bau GmbH"));
            t->setFontSize(10 + i % 8);
            shape = std::move(t);
            break;
        }
        case 1: {
            auto t = std::make_unique<CurvedText>();
            t->setText(QStringLiteral("Meisterbetrieb"));
            t->setCurveAngle(float(20 + i));
            t->setFontSize(14);
            shape = std::move(t);
            break;
        }
        case 2: {
            auto t = std::make_unique<WavyText>();
            t->setText(QStringLiteral("Fliesen Estrich"));
            t->setWaveX({20, 2});
            t->setWaveY({10, 1});
            t->setFontSize(12);
            shape = std::move(t);
            break;
        }
        case 3: {
            auto t = std::make_unique<ProjectiveText>();
            t->setText(QStringLiteral("Qualität"));
            t->setFontSize(16);
            shape = std::move(t);
            break;
        }
        case 4: {
            auto r = std::make_unique<RoundRectShape>();
            r->setFillAlpha(120);
            r->setFillColor(0x40A0F0);
            shape = std::move(r);
            break;
        }
        case 5: shape = std::make_unique<EllipseShape>(); break;
        case 6: {
            auto l = std::make_unique<LineShape>();
            l->setLineWidth(0.7f);
            l->setDocHeight(8);
            shape = std::move(l);
            break;
        }
        case 7: shape = std::make_unique<TmyTriangleShape>(); break;
        case 8: shape = std::make_unique<TmyPentagonShape>(); break;
        default: {
            auto b = std::make_unique<BitmapShape>();
            b->setPicture(picture);
            shape = std::move(b);
            break;
        }
        }
        shape->setDocLeft(left);
        shape->setDocTop(top);
        // Only kinds 4 to 9 get an explicit size, so the four text kinds keep their own. The line
        // kind gets height 8, matching its earlier setDocHeight(8); the others get 10.
        if (i % 10 >= 4) {
            shape->setDocWidth(20);
            shape->setDocHeight(i % 10 == 6 ? 8 : 10);
        }
        // Because 4 and 10 share the factor 2, each kind sees only two of the angles 0, 15, 30 and
        // 45. For kind 0, i = 0, 10, 20, 30, 40 gives i % 4 = 0, 2, 0, 2, 0, so the angles are 0
        // and 30.
        shape->setDocAngle(float((i % 4) * 15));
        doc.addShape(std::move(shape));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform so no display is needed, but keeps a platform the caller has
    // already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Runs once, before compose creates the triangle and pentagon shapes of cases 7 and 8.
    registerOwnShapeKinds();
    QTemporaryDir folder;
    const QDir dir(folder.path());
    PageDocument doc;
    compose(doc);

    // Holds the image from the last render run; both image writes below use it.
    QImage logo;
    const double render = bench::medianMs(9, [] {}, [&] { logo = designer::renderLogo(doc); });
    std::printf("rendered %d x %d pixels\n", logo.width(), logo.height());
    bool ok = bench::report("render the 210 x 40 mm page with 50 shapes", render, 50);
    // The two writes differ only in the file name's extension.
    ok &= bench::report("write it as a 32-bit bitmap",
                        bench::medianMs(9, [] {}, [&] { writeImageFile(dir.filePath("logo.bmp"), logo); }), 50);
    ok &= bench::report("write it as a JPEG (quality 90)",
                        bench::medianMs(9, [] {}, [&] { writeImageFile(dir.filePath("logo.jpg"), logo); }), 50);
    const QString design = dir.filePath("logo.bld");
    // Nine saves go to the same path, so the load reads the last one.
    ok &= bench::report("save the design file", bench::medianMs(9, [] {}, [&] { saveDocumentFile(doc, design); }), 50);
    // One document receives all nine loads, so the count check below fails if a load adds to
    // earlier shapes rather than replacing them.
    PageDocument loaded;
    ok &= bench::report("load the design file",
                        bench::medianMs(9, [] {}, [&] { loadDocumentFile(loaded, design); }), 50);
    if (loaded.shapeCount() != 50) {
        std::printf("loaded %d shapes instead of 50\n", loaded.shapeCount());
        ok = false;
    }
    // Exits with 1 if any target was missed or the loaded shape count was wrong.
    return ok ? 0 : 1;
}
