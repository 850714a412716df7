/*
 * Reads the help file, turns it into topics and shows one topic as HTML in a single help window.
 * showHelpTopic() resets the recorded file and topic, then reads the file as cp1252 bytes with a
 * size limit and parses it with parseHelpFile(). It then checks that the topic exists, and only
 * then records the topic and, unless scripted, builds the page with helpPageHtml() for the window.
 * Links "topic:N" in a page lead back into showHelpTopic(), so each page shown rereads the file.
 */
#include "platform/help.h"

#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/textfile.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform {

namespace {
// Far above the help file the program comes with (about 15 KB).
constexpr qint64 kMaxHelpFileBytes = 16 * 1024 * 1024;

const QString kHeader = QStringLiteral("Kontavo-Hilfe");
const QString kFileName = QStringLiteral("kontavo.hlp");
const QString kWindowTitle = QStringLiteral("Kontavo - Hilfe");

QString g_helpFile;
int g_lastTopic = -1;

} // namespace

const HelpTopic* HelpFile::topic(int number) const
{
    // Topic 0 is the contents page even in a file without a #0 line; it then has only the title
    // "Inhalt" and no paragraphs.
    if (number == 0)
        return &contents;
    for (const HelpTopic& t : topics)
        if (t.number == number)
            return &t;
    return nullptr;
}

HelpFile parseHelpFile(const QString& text)
{
    HelpFile file;
    file.contents.title = QStringLiteral("Inhalt");
    const QStringList lines = splitTextLines(text);
    // Without the header line the result stays invalid with no topics, which showHelpTopic()
    // reports as a wrong file.
    if (lines.isEmpty() || !lines.constFirst().startsWith(kHeader))
        return file;
    file.valid = true;
    file.title = lines.constFirst().mid(kHeader.size()).trimmed();

    static const QRegularExpression topicLine(QStringLiteral("^#(\\d+)(?:\\s+(.*))?$"));
    QSet<int> numbers;        // the topic numbers seen so far (a lookup per topic line stays cheap)
    HelpTopic* current = nullptr;
    HelpTopic discarded;      // a repeated topic number: read, then dropped
    bool haveContents = false;
    bool inParagraph = false; // the last line added text to the current paragraph

    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        // Tested on the trimmed line, so an indented ';' line is skipped too; it does not end the
        // paragraph it sits in.
        if (line.startsWith(QLatin1Char(';')))
            continue;
        const QRegularExpressionMatch m = topicLine.match(line);
        if (m.hasMatch()) {
            bool ok = false;
            const int number = m.captured(1).toInt(&ok);
            // Cleared on each topic line, so a dropped topic never carries text from an earlier
            // one.
            discarded = HelpTopic();
            // A number too large for an int, a second #0 or a number already seen goes to the
            // discard slot, where its lines are read and lost, so the first occurrence counts.
            if (!ok || (number == 0 && haveContents) || (number != 0 && numbers.contains(number))) {
                current = &discarded;
            } else if (number == 0) {
                haveContents = true;
                current = &file.contents;
            } else {
                numbers.insert(number);
                file.topics.push_back(HelpTopic());
                // The pointer into the vector would go stale on the next push_back, but current is
                // re-pointed right after every push_back, so it is never used after a
                // reallocation.
                current = &file.topics.back();
            }
            current->number = ok ? number : -1;
            const QString title = m.captured(2).trimmed();
            // A #0 line without a title keeps the default "Inhalt"; any other topic takes its
            // title as given, even an empty one.
            if (!title.isEmpty() || number != 0)
                current->title = title;
            inParagraph = false;
            continue;
        }
        if (!current)
            continue;
        if (line.isEmpty()) {
            inParagraph = false;
        } else if (line.startsWith(QLatin1String("- ")) || !inParagraph) {
            current->paragraphs << line;
            inParagraph = true;
        } else {
            // Continuation: "Text of a paragraph, possibly spread" then "over several lines."
            // become one paragraph joined by one blank.
            current->paragraphs.last() += QLatin1Char(' ') + line;
        }
    }
    return file;
}

namespace {

// Consecutive list items share one list: paragraphs "A", "- x", "- y", "B" give
// <p>A</p><ul><li>x</li><li>y</li></ul><p>B</p>. The leading "- " is cut from items and all text
// is HTML-escaped.
QString paragraphsHtml(const QStringList& paragraphs)
{
    QString html;
    bool inList = false;
    for (const QString& p : paragraphs) {
        const bool item = p.startsWith(QLatin1String("- "));
        if (item && !inList)
            html += QStringLiteral("<ul>");
        if (!item && inList)
            html += QStringLiteral("</ul>");
        inList = item;
        if (item)
            html += QStringLiteral("<li>%1</li>").arg(p.mid(2).toHtmlEscaped());
        else
            html += QStringLiteral("<p>%1</p>").arg(p.toHtmlEscaped());
    }
    if (inList)
        html += QStringLiteral("</ul>");
    return html;
}

} // namespace

