// Start-up: from launching the process to the first paint of the main window, for the program
// (its eighteen windows created in order, the main window shown maximized) against a bare Qt
// window with a menu and four tab pages. Each run is a process of its own: this program starts
// itself with "--child program" or "--child bare", and the child ends as soon as its window has
// painted. Runs under the platform in QT_QPA_PLATFORM (offscreen by default; use xvfb-run for a
// real X server).
#include "benchsupport.h"

#include "platform/application.h"
#include "platform/dialogs.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstring>
#include <unistd.h>

namespace {

// Ends the process at the first paint of the watched window.
class ExitOnPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint || event->type() == QEvent::UpdateRequest) {
            std::fflush(stdout);
            ::_exit(0);
        }
        return false;
    }
};

int runChild(int argc, char** argv, bool program)
{
    QApplication app(argc, argv);
    ExitOnPaint exitOnPaint;
    if (program) {
        platform::initApplication(app);
        workbench::createWindows();
        kontavo->installEventFilter(&exitOnPaint);
        kontavo->showMaximized();
    } else {
        auto* window = new QMainWindow;
        window->setWindowTitle(QStringLiteral("Kontavo"));
        QMenuBar* bar = window->menuBar();
        for (const char* menu : {"Datei", "Rechnungen", "Kunden", "Drucken", "Einstellungen", "Export", "Formular", "Hilfe"})
            bar->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Eintrag"));
        auto* tabs = new QTabWidget;
        for (const char* page : {"Rechnung", "Rechnungsdaten", "LV Positionen", "Aufmass"})
            tabs->addTab(new QWidget, QString::fromLatin1(page));
        window->setCentralWidget(tabs);
        window->installEventFilter(&exitOnPaint);
        window->showMaximized();
    }
    return app.exec();
}

double launchMs(const QString& self, const char* kind, const QString& programFolder)
{
    QProcess child;
    child.setProgram(self);
    child.setArguments({QStringLiteral("--child"), QString::fromLatin1(kind)});
    child.setWorkingDirectory(programFolder);
    QElapsedTimer timer;
    timer.start();
    child.start();
    child.waitForFinished(30000);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::strcmp(argv[2], "program") == 0);

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    launchMs(self, "bare", folder.path()); // warm the file cache
    launchMs(self, "program", folder.path());
    std::vector<double> bare, program;
    for (int i = 0; i < 15; ++i) {
        bare.push_back(launchMs(self, "bare", folder.path()));
        program.push_back(launchMs(self, "program", folder.path()));
    }
    std::sort(bare.begin(), bare.end());
    std::sort(program.begin(), program.end());
    const double anchor = bare[bare.size() / 2], figure = program[program.size() / 2];
    std::printf("%-56s %9.3f ms\n", "bare Qt window with menu and tabs, launch to paint", anchor);
    const bool ok = bench::report("program start, launch to first paint of the main window", figure, anchor * 1.5);
    std::printf("    ratio to the bare window: %.2f (target < 1.5)\n", figure / anchor);
    return ok ? 0 : 1;
}
