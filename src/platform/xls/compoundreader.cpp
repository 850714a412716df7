// The compound-file reader. Every sector number is checked against the sectors the file holds,
// every chain is walked at most once through each sector, and every size against what the file
// can hold, so a damaged or crafted file is refused instead of read outside its bytes.
#include "platform/xls/bytes.h"
#include "platform/xls/compoundfile.h"

#include <algorithm>

namespace platform::xls {

namespace {
// This marks the end of a chain, and chain stops walking when it reaches it.
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
// chain refuses any id above this value as damaged.
constexpr quint32 kMaxRegular = 0xFFFFFFFA; // sector numbers above are special values
// readMini splits the mini stream into sectors of this many bytes.
constexpr int kMiniSector = 64;
} // namespace

// The steps run in a fixed order: header, padding to whole sectors, FAT, directory, then mini FAT
// and mini stream. readRegular needs m_fat and m_sectorCount, and the mini stream needs the root
// entry in m_entries, so this order cannot change.
CompoundFileReader::CompoundFileReader(const QByteArray& file) : m_file(file)
{
    static const QByteArray signature = QByteArray::fromHex("D0CF11E0A1B11AE1");
    if (!m_file.startsWith(signature)) {
        // A file with the ZIP signature raises its own error, so callers can tell it apart from a
        // file that is not a workbook at all.
        if (m_file.startsWith("PK\x03\x04"))
            throw XlsError(XlsError::Xlsx);
        throw XlsError(XlsError::NotXls);
    }
    if (m_file.size() < 512)
        throw XlsError(XlsError::Damaged);
    const char* h = m_file.constData();
    const quint16 major = peek16(h + 26);
    const quint16 byteOrder = peek16(h + 28);
    const quint16 sectorShift = peek16(h + 30);
    // Only two layouts are accepted: version 3 with 512-byte sectors (shift 9) and version 4 with
    // 4096-byte sectors (shift 12). Both must carry the byte-order mark 0xFFFE.
    if (byteOrder != 0xFFFE || !((major == 3 && sectorShift == 9) || (major == 4 && sectorShift == 12)))
        throw XlsError(XlsError::Damaged);
    m_sectorSize = 1 << sectorShift;
    m_miniCutoff = peek32(h + 56);
    if (m_miniCutoff != kMiniStreamCutoff)
        throw XlsError(XlsError::Damaged);

    // A last sector cut short reads as if padded with zero bytes.
    const qsizetype body = m_file.size() - m_sectorSize;
    if (body <= 0)
        throw XlsError(XlsError::Damaged);
    m_sectorCount = quint32((body + m_sectorSize - 1) / m_sectorSize);
    if (body % m_sectorSize)
        m_file.append(int(m_sectorSize - body % m_sectorSize), '\0');
    // The append can reallocate the buffer, so h must point at the new data.
    h = m_file.constData();

    const quint32 idsPerSector = quint32(m_sectorSize / 4);
    const quint32 fatCount = peek32(h + 44);
    // A FAT that needs more sectors than the file holds is refused before anything is reserved for
    // it.
    if (fatCount == 0 || fatCount > m_sectorCount)
        throw XlsError(XlsError::TooLarge);

    // The FAT's own sector numbers: 109 in the header, the rest in the DIFAT chain.
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(peek32(h + 76 + 4 * i));
    quint32 difat = peek32(h + 68);
    std::vector<bool> seen(m_sectorCount, false);
    // Each DIFAT sector holds idsPerSector - 1 FAT sector numbers and, in its last slot, the
    // number of the next DIFAT sector. seen makes a loop raise ChainLoop instead of running
    // forever.
    while (fatSectors.size() < fatCount) {
        if (difat >= m_sectorCount)
            throw XlsError(XlsError::Damaged);
        if (seen[difat])
            throw XlsError(XlsError::ChainLoop);
        seen[difat] = true;
        const char* s = sector(difat);
        for (quint32 i = 0; i + 1 < idsPerSector && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(peek32(s + 4 * i));
        difat = peek32(s + 4 * (idsPerSector - 1));
    }
    // Each FAT sector adds idsPerSector entries, for example 128 for a 512-byte sector.
    m_fat.reserve(size_t(fatCount) * idsPerSector);
    for (quint32 id : fatSectors) {
        if (id >= m_sectorCount)
            throw XlsError(XlsError::Damaged);
        const char* s = sector(id);
        for (quint32 i = 0; i < idsPerSector; ++i)
            m_fat.push_back(peek32(s + 4 * i));
    }

    // Directory.
    const std::vector<quint32> dir = chain(m_fat, peek32(h + 48), m_fat.size());
    if (dir.empty())
        throw XlsError(XlsError::Damaged);
    for (quint32 id : dir) {
        const char* s = sector(id);
        // Directory entries are 128 bytes each, so a 512-byte sector holds 4 of them.
        for (int off = 0; off + 128 <= m_sectorSize; off += 128) {
            const char* e = s + off;
            Entry entry;
            const quint16 nameBytes = peek16(e + 64);
            entry.type = quint8(e[66]);
            // The name length counts the terminating zero character, and the loop leaves it out.
            // For example, 18 bytes read as 8 characters. Empty entries and odd or oversized
            // lengths keep an empty name.
            if (entry.type != 0 && nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0) {
                for (int i = 0; i + 2 < nameBytes; i += 2)
                    entry.name.append(QChar(peek16(e + i)));
            }
            entry.start = peek32(e + 116);
            entry.size = peek32(e + 120);
            // Version 3 uses only the low 32 bits of the size.
            if (major == 4)
                entry.size |= quint64(peek32(e + 124)) << 32;
            m_entries.push_back(entry);
        }
    }
    // The first entry must be the root storage, because the mini stream is read from it below.
    if (m_entries.empty() || m_entries[0].type != 5)
        throw XlsError(XlsError::Damaged);

    // Mini FAT and mini stream, read only when the file has them.
    const quint32 miniFatStart = peek32(h + 60);
    if (miniFatStart != kEndOfChain && peek32(h + 64) != 0) {
        for (quint32 id : chain(m_fat, miniFatStart, m_fat.size())) {
            const char* s = sector(id);
            for (quint32 i = 0; i < idsPerSector; ++i)
                m_miniFat.push_back(peek32(s + 4 * i));
        }
        const Entry& root = m_entries[0];
        // The root entry's start and size locate the mini stream, which is stored as a regular
        // chain.
        if (root.size > 0)
            m_miniStream = readRegular(root.start, root.size);
    }
}

const char* CompoundFileReader::sector(quint32 id) const
{
    if (id >= m_sectorCount)
        throw XlsError(XlsError::Damaged);
    // Sector id n begins at (n + 1) * sector size because the header comes first. For example, id
    // 0 is at byte 512.
    return m_file.constData() + qsizetype(id + 1) * m_sectorSize;
}

// The chain follows table from start and collects ids until kEndOfChain or until limit ids are
// gathered. It can return fewer ids than limit, so callers compare the count. seen is sized to the
// table, so each id is visited at most once.
std::vector<quint32> CompoundFileReader::chain(const std::vector<quint32>& table, quint32 start, size_t limit) const
{
    std::vector<quint32> ids;
    std::vector<bool> seen(table.size(), false);
    quint32 id = start;
    while (id != kEndOfChain) {
        // This bounds check must run before seen[id] is read.
        if (id > kMaxRegular || id >= table.size())
            throw XlsError(XlsError::Damaged);
        if (seen[id])
            throw XlsError(XlsError::ChainLoop);
        seen[id] = true;
        ids.push_back(id);
        if (ids.size() >= limit)
            break;
        id = table[id];
    }
    return ids;
}

QByteArray CompoundFileReader::readRegular(quint32 start, quint64 size) const
{
    // The size is checked against the file's bytes before any allocation.
    if (size > quint64(m_sectorCount) * quint64(m_sectorSize))
        throw XlsError(XlsError::TooLarge);
    // Example: 5000 bytes in 512-byte sectors needs 10 sectors, and the last one gives 5000 - 4608
    // = 392 bytes.
    const size_t needed = size_t((size + quint64(m_sectorSize) - 1) / quint64(m_sectorSize));
    if (needed == 0)
        return QByteArray();
    const std::vector<quint32> ids = chain(m_fat, start, needed);
    if (ids.size() < needed)
        throw XlsError(XlsError::Damaged);
    QByteArray out;
    out.reserve(qsizetype(size));
    for (quint32 id : ids) {
        const qsizetype n = std::min<qsizetype>(m_sectorSize, qsizetype(size) - out.size());
        out.append(sector(id), n);
    }
    return out;
}

QByteArray CompoundFileReader::readMini(quint32 start, quint64 size) const
{
    if (size > quint64(m_miniStream.size()))
        throw XlsError(XlsError::TooLarge);
    const size_t needed = size_t((size + kMiniSector - 1) / kMiniSector);
    if (needed == 0)
        return QByteArray();
    const std::vector<quint32> ids = chain(m_miniFat, start, needed);
    if (ids.size() < needed)
        throw XlsError(XlsError::Damaged);
    QByteArray out;
    out.reserve(qsizetype(size));
    for (quint32 id : ids) {
        // The mini FAT can name sectors past the end of the mini stream, so each offset is
        // checked.
        const qsizetype at = qsizetype(id) * kMiniSector;
        if (at + kMiniSector > m_miniStream.size())
            throw XlsError(XlsError::Damaged);
        const qsizetype n = std::min<qsizetype>(kMiniSector, qsizetype(size) - out.size());
        out.append(m_miniStream.constData() + at, n);
    }
    return out;
}

std::vector<QString> CompoundFileReader::streamNames() const
{
    std::vector<QString> names;
    for (const Entry& e : m_entries)
        if (e.type == 2)
            names.push_back(e.name);
    return names;
}

bool CompoundFileReader::hasStream(const QString& name) const
{
    for (const Entry& e : m_entries)
        if (e.type == 2 && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray CompoundFileReader::stream(const QString& name) const
{
    for (const Entry& e : m_entries) {
        if (e.type != 2 || e.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        // A stream shorter than the cutoff lives in the mini stream. If the file has no mini
        // stream, such a stream with a nonzero size raises TooLarge from readMini.
        if (e.size < m_miniCutoff)
            return readMini(e.start, e.size);
        return readRegular(e.start, e.size);
    }
    // No stream entry matched the name.
    throw XlsError(XlsError::NoWorkbook);
}

} // namespace platform::xls
