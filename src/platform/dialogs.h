#pragma once
// Message boxes, the Yes/No confirmation, the file and picture dialogs, the colour dialog and the
// print dialog. In interactive mode they show Qt
// dialogs; in scripted mode (tests) nothing is shown: every question is recorded and answered from
// a queue of scripted answers.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QPrinter;

namespace platform {

struct AskedMessage {
    enum Kind { Info, Confirm };
    Kind kind;
    QString caption;
    QString text;
};

class MessageBox {
public:
    // A plain message with an OK button.
    static void show(const QString& text, const QString& caption = QString());
    // A question with Yes and No; true for Yes.
    static bool confirm(const QString& text, const QString& caption = QString());

    // --- scripting for tests ---
    static void setScripted(bool scripted);
    static bool scripted();
    static void scriptConfirm(bool yes);          // next confirm() answers this (default: No)
    static const std::vector<AskedMessage>& asked();
    static QString lastText();
    static void clear();
};

struct AskedFileDialog {
    bool save;
    QString title;
    QString filter;
    QString defaultExt;
    QString initialDir; // the folder the dialog starts in
    QString fileName;
    bool overwritePrompt = true;
};

// The shape of the Windows common file dialogs: set the fields, call execute(), read FileName.
class FileDialog {
public:
    QString Filter;      // "Beschreibung (*.x)|*.x|..."
    QString Title;
    QString DefaultExt;  // with or without the leading dot
    QString FileName;
    QString InitialDir;
    int FilterIndex = 1; // 1-based
    // A save dialog asks before a chosen file that exists is replaced; off where the caller writes
    // other names than the one chosen, or replaces without asking.
    bool OverwritePrompt = true;

    bool execute();

    // Converts a Windows filter "Desc|*.a|Desc2|*.b;*.c" into Qt's "Desc (*.a);;Desc2 (*.b *.c)".
    static QString toQtFilter(const QString& windowsFilter);

    // The folder a dialog without InitialDir starts in: the folder of the file last chosen in any
    // file dialog, or the one the program last worked in (setLastFolder), else the home folder.
    static QString lastFolder();
    static void setLastFolder(const QString& folder);

    // --- scripting for tests ---
    static void scriptAnswer(const std::optional<QString>& fileName); // nullopt = Abbrechen
    static const std::vector<AskedFileDialog>& asked();
    static void clear(); // forgets the last folder too

protected:
    explicit FileDialog(bool save) : m_save(save) {}

private:
    bool m_save;
};

class OpenDialog : public FileDialog {
public:
    OpenDialog() : FileDialog(false) {}
};

class SaveDialog : public FileDialog {
public:
    SaveDialog() : FileDialog(true) {}
};

// An open dialog for pictures, preset with the platform's picture filter (every picture format the
// program reads). Scripted through FileDialog::scriptAnswer like the other file dialogs.
class OpenPictureDialog : public FileDialog {
public:
    OpenPictureDialog();
    // "Alle Bilder (*.bmp;*.jpg;...)|*.bmp;*.jpg;...|Windows bitmap (*.bmp)|*.bmp|..."
    static QString defaultFilter();
};

struct AskedColorDialog {
    int color; // the colour offered, a Windows colour value
};

// The colour dialog: set Color (a Windows colour value), call execute(), read Color. Cancel leaves
// Color as it was.
class ColorDialog {
public:
    int Color = 0;

    bool execute();

    // --- scripting for tests (answered while MessageBox::scripted()) ---
    static void scriptAnswer(const std::optional<int>& winColor); // nullopt = Abbrechen
    static const std::vector<AskedColorDialog>& asked();
    static void clear();
};

struct AskedPrintDialog {
    QString title;
    QString printerName; // the printer the dialog was opened with
};

struct PrintedJob {
    QString printerName;
    QString jobName;
    int pages;
};

// The print dialog: the user chooses a printer (the dialog names it) and confirms; the chosen
// printer is set on the QPrinter given. Scripted: the answer is a file name, and the printer is
// set to print into that PDF file; PrinterName stays as preset.
class PrintDialog {
public:
    QString Title = QStringLiteral("Drucken");
    // The printer the dialog opens with; after execute() the printer chosen (empty when the user
    // chose a file).
    QString PrinterName;

    bool execute(QPrinter& printer);

    // The installed printers and the default one, as the print system (CUPS) lists them; empty
    // when none is installed.
    static QStringList printerNames();
    static QString defaultPrinterName();

    // --- scripting for tests ---
    static void scriptAnswer(const std::optional<QString>& pdfFileName); // nullopt = Abbrechen
    static const std::vector<AskedPrintDialog>& asked();
    // While scripted, these printers stand for the installed ones (none until set).
    static void scriptPrinters(const QStringList& names, const QString& defaultName);
    // While scripted, a job for a named printer is recorded here instead of being printed.
    static void recordJob(const PrintedJob& job);
    static const std::vector<PrintedJob>& printed();
    static void clear();
};

struct AskedTextDialog {
    QString caption;
    QString prompt;
    QString text; // the text offered
};

// A text prompt (several lines): set Caption, Prompt and Text, call execute(), read Text. Cancel
// leaves Text as it was.
class TextDialog {
public:
    QString Caption;
    QString Prompt;
    QString Text;
    bool SingleLine = false; // one line (a name) instead of several

    bool execute();

    // --- scripting for tests (answered while MessageBox::scripted()) ---
    static void scriptAnswer(const std::optional<QString>& text); // nullopt = Abbrechen
    static const std::vector<AskedTextDialog>& asked();
    static void clear();
};

} // namespace platform
