#pragma once
// Timing helpers shared by the benchmarks: the median of repeated runs and one printed line per
// figure.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Median of repeated runs, in milliseconds; prepare runs before each run and is not timed.
inline double medianMs(int runs, const std::function<void()>& prepare, const std::function<void()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Prints the figure beside its target; true when it is under the target.
inline bool report(const char* what, double ms, double target)
{
    std::printf("%-56s %9.3f ms   (target < %g ms)%s\n", what, ms, target, ms < target ? "" : "   OVER TARGET");
    return ms < target;
}

// A figure of this process from /proc/self/status in kilobytes ("VmRSS:" resident now, "VmHWM:"
// its peak), or -1.
inline qint64 statusKilobytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// Keeps a copy of a file written by a run (an older copy is replaced), for comparing outputs.
inline void keepCopy(const QString& file, const QString& copy)
{
    QFile::remove(copy);
    QFile::copy(file, copy);
}

// Keys as a keyboard sends them, to the widget that has the focus: one press and release per
// character of text, or one key (Qt::Key_Tab, ...).
inline void pressKey(int key, const QString& text = QString(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
}

inline void typeText(const QString& text)
{
    for (const QChar ch : text)
        pressKey(Qt::Key_unknown, QString(ch));
}

// Shows nothing itself: makes a shown window the active one and waits (at most 2 s) until it is,
// so that keys reach its fields.
inline bool activate(QWidget* window)
{
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!window->isActiveWindow() && waited.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return window->isActiveWindow();
}

// Puts the focus into a field of a shown, active window as Tab from the field before does: a
// line edit's text is selected then, so what is typed replaces it.
inline void focusField(QWidget* field)
{
    field->setFocus(Qt::TabFocusReason);
}

} // namespace bench
