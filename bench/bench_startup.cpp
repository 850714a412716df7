// Start-up as a user sees it: from launching the process to the first pixels of the main window on
// the X server, and to the moment its drawing settles (no new pixels for 400 ms), for the program
// (its eighteen windows created in order, the main window shown maximized) against a bare Qt window
// with a menu and four tab pages of the same size. The pixels are watched with the X server's
// damage extension (XDamage) on the window, so what counts is what reached the screen, not Qt's
// paint events. Program and bare window are launched in turns, each run a process of its own.
//
// Needs an X server: the display in DISPLAY (a desktop), or run it under xvfb-run as
// scripts/bench.sh does when there is none. The children always use Qt's xcb platform.
//
//   bench_startup [runs]     launches each of the two runs times (default 15)
#include "benchsupport.h"

#include "platform/application.h"
#include "workbench/kontavo.h"
#include "workbench/r_rech.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <cstdio>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// Drawing counts as settled when no pixels came for this long.
constexpr int kQuietMs = 400;
// A run that shows nothing for this long has failed.
constexpr int kGiveUpMs = 20000;

// The child: builds its window, tells the watcher the window's id (the native window exists, it is
// not mapped yet), waits until the watcher watches it, then shows it and runs.
int runChild(int argc, char** argv, bool program, QSize size)
{
    QApplication app(argc, argv);
    QWidget* window = nullptr;
    if (program) {
        platform::initApplication(app);
        workbench::createWindows();
        window = kontavo;
    } else {
        auto* bare = new QMainWindow;
        bare->setWindowTitle(QStringLiteral("Kontavo"));
        QMenuBar* bar = bare->menuBar();
        for (const char* menu : {"Datei", "Rechnungen", "Kunden", "Drucken", "Einstellungen", "Export", "Formular", "Hilfe"})
            bar->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Eintrag"));
        auto* tabs = new QTabWidget;
        for (const char* page : {"Rechnung", "Rechnungsdaten", "LV Positionen", "Aufmass"})
            tabs->addTab(new QWidget, QString::fromLatin1(page));
        bare->setCentralWidget(tabs);
        if (size.isValid())
            bare->resize(size);
        window = bare;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
    char go = 0;
    if (::read(STDIN_FILENO, &go, 1) != 1)
        return 1;
    window->showMaximized();
    return app.exec();
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

struct Run {
    double firstMs = -1;   // launch to the first pixels of the window
    double settledMs = -1; // launch to the last pixels before kQuietMs without any
    int frames = 0;        // separate bursts of pixels (apart by more than 50 ms)
    QSize size;            // the window as it was mapped
};

Run launch(Display* dpy, int damageEvent, const QString& self, const char* kind, QSize size, const QString& folder)
{
    QProcess child;
    child.setProgram(self);
    QStringList args{QStringLiteral("--child"), QString::fromLatin1(kind)};
    if (size.isValid())
        args << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    child.setArguments(args);
    child.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    child.start();
    Run run;
    if (!child.waitForReadyRead(kGiveUpMs)) {
        std::fprintf(stderr, "child %s: no window (%s)\n", kind, child.readAllStandardError().constData());
        child.kill();
        child.waitForFinished();
        return run;
    }
    const Window window = Window(child.readLine().trimmed().toULongLong());
    const Damage damage = XDamageCreate(dpy, window, XDamageReportRawRectangles);
    XSync(dpy, False);
    child.write("g");
    child.waitForBytesWritten();

    double last = -1;
    const int fd = ConnectionNumber(dpy);
    while (clock.elapsed() < kGiveUpMs) {
        while (XPending(dpy)) {
            XEvent event;
            XNextEvent(dpy, &event);
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
            const double now = double(clock.nsecsElapsed()) / 1e6;
            if (run.firstMs < 0) {
                run.firstMs = now;
                run.size = QSize(notify->geometry.width, notify->geometry.height);
            }
            if (last < 0 || now - last > 50)
                ++run.frames;
            last = now;
        }
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (last >= 0 && now - last >= kQuietMs)
            break;
        pollfd p{fd, POLLIN, 0};
        ::poll(&p, 1, 5);
    }
    run.settledMs = last;
    XDamageDestroy(dpy, damage);
    XSync(dpy, False);
    child.kill();
    child.waitForFinished();
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        QSize size;
        if (argc >= 4) {
            const QList<QByteArray> wh = QByteArray(argv[3]).split('x');
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
        }
        int childArgc = 1;
        return runChild(childArgc, argv, std::strcmp(argv[2], "program") == 0, size);
    }

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "bench_startup: no X display (DISPLAY=%s); run it under xvfb-run.\n",
                     qgetenv("DISPLAY").constData());
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "bench_startup: the X server has no damage extension.\n");
        return 1;
    }
    int major = 0, minor = 0;
    XDamageQueryVersion(dpy, &major, &minor);
    XSetErrorHandler(ignoreErrors);

    QCoreApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, QByteArray(argv[1]).toInt()) : 15;
    const QString self = QCoreApplication::applicationFilePath();
    QTemporaryDir folder;
    // Warm the file cache, and learn the size at which the program's window maps: the bare window
    // is shown at that size.
    const Run warm = launch(dpy, damageEvent, self, "program", QSize(), folder.path());
    const QSize size = warm.size;
    launch(dpy, damageEvent, self, "bare", size, folder.path());

    std::vector<double> bareFirst, bareSettled, programFirst, programSettled;
    std::vector<double> firstRatio, settledRatio;
    int programFrames = 0, bareFrames = 0;
    QSize bareSize;
    for (int i = 0; i < runs; ++i) {
        const Run bare = launch(dpy, damageEvent, self, "bare", size, folder.path());
        const Run program = launch(dpy, damageEvent, self, "program", QSize(), folder.path());
        if (bare.firstMs < 0 || program.firstMs < 0)
            continue;
        bareFirst.push_back(bare.firstMs);
        bareSettled.push_back(bare.settledMs);
        programFirst.push_back(program.firstMs);
        programSettled.push_back(program.settledMs);
        firstRatio.push_back(program.firstMs / bare.firstMs);
        settledRatio.push_back(program.settledMs / bare.settledMs);
        programFrames = std::max(programFrames, program.frames);
        bareFrames = std::max(bareFrames, bare.frames);
        bareSize = bare.size;
    }
    XCloseDisplay(dpy);
    if (programFirst.empty()) {
        std::fprintf(stderr, "bench_startup: no run showed its window.\n");
        return 1;
    }
    std::printf("windows of %d x %d (program) and %d x %d (bare) pixels; %zu runs of each, in turns\n", size.width(),
                size.height(), bareSize.width(), bareSize.height(), programFirst.size());
    std::printf("%-56s %9.3f ms\n", "bare Qt window with menu and tabs: first pixels", median(bareFirst));
    std::printf("%-56s %9.3f ms\n", "bare Qt window: drawing settled", median(bareSettled));
    std::printf("%-56s %9.3f ms\n", "program: first pixels of the main window", median(programFirst));
    const double settled = median(programSettled);
    std::printf("%-56s %9.3f ms\n", "program: drawing settled", settled);
    std::printf("    bursts of drawing at most: program %d, bare window %d\n", programFrames, bareFrames);
    const double firstR = median(firstRatio), settledR = median(settledRatio);
    std::printf("    ratio to the bare window (median of the runs' ratios): first pixels %.2f, settled %.2f "
                "(target < 1.5 settled)%s\n",
                firstR, settledR, settledR < 1.5 ? "" : "   OVER TARGET");
    return settledR < 1.5 ? 0 : 1;
}
