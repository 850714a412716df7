/*
 * Runs an outside tool with a time limit and keeps its exit code, stdout and stderr; xlrdDump runs
 * python3 on xlsdump.py this way and parses what it prints as a JSON object.
 */
#include "xlsreaders.h"

#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs)
{
    ToolResult result;
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs))
        return result;
    // Closing stdin lets a tool that reads input see end of file instead of waiting out the limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash gives -1, as a failed start or a timeout does.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QJsonObject xlrdDump(const QString& path, QString* error)
{
    const ToolResult r = runTool(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral(KONTAVO_SOURCE_DIR "/tests/support/xlsdump.py"), path});
    if (r.exitCode != 0) {
        if (error)
            *error = QString::fromUtf8(r.err);
        return {};
    }
    return QJsonDocument::fromJson(r.out).object();
}

} // namespace testsupport
