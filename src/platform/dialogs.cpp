/*
 * Implements the header's dialogs over global state: for each dialog kind, a vector records every
 * question asked and a deque holds scripted answers, which are consumed front first. Each call
 * records its question first. Then, while MessageBox::scripted() is true, it pops the next
 * scripted answer, and an empty deque counts as cancel or No; otherwise it opens the Qt dialog.
 * The file, colour and text dialogs then share one ending that copies the answer into their public
 * field. The scripted flag lives with MessageBox but governs every kind, and each clear() empties
 * only its own kind's state.
 */
#include "platform/dialogs.h"

#include "platform/page/wincolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QTreeView>
#include <QLocale>
#include <QIdentityProxyModel>
#include <QHeaderView>
#include <QFileSystemModel>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {
// Read by every dialog kind through MessageBox::scripted(); no clear() resets it.
bool g_scripted = false;
std::deque<bool> g_confirmAnswers;
std::vector<AskedMessage> g_askedMessages;
std::deque<std::optional<QString>> g_fileAnswers;
std::vector<AskedFileDialog> g_askedFiles;
std::deque<std::optional<int>> g_colorAnswers;
std::vector<AskedColorDialog> g_askedColors;
std::deque<std::optional<QString>> g_printAnswers;
std::vector<AskedPrintDialog> g_askedPrints;
QStringList g_scriptedPrinters;
QString g_scriptedDefaultPrinter;
std::vector<PrintedJob> g_printedJobs;

// Windows message boxes break lines at a lone carriage return too.
QString displayText(QString text)
{
    // CRLF is replaced first so it becomes one line break, not two: "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString captionOr(const QString& caption)
{
    // An empty caption shows the application's display name instead.
    return caption.isEmpty() ? QApplication::applicationDisplayName() : caption;
}
} // namespace

