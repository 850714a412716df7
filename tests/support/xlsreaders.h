#pragma once
// The independent .xls readers of this machine, for checking the files the program writes:
// python3-xlrd (through support/xlsdump.py), catdoc's xls2csv and libgsf's "gsf list".
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace testsupport {

struct ToolResult {
    int exitCode = -1;   // -1: the tool could not be started
    QByteArray out;
    QByteArray err;
};
ToolResult runTool(const QString& program, const QStringList& args, int timeoutMs = 60000);

// What xlrd reads from the file (see xlsdump.py); an empty object when xlrd fails, with its
// message in *error.
QJsonObject xlrdDump(const QString& path, QString* error = nullptr);

} // namespace testsupport