QString helpPageHtml(const HelpFile& file, int topic)
{
    const HelpTopic* t = file.topic(topic);
    // showHelpTopic() checks the topic before it gets here, so it never shows this empty page.
    if (!t)
        return QString();
    QString html = QStringLiteral("<h2>%1</h2>").arg(t->title.toHtmlEscaped());
    html += paragraphsHtml(t->paragraphs);
    // The contents page lists every topic in file order; any other page links back to the contents
    // under the contents' title.
    if (topic == 0) {
        html += QStringLiteral("<ul>");
        for (const HelpTopic& each : file.topics)
            html += QStringLiteral("<li><a href=\"topic:%1\">%2</a></li>")
                        .arg(each.number)
                        .arg(each.title.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    } else {
        html += QStringLiteral("<p><a href=\"topic:0\">%1</a></p>").arg(file.contents.title.toHtmlEscaped());
    }
    return html;
}

namespace {

// The one help window. It belongs to the window from which help was asked for (so that a modal
// window of the program does not block it) and is deleted with it or when the program ends.
class HelpWindow : public QDialog {
public:
    HelpWindow()
    {
        setWindowTitle(kWindowTitle);
        setModal(false);
        setAttribute(Qt::WA_QuitOnClose, false);
        resize(640, 520);
        m_browser = new QTextBrowser(this);
        // The browser would try to load "topic:N" itself; anchorClicked instead turns the number
        // into a call to showHelpTopic().
        m_browser->setOpenLinks(false);
        auto* contentsButton = new QPushButton(QStringLiteral("Inhalt"), this);
        auto* closeButton = new QPushButton(QStringLiteral("Schliessen"), this);
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(contentsButton);
        buttons->addStretch();
        buttons->addWidget(closeButton);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_browser);
        layout->addLayout(buttons);
        connect(m_browser, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
            if (url.scheme() == QLatin1String("topic"))
                showHelpTopic(url.path().toInt());
        });
        connect(contentsButton, &QPushButton::clicked, this, [] { showHelpContents(); });
        connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    }

    void showPage(const QString& html)
    {
        // The owner is the open modal window if there is one, else the active window; when help
        // itself is active it keeps its parent.
        QWidget* owner = QApplication::activeModalWidget();
        if (!owner)
            owner = QApplication::activeWindow();
        if (owner == this)
            owner = parentWidget();
        if (owner != parentWidget())
            setParent(owner, windowFlags()); // hides the window; shown again below
        m_browser->setHtml(html);
        show();
        raise();
        activateWindow();
    }

private:
    QTextBrowser* m_browser;
};

// QPointer turns null when the window is deleted along with its owner, so the next request makes a
// new one.
QPointer<HelpWindow> g_window;

void showInWindow(const QString& html)
{
    if (!g_window) {
        g_window = new HelpWindow;
        // Connected once per run rather than per window: the hook reads g_window at quit time, so
        // a window made later is covered too.
        static bool cleanupConnected = false;
        if (!cleanupConnected) {
            cleanupConnected = true;
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete g_window.data(); });
        }
    }
    g_window->showPage(html);
}

} // namespace

void showHelpTopic(int topic)
{
    // Both records are reset first, so a failed request leaves lastHelpTopic() at -1 while
    // helpFile() names the file that was tried.
    g_helpFile = programFile(kFileName);
    g_lastTopic = -1;
    if (!QFileInfo(g_helpFile).isFile()) {
        MessageBox::show(QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.").arg(g_helpFile));
        return;
    }
    QByteArray bytes;
    try {
        // A regular file only, and far below any size that could strain memory.
        bytes = readRegularFile(g_helpFile, kMaxHelpFileBytes);
    } catch (const FileOpenError& e) {
        MessageBox::show(QStringLiteral("Die Hilfedatei \"%1\" kann nicht geöffnet werden.").arg(g_helpFile) +
                         (e.reason().isEmpty() ? QString() : QLatin1Char('\r') + e.reason()));
        return;
    } catch (const InOutError&) {
        MessageBox::show(QStringLiteral("Die Hilfedatei \"%1\" kann nicht geöffnet werden.").arg(g_helpFile));
        return;
    }
    const HelpFile file = parseHelpFile(fromCp1252(bytes));
    if (!file.valid) {
        MessageBox::show(QStringLiteral("Die Datei \"%1\" ist keine Kontavo-Hilfedatei.").arg(g_helpFile));
        return;
    }
    if (!file.topic(topic)) {
        MessageBox::show(QStringLiteral("Das Hilfethema %1 ist in \"%2\" nicht vorhanden.").arg(topic).arg(g_helpFile));
        return;
    }
    // Recorded before anything is shown, so in scripted mode the requested topic is known without
    // a window.
    g_lastTopic = topic;
    if (!MessageBox::scripted())
        showInWindow(helpPageHtml(file, topic));
}

void showHelpContents() { showHelpTopic(0); }

QString helpFile() { return g_helpFile; }
int lastHelpTopic() { return g_lastTopic; }

} // namespace platform
