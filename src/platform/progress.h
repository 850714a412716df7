#pragma once
// A long export or print: shows a progress window with "Abbrechen" once the work takes longer
// than a moment, keeps the windows painting while it runs and tells the caller when the user
// cancelled. Without a widget application (command-line tools) it only counts.
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;

namespace platform {

class ProgressTask {
public:
    ProgressTask(const QString& label, qint64 total);
    ~ProgressTask();
    ProgressTask(const ProgressTask&) = delete;
    ProgressTask& operator=(const ProgressTask&) = delete;

    // Reports that done of total steps are finished; now and then updates the window and handles
    // pending events. Returns false once the user has cancelled.
    bool step(qint64 done);
    bool cancelled() const { return m_cancelled; }

    // Tests: every task cancels itself when it reaches this step (-1: never).
    static void setCancelAtStepForTests(qint64 step);

private:
    QString m_label;
    qint64 m_total;
    QElapsedTimer m_clock;
    qint64 m_lastUpdate = 0;
    bool m_cancelled = false;
    QPointer<QProgressDialog> m_dialog;
};

} // namespace platform
