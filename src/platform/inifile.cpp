/*
 * Reads and writes an INI profile kept as its raw lines, so comments, blank lines, unknown keys
 * and the spelling of names survive a write. refresh() rereads the file only when its size or
 * modification time changed, and parse() splits the lines into sections, each with an index from
 * case-folded key to its line. Each Write* call edits one line in memory, and save() rebuilds the
 * whole file as cp1252 with CR LF, writing it through writeFileSafely() only when the bytes
 * differ. Inside an IniBatch, save() only keeps the image as pending, and commit() hands the
 * images of all the batch's files to one SafeFileSet.
 */
#include "platform/inifile.h"

#include "shared/numbers.h"

#include "platform/cp1252.h"
#include "platform/errors.h"
#include "platform/regularfile.h"
#include "platform/safefile.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>

namespace platform {

namespace {

QString fold(const QString& name) { return name.trimmed().toCaseFolded(); }

bool isBlank(const QString& line) { return line.trimmed().isEmpty(); }

// "[name]" (blanks around allowed, anything after the first ']' ignored): the trimmed name.
bool sectionHeader(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'), 1);
    // A line such as "[Abc" without ']' is no header; keyLine() also rejects it for its '[', so it
    // stays a plain line.
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

// "key=value": a line with an equals sign that is neither a comment nor a section header.
bool keyLine(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    // The first '=' splits, so a value may hold '=': "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

QString unquote(const QString& value)
{
    // Only a matching pair of outer quotes is removed, once: 'x' gives x, while a value opening
    // with a double quote and closing with a single one stays as it is.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {}

// --- conversions ---------------------------------------------------------------------------------

bool IniFile::toInteger(const QString& text, int* value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= t.size())
        return false;
    if (i + 1 < t.size() && t[i] == QLatin1Char('0') && (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        // Hexadecimal: up to eight digits, taken as a 32-bit pattern (0xFFFFFFFF is -1).
        bool ok = false;
        const QString digits = t.mid(i + 2);
        // Nine or more hex digits leave ok false without parsing, so "0x1FFFFFFFF" is refused
        // rather than cut to 32 bits.
        const quint64 pattern = digits.size() <= 8 ? digits.toULongLong(&ok, 16) : 0;
        if (!ok || digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')))
            return false;
        // The sign negates the pattern in 32 bits too: "-0x80000000" stays -2147483648.
        *value = qint32(negative ? 0u - quint32(pattern) : quint32(pattern));
        return true;
    }
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        if (!isDigit(t[i]))
            return false;
        n = n * 10 + (t[i].unicode() - '0');
        // Stops once the magnitude passes 2147483648, the one value above int max that a minus
        // sign still makes valid, so n stays small; "2147483648" passes this loop but fails the
        // range check below, while "-2147483648" passes.
        if (n > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        n = -n;
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        return false;
    *value = int(n);
    return true;
}

bool IniFile::toFloat(const QString& text, double* value)
{
    const std::optional<double> d = shared::tryParseNumber(text.trimmed());
    if (!d)
        return false;
    *value = *d;
    return true;
}

QString IniFile::floatText(double value) { return shared::formatGeneral(value); }

// --- the in-memory parse -------------------------------------------------------------------------

void IniFile::parse(const QStringList& lines) const
{
    m_sections.clear();
    m_sectionIndex.clear();
    // This section has no header and no index entry, so key lines above the first header are kept
    // and written back but never found.
    m_sections.emplace_back(); // the lines before the first section
    for (const QString& raw : lines) {
        QString name;
        if (sectionHeader(raw, &name)) {
            Section s;
            s.rawHeader = raw;
            s.hasHeader = true;
            m_sections.push_back(std::move(s));
            // A repeated section header starts its own section, but lookups reach only the first
            // with that name; later ones are written back unchanged.
            const QString f = name.toCaseFolded();
            if (!m_sectionIndex.contains(f))
                m_sectionIndex.insert(f, int(m_sections.size() - 1));
            continue;
        }
        Section& s = m_sections.back();
        Line line;
        line.raw = raw;
        QString key;
        if (keyLine(raw, &key, nullptr)) {
            line.isKey = true;
            line.keyFold = key.toCaseFolded();
            // Likewise the first line of a key in a section wins; duplicates stay in the file
            // untouched.
            if (!s.keys.contains(line.keyFold))
                s.keys.insert(line.keyFold, int(s.lines.size()));
        }
        s.lines.push_back(std::move(line));
    }
}

void IniFile::refresh() const
{
    if (m_batch && m_loaded)
        return; // the writes of the batch are the file's contents until it commits
    const QFileInfo info(m_fileName);
    if (!info.exists() || !info.isFile()) {
        // A missing file is reparsed as empty only on the first call or when it has just
        // disappeared, so repeated lookups don't reparse it.
        if (!m_loaded || m_existed) {
            parse({});
            m_bytes.clear();
            m_existed = false;
            m_unreadable = false;
            m_size = -1;
            m_mtime = QDateTime();
            m_loaded = true;
        }
        return;
    }
    const QDateTime mtime = info.lastModified();
    const qint64 size = info.size();
    if (m_loaded && m_existed && mtime == m_mtime && size == m_size)
        return;
    QStringList lines;
    m_bytes.clear();
    m_unreadable = false;
    try {
        // The bytes are kept to compare with the next save's image, so a write that changes
        // nothing is skipped.
        m_bytes = readRegularFile(m_fileName, kMaxTextFileBytes);
        lines = splitTextLines(fromCp1252(m_bytes));
    } catch (const KontavoError&) {
        // Reads as an empty file, as an unreadable profile reads; but a write would replace what
        // could not be read, so writes are refused.
        m_unreadable = true;
    }
    parse(lines);
    m_existed = true;
    m_mtime = mtime;
    m_size = size;
    m_loaded = true;
}

const IniFile::Line* IniFile::findKey(const QString& section, const QString& key) const
{
    refresh();
    const auto s = m_sectionIndex.constFind(fold(section));
    if (s == m_sectionIndex.constEnd())
        return nullptr;
    const Section& sec = m_sections[size_t(*s)];
    const auto k = sec.keys.constFind(fold(key));
    if (k == sec.keys.constEnd())
        return nullptr;
    return &sec.lines[size_t(*k)];
}

void IniFile::save()
{
    // Each line is encoded once and kept, and the file image is put together in one buffer: a
    // layout writes hundreds of keys one by one, each time rewriting the file.
    qsizetype total = 0;
    for (const Section& s : m_sections) {
        if (s.hasHeader) {
            // Encodings are cached per line and cleared by WriteString when a line changes, so
            // writing one key re-encodes only that line.
            if (s.encodedHeader.isEmpty())
                s.encodedHeader = toCp1252(s.rawHeader);
            total += s.encodedHeader.size() + 2;
        }
        for (const Line& l : s.lines) {
            if (l.encoded.isEmpty() && !l.raw.isEmpty())
                l.encoded = toCp1252(l.raw);
            total += l.encoded.size() + 2;
        }
    }
    QByteArray bytes(total, Qt::Uninitialized);
    char* out = bytes.data();
    const auto put = [&out](const QByteArray& line) {
        std::memcpy(out, line.constData(), size_t(line.size()));
        out += line.size();
        *out++ = '\r';
        *out++ = '\n';
    };
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            put(s.encodedHeader);
        for (const Line& l : s.lines)
            put(l.encoded);
    }
    // The edit stays refused; with m_loaded false the next call rereads the file and drops the
    // change held in memory.
    if (m_unreadable) {
        m_loaded = false;
        throw IniWriteError(m_fileName);
    }
    if (m_batch) {
        // The image is pending only when it differs from what was read, so a batch that changes
        // nothing writes nothing.
        m_hasPending = !(m_existed && bytes == m_bytes);
        m_pending = m_hasPending ? bytes : QByteArray();
        return;
    }
    if (m_existed && bytes == m_bytes)
        return; // the file holds this value already
    try {
        writeFileSafely(m_fileName, bytes);
    } catch (const InOutError& e) {
        m_loaded = false; // reparse whatever is on disk at the next call
        throw IniWriteError(m_fileName, e.reason());
    } catch (const KontavoError&) {
        m_loaded = false;
        throw IniWriteError(m_fileName);
    }
    written(bytes);
}

void IniFile::written(const QByteArray& bytes)
{
    m_bytes = bytes;
    const QFileInfo info(m_fileName);
    m_existed = true;
    m_mtime = info.lastModified();
    m_size = info.size();
}

// --- writing several keys, or several files, at once ---------------------------------------------

IniBatch::IniBatch(std::initializer_list<IniFile*> files)
{
    for (IniFile* file : files) {
        if (!file)
            continue;
        // Loaded before the flag is set, because refresh() does nothing for a loaded file inside a
        // batch; null entries are skipped.
        file->refresh();
        file->m_batch = true;
        file->m_hasPending = false;
        m_files.push_back(file);
    }
}

IniBatch::~IniBatch()
{
    // Without a successful commit() the pending images are dropped here, and m_loaded false makes
    // the next call reparse the file, undoing the batch's edits in memory.
    for (IniFile* file : m_files) {
        file->m_batch = false;
        if (file->m_hasPending) {
            // Dropped: the object reads the file again.
            file->m_hasPending = false;
            file->m_pending.clear();
            file->m_loaded = false;
        }
    }
}

void IniBatch::commit()
{
    SafeFileSet set;
    // Files with nothing pending are left out; a batch where nothing changed commits an empty set.
    for (IniFile* file : m_files)
        if (file->m_hasPending)
            set.add(file->m_fileName, file->m_pending);
    try {
        set.commit();
    } catch (const InOutError& e) {
        throw IniWriteError(e.fileName(), e.reason());
    } catch (const FileOpenError& e) {
        throw IniWriteError(e.fileName());
    }
    // The files count as written only after the set committed without throwing; on a throw they
    // keep their pending images until the destructor drops them.
    for (IniFile* file : m_files) {
        if (!file->m_hasPending)
            continue;
        file->written(file->m_pending);
        file->m_hasPending = false;
        file->m_pending.clear();
    }
}

// --- reading -------------------------------------------------------------------------------------

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Line* line = findKey(section, key);
    if (!line)
        return defaultValue;
    QString k, value;
    keyLine(line->raw, &k, &value);
    // The profile functions hand out at most 2047 characters of a value.
    return unquote(value).left(2047);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    int value = 0;
    // A missing key reads as empty text, which toInteger refuses, so the default applies; so it
    // does for "abc" or "12.5".
    return toInteger(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const
{
    double value = 0;
    return toFloat(ReadString(section, key, QString()), &value) ? value : defaultValue;
}

bool IniFile::SectionExists(const QString& section) const
{
    refresh();
    const auto s = m_sectionIndex.constFind(fold(section));
    // A section counts only with at least one key line; a bare header or one holding only comments
    // does not.
    return s != m_sectionIndex.constEnd() && !m_sections[size_t(*s)].keys.isEmpty();
}

bool IniFile::ValueExists(const QString& section, const QString& key) const
{
    return findKey(section, key) != nullptr;
}

// --- writing -------------------------------------------------------------------------------------

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    refresh();
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    const QString keyFold = keyName.toCaseFolded();
    const auto s = m_sectionIndex.constFind(sectionName.toCaseFolded());
    // A new section goes to the end of the file, its header built from the trimmed name: " Fenster
    // " gives "[Fenster]".
    if (s == m_sectionIndex.constEnd()) {
        Section sec;
        sec.rawHeader = QLatin1Char('[') + sectionName + QLatin1Char(']');
        sec.hasHeader = true;
        sec.lines.push_back({keyName + QLatin1Char('=') + value, keyFold, true, {}});
        sec.keys.insert(keyFold, 0);
        m_sections.push_back(std::move(sec));
        m_sectionIndex.insert(sectionName.toCaseFolded(), int(m_sections.size() - 1));
    } else {
        Section& sec = m_sections[size_t(*s)];
        const auto k = sec.keys.constFind(keyFold);
        if (k != sec.keys.constEnd()) {
            Line& line = sec.lines[size_t(*k)];
            QString existing;
            keyLine(line.raw, &existing, nullptr);
            // The key keeps its spelling from the file: "Breite=10" written under key "breite"
            // becomes "Breite=20".
            line.raw = existing + QLatin1Char('=') + value;
            line.encoded.clear();
        } else {
            // After the last line of the section that is not blank.
            int at = int(sec.lines.size());
            // With lines "a=1", "", "" the new key goes in at 1, before the blank lines that part
            // this section from the next header.
            while (at > 0 && isBlank(sec.lines[size_t(at - 1)].raw))
                --at;
            sec.lines.insert(sec.lines.begin() + at, Line{keyName + QLatin1Char('=') + value, keyFold, true, {}});
            for (auto it = sec.keys.begin(); it != sec.keys.end(); ++it)
                if (*it >= at)
                    ++*it;
            sec.keys.insert(keyFold, at);
        }
    }
    save();
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value)
{
    WriteString(section, key, floatText(value));
}

} // namespace platform
