#pragma once
// The program's help: the help file "kontavo.hlp" in the program folder, its parser and the help
// window. The help file is our own plain format, cp1252 with CR LF (any line end is read):
//
//   Kontavo-Hilfe <title of the help>        header line, required
//   ; a comment line                          ignored anywhere
//   #0 Inhalt                                 the contents page (topic 0)
//   Text of a paragraph, possibly spread
//   over several lines.                        a blank line ends a paragraph
//
//   - A list item                             a line starting with "- " starts a list item
//   #10007 Rechnungsdaten                     a topic: "#", its number, a blank, its title
//   ...
//
// Lines before the first topic line are ignored. A line starting with "#" that is not followed by
// a number is text. When a number occurs twice, the first topic counts. The contents page shows
// its paragraphs followed by a link to every topic in file order.
#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

struct HelpTopic {
    int number = 0;
    QString title;
    // Paragraphs in order; a list item keeps its leading "- ".
    QStringList paragraphs;

    // The paragraphs joined by line ends.
    QString text() const { return paragraphs.join(QLatin1Char('\n')); }
};

struct HelpFile {
    bool valid = false;          // the header line was found
    QString title;               // text after "Kontavo-Hilfe" in the header line
    HelpTopic contents;          // topic 0; title "Inhalt" when the file has none
    std::vector<HelpTopic> topics; // every topic but the contents, in file order

    // The topic with this number (0: the contents page), or nullptr.
    const HelpTopic* topic(int number) const;
};

HelpFile parseHelpFile(const QString& text);

// The page of a topic (0: the contents page with links "topic:N" to every topic) as HTML.
// An unknown topic gives an empty text.
QString helpPageHtml(const HelpFile& file, int topic);

// Sets the help file to "kontavo.hlp" in the program folder and shows the topic in the help
// window (one non-modal window, "Kontavo - Hilfe"). A missing or malformed help file or an
// unknown topic is reported through MessageBox::show. In scripted mode nothing is shown; the
// topic is only recorded (lastHelpTopic).
void showHelpTopic(int topic);
// The same for the contents page (topic 0).
void showHelpContents();

// The help file set by the last showHelpTopic/showHelpContents (empty before the first).
QString helpFile();
// The topic the last request showed (0: contents), or -1 when it showed nothing or none was made.
int lastHelpTopic();

} // namespace platform
