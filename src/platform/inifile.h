#pragma once
// An INI file with the Windows profile rules (GetPrivateProfileString / WritePrivateProfileString)
// as the program's INI file object uses them:
//
// - Section and key names are compared without regard to case; the first occurrence of a
//   duplicated section wins (a later one with the same name is never read nor written), and so
//   does the first occurrence of a duplicated key within that section.
// - Blanks around section names, key names and values are trimmed; a value enclosed in matching
//   double (or single) quotes is returned without them.
// - Lines that are neither a "[section]" header nor a "key=value" line (comments, blank lines,
//   garbage) are kept as they are; lines before the first section belong to no section.
// - Reads return the default for a missing file, section or key, and for a value that does not
//   convert: whole numbers in decimal, numbers with the German decimal comma, switches as whole
//   numbers with non-zero meaning true.
// - Every write reaches the file at once: it replaces the key's value in place, or appends the
//   key at the end of its section, or appends a new section at the end of the file. Nothing is
//   ever removed. A failed write throws IniWriteError ("In %s kann nicht geschrieben werden",
//   with the reason on a second line when writing failed part-way) and leaves the file as it was.
// - The file is written whole through the safe file writer (never in place, so a full disk or a
//   crash cannot leave it half old, half new); a write that leaves the contents unchanged does
//   not touch the file. Writes made while an IniBatch lives reach their files together at its
//   commit() instead, all files or none.
// - Files are cp1252 with CR LF after every line.
//
// The object keeps a parse of the file in memory and reparses it whenever the file on disk has
// changed since it was last read or written.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace platform {

class IniFile {
    friend class IniBatch;

public:
    explicit IniFile(const QString& fileName);

    const QString& FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    // Writes "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);
    // Writes the shortest general format with up to 15 significant digits and a decimal comma.
    void WriteFloat(const QString& section, const QString& key, double value);

    // True when the section holds at least one key.
    bool SectionExists(const QString& section) const;
    // True when the section holds the key, even with an empty value.
    bool ValueExists(const QString& section, const QString& key) const;

    // The conversions the readers and writers use (exposed for tests).
    static bool toInteger(const QString& text, int* value);
    static bool toFloat(const QString& text, double* value);
    static QString floatText(double value);

private:
    struct Line {
        QString raw;
        QString keyFold; // case-folded key name; empty for a line that is not a key
        bool isKey = false;
        mutable QByteArray encoded; // raw in cp1252, filled when the file is written
    };
    struct Section {
        QString rawHeader; // empty for the lines before the first section
        bool hasHeader = false;
        mutable QByteArray encodedHeader;
        std::vector<Line> lines;
        QHash<QString, int> keys; // first occurrence of each case-folded key
    };

    void refresh() const;
    void parse(const QStringList& lines) const;
    const Line* findKey(const QString& section, const QString& key) const;
    void save();
    void written(const QByteArray& bytes);

    QString m_fileName;
    mutable std::vector<Section> m_sections;
    mutable QHash<QString, int> m_sectionIndex; // first occurrence of each case-folded name
    mutable QByteArray m_bytes; // the file's contents as last read or written
    mutable bool m_loaded = false;
    mutable bool m_existed = false;
    mutable QDateTime m_mtime;
    mutable qint64 m_size = -1;
    mutable bool m_unreadable = false; // the file exists but could not be read: no writes
    bool m_batch = false;       // an IniBatch holds the writes
    bool m_hasPending = false;  // ... and the contents differ from the file's
    QByteArray m_pending;
};

// Groups the writes to one or more INI files (a layout with its logo rectangle, the company data):
// while the batch lives, writes change the objects only; commit() writes every changed file
// together, all or none, or throws IniWriteError. Destroyed without commit(), the writes are
// dropped and the objects read their files again. The files must outlive the batch.
class IniBatch {
public:
    explicit IniBatch(std::initializer_list<IniFile*> files);
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;
    void commit();

private:
    std::vector<IniFile*> m_files;
};

} // namespace platform
