#pragma once
// The compound file (OLE2 structured storage, version 3, 512-byte sectors) that holds the
// workbook stream of an .xls file.
//
// Writing: the streams of one storage, each at least as long as the mini-stream cutoff (4096
// bytes; shorter streams are padded with zero bytes, which every reader accepts), so the file
// needs no mini stream. Files beyond 109 FAT sectors (about 6.8 MB) get DIFAT sectors.
//
// Reading: version 3 and 4 files, regular and mini streams. The reader never reads outside the
// file, follows no chain longer than the file has sectors (a loop is refused), refuses sizes the
// file cannot hold, and raises XlsError with the reason.
#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace platform::xls {

inline constexpr int kMiniStreamCutoff = 4096;

// The bytes of a compound file holding the given streams (name, contents) in its root storage.
QByteArray writeCompoundFile(const std::vector<std::pair<QString, QByteArray>>& streams);

class CompoundFileReader {
public:
    // Checks the header, the sector allocation and the directory of file.
    explicit CompoundFileReader(const QByteArray& file);

    // The names of the streams in the file (in directory order).
    std::vector<QString> streamNames() const;
    bool hasStream(const QString& name) const; // names compare without regard to case
    // The stream's contents; raises XlsError when it is missing or damaged.
    QByteArray stream(const QString& name) const;

private:
    struct Entry {
        QString name;
        int type = 0;              // 1 storage, 2 stream, 5 root
        quint32 start = 0;
        quint64 size = 0;
    };
    std::vector<quint32> chain(const std::vector<quint32>& table, quint32 start, size_t limit) const;
    QByteArray readRegular(quint32 start, quint64 size) const;
    QByteArray readMini(quint32 start, quint64 size) const;
    const char* sector(quint32 id) const;

    QByteArray m_file;
    int m_sectorSize = 512;
    quint32 m_sectorCount = 0;     // sectors after the header that the file holds
    quint32 m_miniCutoff = kMiniStreamCutoff;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_miniStream;
    std::vector<Entry> m_entries;
};

} // namespace platform::xls
