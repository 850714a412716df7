#pragma once
// Message boxes, the Yes/No confirmation, the file dialogs and the printer choice. In interactive mode they show Qt
// dialogs; in scripted mode (tests) nothing is shown: every question is recorded and answered from
// a queue of scripted answers.
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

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
    QString initialDir;
    QString fileName;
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

    bool execute();

    // Converts a Windows filter "Desc|*.a|Desc2|*.b;*.c" into Qt's "Desc (*.a);;Desc2 (*.b *.c)".
    static QString toQtFilter(const QString& windowsFilter);

    // --- scripting for tests ---
    static void scriptAnswer(const std::optional<QString>& fileName); // nullopt = Abbrechen
    static const std::vector<AskedFileDialog>& asked();
    static void clear();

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

struct AskedPrintDialog {
    QString title;
    QString printerName; // the preset
};

struct PrintedJob {
    QString printerName;
    QString jobName;
    int pages;
};

// The printer choice (the role of the Windows print dialog): preset the fields, call execute(), read
// PrinterName, OutputFileName (set when the user prints into a file) and Copies. The printers are
// those of the print system (Qt's print support reads CUPS).
class PrintDialog {
public:
    QString Title;
    QString PrinterName;
    QString OutputFileName;
    int Copies = 1;

    bool execute();

    // The installed printers and the default one; empty when none is installed.
    static QStringList printerNames();
    static QString defaultPrinterName();

    // --- scripting for tests ---
    // While scripted, these printers stand for the installed ones (none until set).
    static void scriptPrinters(const QStringList& names, const QString& defaultName);
    static void scriptAnswer(const std::optional<QString>& printerName); // nullopt = Abbrechen
    // While scripted, printed jobs go as PDF into this file instead of a printer (see pageoutput.h),
    // and each job is recorded.
    static void scriptOutputFile(const QString& pdfFile);
    static QString scriptedOutputFile();
    static void recordJob(const PrintedJob& job);
    static const std::vector<PrintedJob>& printed();
    static const std::vector<AskedPrintDialog>& asked();
    static void clear();
};

} // namespace platform
