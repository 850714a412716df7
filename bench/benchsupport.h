#pragma once
// Timing helpers shared by the benchmarks: the median of repeated runs and one printed line per
// figure.
#include <QElapsedTimer>
#include <QFile>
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

} // namespace bench