void MessageBox::show(const QString& text, const QString& caption)
{
    // Recorded in both modes, so asked() and lastText() also report messages that were shown for
    // real.
    g_askedMessages.push_back({AskedMessage::Info, caption, text});
    if (g_scripted)
        return;
    QMessageBox box(QMessageBox::NoIcon, captionOr(caption), displayText(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool MessageBox::confirm(const QString& text, const QString& caption)
{
    g_askedMessages.push_back({AskedMessage::Confirm, caption, text});
    if (g_scripted) {
        // No scripted answer left means No, the default the header promises.
        if (g_confirmAnswers.empty())
            return false;
        const bool yes = g_confirmAnswers.front();
        g_confirmAnswers.pop_front();
        return yes;
    }
    QMessageBox box(QMessageBox::Question, captionOr(caption), displayText(text),
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    return box.exec() == QMessageBox::Yes;
}

void MessageBox::setScripted(bool scripted) { g_scripted = scripted; }
bool MessageBox::scripted() { return g_scripted; }
void MessageBox::scriptConfirm(bool yes) { g_confirmAnswers.push_back(yes); }
const std::vector<AskedMessage>& MessageBox::asked() { return g_askedMessages; }
QString MessageBox::lastText() { return g_askedMessages.empty() ? QString() : g_askedMessages.back().text; }

void MessageBox::clear()
{
    g_askedMessages.clear();
    // The scripted flag is left as it is.
    g_confirmAnswers.clear();
}

QString FileDialog::toQtFilter(const QString& windowsFilter)
{
    // Pairs each description with the pattern part after it; a trailing unpaired part is dropped.
    // "Bilder (*.png)|*.png;*.bmp" gives "Bilder *.png (*.png *.bmp)": the description loses only
    // its parentheses, and Qt's own are built from the patterns.
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        // Qt reads the patterns from the parentheses; keep the Windows description in front.
        filters << QStringLiteral("%1 (%2)").arg(description.remove(QLatin1Char('(')).remove(QLatin1Char(')')).trimmed(), patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {
// The file list of the file dialogs with German dates and sizes ("12.12.2026 17:20", "417 Byte"),
// whatever the machine's locale.
class GermanFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only the display text of column 1 (size) and column 3 (last modified) of a
        // QFileSystemModel source is replaced; other columns, roles or sources fall through to the
        // base.
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            const QLocale german(QLocale::German, QLocale::Germany);
            if (index.column() == 3)
                return german.toString(files->lastModified(source), QStringLiteral("dd.MM.yyyy HH:mm"));
            if (!files->isDir(source))
                return german.formattedDataSize(files->size(source));
            // Folders get an empty size cell.
            return QString();
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Columns as wide as their texts; the name takes the rest.
void showColumnsWhole(QFileDialog& dialog)
{
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        // Every section is at least as wide as the German date header plus a margin, so no column
        // shrinks below it.
        header->setMinimumSectionSize(header->fontMetrics().horizontalAdvance(QStringLiteral("Änderungsdatum")) + 24);
        for (int col = 1; col < header->count(); ++col)
            header->setSectionResizeMode(col, QHeaderView::ResizeToContents);
        // Set after the loop so that column 0 alone stretches; with the last section no longer
        // stretching, the name takes the spare width.
        header->setSectionResizeMode(0, QHeaderView::Stretch);
    }
}
} // namespace

namespace {
QString g_lastFolder;
} // namespace

QString FileDialog::lastFolder() { return g_lastFolder; }

void FileDialog::setLastFolder(const QString& folder) { g_lastFolder = folder; }

bool FileDialog::execute()
{
    // Never the program's own folder by chance: the folder asked for, else the one last used.
    const QString startFolder = !InitialDir.isEmpty()    ? InitialDir
                                : !g_lastFolder.isEmpty() ? g_lastFolder
                                                          : QDir::homePath();
    // Recorded with the resolved start folder before any answer, so a cancelled dialog still shows
    // up in asked().
    g_askedFiles.push_back({m_save, Title, Filter, DefaultExt, startFolder, FileName, OverwritePrompt});
    std::optional<QString> answer;
    if (MessageBox::scripted()) {
        if (!g_fileAnswers.empty()) {
            answer = g_fileAnswers.front();
            g_fileAnswers.pop_front();
        }
    } else {
        QFileDialog dialog(QApplication::activeWindow(), Title);
        // The proxy model and the header settings below act on Qt's own widget dialog, not on a
        // native one.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setProxyModel(new GermanFileColumns(&dialog));
        showColumnsWhole(dialog);
        dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
        dialog.setNameFilters(toQtFilter(Filter).split(QStringLiteral(";;")));
        const QStringList filters = dialog.nameFilters();
        // FilterIndex is 1-based as in the Windows dialogs; a value out of range keeps Qt's
        // default selection.
        if (FilterIndex >= 1 && FilterIndex <= filters.size())
            dialog.selectNameFilter(filters.at(FilterIndex - 1));
        dialog.setAcceptMode(m_save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(m_save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!OverwritePrompt)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        // ".txt" and "txt" both give "txt" as Qt's default suffix.
        QString ext = DefaultExt;
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        if (!ext.isEmpty())
            dialog.setDefaultSuffix(ext);
        dialog.setDirectory(startFolder);
        if (!FileName.isEmpty())
            dialog.selectFile(FileName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            answer = dialog.selectedFiles().constFirst();
    }
    if (!answer)
        return false;
    QString name = *answer;
    QString ext = DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // Done again here so scripted answers get the same result: with DefaultExt ".txt",
    // "/tmp/brief" becomes "/tmp/brief.txt", while "/tmp/brief.doc" stays.
    if (!ext.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + ext;
    FileName = name;
    // Every accepted answer, scripted or not, sets the start folder of later dialogs that have no
    // InitialDir.
    g_lastFolder = QFileInfo(name).absolutePath();
    return true;
}

void FileDialog::scriptAnswer(const std::optional<QString>& fileName) { g_fileAnswers.push_back(fileName); }
const std::vector<AskedFileDialog>& FileDialog::asked() { return g_askedFiles; }

void FileDialog::clear()
{
    g_askedFiles.clear();
    g_fileAnswers.clear();
    // The last folder is shared by all file dialogs, so clearing it affects them all.
    g_lastFolder.clear();
}

// ---- pictures ----------------------------------------------------------------------------------

OpenPictureDialog::OpenPictureDialog() : FileDialog(false) { Filter = defaultFilter(); }

// Offers only the kinds the installed image readers handle. With all four readable, the first
// entry is "Alle Bilder (*.bmp;*.jpg;*.jpeg;*.png;*.gif)" and its patterns, followed by one
// caption and pattern pair per kind; a missing reader drops both its pair and its patterns from
// the first entry.
QString OpenPictureDialog::defaultFilter()
{
    struct Kind {
        const char* caption;
        const char* pattern;
        const char* format;
    };
    static const Kind kinds[] = {
        {"Windows bitmap (*.bmp)", "*.bmp", "bmp"}, {"JPEG (*.jpg;*.jpeg)", "*.jpg;*.jpeg", "jpeg"},
        {"PNG (*.png)", "*.png", "png"},            {"GIF (*.gif)", "*.gif", "gif"},
    };
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList all, parts;
    for (const Kind& k : kinds) {
        if (!readable.contains(QByteArray(k.format)))
            continue;
        all << QString::fromLatin1(k.pattern);
        parts << QString::fromLatin1(k.caption) << QString::fromLatin1(k.pattern);
    }
    const QString patterns = all.join(QLatin1Char(';'));
    return (QStringList{QStringLiteral("Alle Bilder (%1)").arg(patterns), patterns} + parts).join(QLatin1Char('|'));
}

// ---- colours -----------------------------------------------------------------------------------

bool ColorDialog::execute()
{
    // The colour offered is recorded before any answer.
    g_askedColors.push_back({Color});
    std::optional<int> answer;
    if (MessageBox::scripted()) {
        if (!g_colorAnswers.empty()) {
            answer = g_colorAnswers.front();
            g_colorAnswers.pop_front();
        }
    } else {
        // The Windows colour value goes through QColor for the dialog and back; an invalid result
        // means the user cancelled.
        const QColor chosen = QColorDialog::getColor(fromWinColor(Color), QApplication::activeWindow());
        if (chosen.isValid())
            answer = toWinColor(chosen);
    }
    if (!answer)
        return false;
    Color = *answer;
    return true;
}

void ColorDialog::scriptAnswer(const std::optional<int>& winColor) { g_colorAnswers.push_back(winColor); }
const std::vector<AskedColorDialog>& ColorDialog::asked() { return g_askedColors; }

void ColorDialog::clear()
{
    g_askedColors.clear();
    g_colorAnswers.clear();
}

// ---- printing ----------------------------------------------------------------------------------

bool PrintDialog::execute(QPrinter& printer)
{
    g_askedPrints.push_back({Title, PrinterName});
    if (MessageBox::scripted()) {
        // An empty queue and a nullopt front both mean cancel; the nullopt is popped, so the next
        // call reads the following answer.
        if (g_printAnswers.empty() || !g_printAnswers.front()) {
            if (!g_printAnswers.empty())
                g_printAnswers.pop_front();
            return false;
        }
        // The printer is sent to the scripted PDF file, and PrinterName keeps its preset value.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*g_printAnswers.front());
        g_printAnswers.pop_front();
        return true;
    }
    if (!PrinterName.isEmpty())
        printer.setPrinterName(PrinterName);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(Title);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // When the user chose printing to a file, the printer has an output file name and PrinterName
    // becomes empty; otherwise it takes the printer chosen.
    PrinterName = printer.outputFileName().isEmpty() ? printer.printerName() : QString();
    return true;
}

void PrintDialog::scriptAnswer(const std::optional<QString>& pdfFileName) { g_printAnswers.push_back(pdfFileName); }
const std::vector<AskedPrintDialog>& PrintDialog::asked() { return g_askedPrints; }

QStringList PrintDialog::printerNames()
{
    // Scripted runs see only the printers given to scriptPrinters, an empty list until then.
    return MessageBox::scripted() ? g_scriptedPrinters : QPrinterInfo::availablePrinterNames();
}

QString PrintDialog::defaultPrinterName()
{
    return MessageBox::scripted() ? g_scriptedDefaultPrinter : QPrinterInfo::defaultPrinterName();
}

void PrintDialog::scriptPrinters(const QStringList& names, const QString& defaultName)
{
    g_scriptedPrinters = names;
    g_scriptedDefaultPrinter = defaultName;
}

void PrintDialog::recordJob(const PrintedJob& job) { g_printedJobs.push_back(job); }
const std::vector<PrintedJob>& PrintDialog::printed() { return g_printedJobs; }

// Forgets the scripted printers and the recorded jobs as well as the questions and answers.
void PrintDialog::clear()
{
    g_askedPrints.clear();
    g_printAnswers.clear();
    g_scriptedPrinters.clear();
    g_scriptedDefaultPrinter.clear();
    g_printedJobs.clear();
}

// ---- text prompt -------------------------------------------------------------------------------

namespace {
std::deque<std::optional<QString>> g_textAnswers;
std::vector<AskedTextDialog> g_askedTexts;
} // namespace

bool TextDialog::execute()
{
    g_askedTexts.push_back({Caption, Prompt, Text});
    std::optional<QString> answer;
    if (MessageBox::scripted()) {
        if (!g_textAnswers.empty()) {
            answer = g_textAnswers.front();
            g_textAnswers.pop_front();
        }
    } else {
        bool ok = false;
        // SingleLine picks a one-line edit. ok is false on cancel, and only then is Text left
        // unchanged.
        const QString typed =
            SingleLine ? QInputDialog::getText(QApplication::activeWindow(), Caption, Prompt, QLineEdit::Normal, Text, &ok)
                       : QInputDialog::getMultiLineText(QApplication::activeWindow(), Caption, Prompt, Text, &ok);
        if (ok)
            answer = typed;
    }
    if (!answer)
        return false;
    Text = *answer;
    return true;
}

void TextDialog::scriptAnswer(const std::optional<QString>& text) { g_textAnswers.push_back(text); }
const std::vector<AskedTextDialog>& TextDialog::asked() { return g_askedTexts; }

void TextDialog::clear()
{
    g_askedTexts.clear();
    g_textAnswers.clear();
}

} // namespace platform
