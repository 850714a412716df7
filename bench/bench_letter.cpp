// A 50-page letter on the letter head: laying the body out and painting a page into an image at
// screen resolution (no window), a character typed into the shown editor (a key event, the window
// repainted), writing the whole document as RTF in memory and into a file through the editor's
// save, and reading it back from memory. Prints the times; targets: layout and paint of one page
// < 16 ms, RTF write and read of the 50 pages < 200 ms each.
#include "benchsupport.h"
#include "letter/letterhead.h"
#include "platform/richtext/paragraphs.h"
#include "platform/richtext/richtexteditor.h"
#include "platform/richtext/rtfreader.h"
#include "platform/richtext/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>

namespace {

void writeLetter(platform::RichTextEditor& editor, int pages)
{
    using namespace platform;
    int paragraph = 0;
    while (editor.pageCount() < pages) {
        editor.setStyleBit(StyleBold, paragraph % 7 == 0);
        editor.setFontSize(paragraph % 5 == 0 ? 12 : 10);
        editor.insertText(QStringLiteral("Absatz %1: Für die Arbeiten am Objekt Lindenstraße berechnen wir "
                                         "wie vereinbart die folgenden Leistungen, Beträge in € netto, "
                                         "zahlbar innerhalb von 14 Tagen ohne Abzug.")
                              .arg(++paragraph));
        editor.insertParagraphs(1);
        if (paragraph % 25 == 0) {
            editor.insertTable(4, 4, QStringLiteral("T%1").arg(paragraph), [](int row, int column, QTextTableCell& cell) {
                setCellText(cell, QStringLiteral("%1/%2  1.234,56").arg(row).arg(column));
            });
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QImage logo(1050, 200, QImage::Format_RGB32);
    logo.fill(QColor(0, 94, 170));
    logo.setDotsPerMeterX(5000);
    logo.setDotsPerMeterY(5000);
    const QString logoFile = dir.filePath(QStringLiteral("stlogo.bmp"));
    logo.save(logoFile);

    platform::RichTextEditor editor;
    CompanyFooter company;
    company.bank = QStringLiteral("Sparkasse");
    company.email = QStringLiteral("info@example.de");
    buildLetterHead(editor, company, false, logoFile);
    writeLetter(editor, 50);
    const int pages = editor.pageCount();
    QTextDocument* body = editor.document()->body();
    std::printf("letter: %d pages, %d paragraphs, %d characters\n", pages, body->blockCount(), body->characterCount());

    bool ok = true;
    const double layout = bench::medianMs(5, [] {}, [&] {
        body->markContentsDirty(0, body->characterCount());
        (void)body->documentLayout()->blockBoundingRect(body->lastBlock());
        (void)editor.pageCount();
    });
    ok &= bench::report("lay out the 50 pages, per page", layout / pages, 16);

    QImage screen(editor.pageRectInViewport(0).size().isEmpty() ? QSize(794, 1123) : editor.pageRectInViewport(0).size(),
                  QImage::Format_RGB32);
    int page = 0;
    const double paint = bench::medianMs(
        21, [&] { page = (page + 7) % pages; },
        [&] {
            QPainter painter(&screen);
            platform::paintPage(painter, *editor.document(), page, screen.rect(), 96, 96, editor.watermarkPainter());
        });
    ok &= bench::report("paint one page into an image at 96 dpi", paint, 16);
    ok &= bench::report("lay out and paint one page", layout / pages + paint, 16);

    // A character put in on page 1 through a text cursor and page 1 painted into an image (the
    // pages below move).
    QTextCursor early(body->findBlockByNumber(20));
    const double typing = bench::medianMs(11, [] {}, [&] {
        early.insertText(QStringLiteral("x"));
        (void)editor.pageCount();
        QPainter painter(&screen);
        platform::paintPage(painter, *editor.document(), 0, screen.rect(), 96, 96, editor.watermarkPainter());
    });
    // No target of its own: the 49 pages below are laid out again.
    std::printf("%-56s %9.3f ms\n", "cursor insert on page 1, lay out all, paint page 1 (image)", typing);

    // The user's typing: a key pressed in the shown editor on page 1, the window repainted.
    editor.resize(900, 1000);
    editor.show();
    bench::activate(&editor);
    editor.setFocus(Qt::MouseFocusReason);
    editor.setTextCursor(QTextCursor(body->findBlockByNumber(20)));
    QCoreApplication::processEvents();
    const double keyed = bench::medianMs(11, [] {}, [&] {
        bench::pressKey(Qt::Key_X, QStringLiteral("x"));
        editor.repaint();
    });
    ok &= bench::report("key typed on page 1 of the shown editor, repaint", keyed, 16);

    QByteArray rtf;
    const double write = bench::medianMs(5, [] {}, [&] { rtf = platform::writeRtf(*editor.document()); });
    ok &= bench::report("write the 50 pages as RTF in memory", write, 200);
    const QString file = dir.filePath(QStringLiteral("brief.rtf"));
    const double save = bench::medianMs(5, [] {}, [&] { editor.saveFile(file); });
    ok &= bench::report("save the 50 pages into an .rtf file (editor's save)", save, 200);
    std::printf("RTF: %lld bytes\n", static_cast<long long>(rtf.size()));

    const double read = bench::medianMs(5, [] {}, [&] {
        platform::RichTextDocument loaded;
        platform::readRtf(rtf, loaded);
    });
    ok &= bench::report("read the 50 pages from RTF in memory", read, 200);
    return ok ? 0 : 1;
}
