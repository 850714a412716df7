/*
 * Throttles progress reports to at most one every 40 ms. Once 400 ms have passed and a widget
 * application runs, it opens a modal dialog; it pumps events so windows keep painting.
 * Cancellation sticks: once the dialog button or the test hook stops the task, every later step
 * returns false.
 */
#include "platform/progress.h"

#include <QApplication>
#include <QProgressDialog>

namespace platform {

namespace {
qint64 g_cancelAtStep = -1;
constexpr qint64 kShowAfterMs = 400;
constexpr qint64 kUpdateEveryMs = 40;
} // namespace

void ProgressTask::setCancelAtStepForTests(qint64 step) { g_cancelAtStep = step; }

ProgressTask::ProgressTask(const QString& label, qint64 total) : m_label(label), m_total(total > 0 ? total : 1)
{
    m_clock.start();
}

ProgressTask::~ProgressTask()
{
    // The QPointer is null if the dialog is already gone, and deleting null does nothing.
    delete m_dialog.data();
}

bool ProgressTask::step(qint64 done)
{
    if (m_cancelled)
        return false;
    if (g_cancelAtStep >= 0 && done >= g_cancelAtStep) {
        m_cancelled = true;
        return false;
    }
    const qint64 now = m_clock.elapsed();
    if (now - m_lastUpdate < kUpdateEveryMs)
        return true;
    m_lastUpdate = now;
    if (!m_dialog && now >= kShowAfterMs && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        m_dialog = new QProgressDialog(m_label, QStringLiteral("Abbrechen"), 0, 1000, QApplication::activeWindow());
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->show();
    }
    if (m_dialog) {
        // done is scaled to 0–1000, for example 3 of 7 steps gives 428, and clamped if done
        // exceeds the total.
        m_dialog->setValue(int(qBound(qint64(0), done * 1000 / m_total, qint64(1000))));
        QCoreApplication::processEvents();
        // processEvents can delete the dialog, so the pointer is checked again.
        if (m_dialog && m_dialog->wasCanceled())
            m_cancelled = true;
    } else if (QCoreApplication::instance()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return !m_cancelled;
}

} // namespace platform
