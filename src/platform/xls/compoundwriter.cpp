// The compound-file writer: streams first, then the directory, the FAT and, for large files, the
// DIFAT sectors.
#include "platform/xls/bytes.h"
#include "platform/xls/compoundfile.h"

#include <algorithm>
#include <functional>

namespace platform::xls {

namespace {

// This marks an unused FAT slot. kFatSect and kDifSect mark the sectors of the FAT and of the
// DIFAT themselves.
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSect = 0xFFFFFFFD;
constexpr quint32 kDifSect = 0xFFFFFFFC;
// A directory link that points to no entry.
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kSector = 512;
constexpr int kIdsPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;

// Rounds up: 4096 bytes gives 8 sectors, and 4097 bytes gives 9.
int sectorsFor(qsizetype bytes) { return int((bytes + kSector - 1) / kSector); }

// Sibling order of a directory: shorter names first, then by upper case.
bool nameLess(const QString& a, const QString& b)
{
    // Example: "Book" sorts before "Workbook" because it is shorter, whatever the letters.
    if (a.size() != b.size())
        return a.size() < b.size();
    return a.toUpper() < b.toUpper();
}

struct DirEntry {
    QString name;
    quint8 type = 0;
    quint8 color = 1;
    quint32 left = kNoStream, right = kNoStream, child = kNoStream;
    quint32 start = kEndOfChain;
    quint32 size = 0;
};

// Writes one 128-byte entry. The name is cut to 31 characters so that, with its terminator, it
// fits in 64 bytes. The length field counts the terminator, so "Workbook" gives 18. Unused entries
// get zero length, colour and start.
void writeEntry(ByteWriter& w, const DirEntry& e)
{
    const int start = w.size();
    const QString name = e.name.left(31);
    for (QChar c : name)
        w.u16(c.unicode());
    w.zeros(64 - 2 * int(name.size()));
    w.u16(e.type == 0 ? 0 : quint16(2 * (name.size() + 1)));
    w.u8(e.type);
    w.u8(e.type == 0 ? 0 : e.color);
    w.u32(e.left);
    w.u32(e.right);
    w.u32(e.child);
    w.zeros(16 + 4 + 8 + 8); // class id, state bits, creation and modification times
    w.u32(e.type == 0 ? 0 : e.start);
    w.u32(e.size);
    w.u32(0);
    Q_ASSERT(w.size() - start == 128);
    Q_UNUSED(start);
}

} // namespace

QByteArray writeCompoundFile(const std::vector<std::pair<QString, QByteArray>>& input)
{
    // Streams shorter than the cutoff are padded so that they stay out of the mini stream.
    std::vector<std::pair<QString, QByteArray>> streams = input;
    // The streams must be sorted in sibling order because build takes the middle of each range as
    // the root of that subtree.
    std::sort(streams.begin(), streams.end(), [](const auto& a, const auto& b) { return nameLess(a.first, b.first); });
    int streamSectors = 0;
    for (auto& [name, bytes] : streams) {
        // A stream of 0 bytes grows to 4096 bytes and takes 8 sectors.
        if (bytes.size() < kMiniStreamCutoff)
            bytes.append(kMiniStreamCutoff - bytes.size(), '\0');
        if (bytes.size() > qsizetype(0xFFFFFFFFu))
            throw XlsError(XlsError::TooLarge);
        streamSectors += sectorsFor(bytes.size());
    }
    // The root plus the streams, at 4 entries per sector. For example, 2 streams need 384 bytes,
    // which is 1 sector.
    const int dirSectors = sectorsFor(qsizetype(streams.size() + 1) * 128);

    // FAT and DIFAT sectors cover themselves too: grow until they fit.
    int fatSectors = 1;
    int difatSectors = 0;
    for (;;) {
        // Each DIFAT sector lists 127 FAT sectors beyond the 109 in the header, rounded up. For
        // example, 237 FAT sectors give (128 + 126) / 127 = 2. The loop stops once the FAT slots
        // cover every sector, the FAT and DIFAT sectors included.
        difatSectors = fatSectors > kHeaderDifat ? (fatSectors - kHeaderDifat + kIdsPerSector - 2) / (kIdsPerSector - 1) : 0;
        const int total = streamSectors + dirSectors + fatSectors + difatSectors;
        if (qint64(fatSectors) * kIdsPerSector >= total)
            break;
        ++fatSectors;
    }
    // Sector layout: streams from sector 0, then the directory, then the FAT, then the DIFAT.
    const quint32 firstDir = quint32(streamSectors);
    const quint32 firstFat = firstDir + quint32(dirSectors);
    const quint32 firstDifat = firstFat + quint32(fatSectors);
    const quint32 totalSectors = firstDifat + quint32(difatSectors);

    std::vector<quint32> fat(size_t(fatSectors) * kIdsPerSector, kFree);
    // Chains consecutive sectors: each one points to the next, and the last gets kEndOfChain.
    const auto linkChain = [&fat](quint32 first, int count) {
        for (int i = 0; i < count; ++i)
            fat[first + i] = i + 1 < count ? first + i + 1 : kEndOfChain;
    };
    std::vector<quint32> starts;
    quint32 next = 0;
    for (const auto& s : streams) {
        const int n = sectorsFor(s.second.size());
        starts.push_back(next);
        linkChain(next, n);
        next += quint32(n);
    }
    linkChain(firstDir, dirSectors);
    for (int i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSect;
    for (int i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifSect;

    QByteArray out;
    out.reserve(qsizetype(totalSectors + 1) * kSector);
    ByteWriter w(&out);

    // Header.
    w.bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    w.zeros(16);
    // Minor version 0x3E, major version 3, byte-order mark, a sector shift of 9 (512 bytes) and a
    // mini sector shift of 6 (64 bytes).
    w.u16(0x003E);
    w.u16(0x0003);
    w.u16(0xFFFE);
    w.u16(9);
    w.u16(6);
    w.zeros(6);
    w.u32(0);                       // directory sectors: always 0 in version 3
    w.u32(quint32(fatSectors));
    w.u32(firstDir);
    w.u32(0);
    w.u32(kMiniStreamCutoff);
    w.u32(kEndOfChain);             // no mini FAT
    w.u32(0);
    w.u32(difatSectors ? firstDifat : kEndOfChain);
    w.u32(quint32(difatSectors));
    // The header lists the first 109 FAT sectors. Slots past the FAT's end are free.
    for (int i = 0; i < kHeaderDifat; ++i)
        w.u32(i < fatSectors ? firstFat + quint32(i) : kFree);

    // Streams.
    for (const auto& s : streams) {
        w.bytes(s.second);
        // Each stream is padded to whole sectors so that the next one starts at its planned
        // sector.
        w.zeros(int(sectorsFor(s.second.size()) * qsizetype(kSector) - s.second.size()));
    }

    // Directory: the root, then the streams as a balanced tree in sibling order.
    std::vector<DirEntry> entries(size_t(dirSectors) * 4);
    entries[0].name = QStringLiteral("Root Entry");
    entries[0].type = 5;
    for (size_t i = 0; i < streams.size(); ++i) {
        DirEntry& e = entries[i + 1];
        e.name = streams[i].first;
        e.type = 2;
        e.start = starts[i];
        e.size = quint32(streams[i].second.size());
    }
    int depthMax = 0;
    // Returns the directory index, which is mid + 1 because slot 0 is the root. For 5 streams,
    // index 2 is the root, with 0 and 3 below it, then 1 under 0 and 4 under 3. depthMax ends at
    // 2.
    std::function<quint32(int, int, int)> build = [&](int lo, int hi, int depth) -> quint32 {
        if (lo > hi)
            return kNoStream;
        const int mid = (lo + hi) / 2;
        depthMax = std::max(depthMax, depth);
        DirEntry& e = entries[size_t(mid) + 1];
        e.left = build(lo, mid - 1, depth + 1);
        e.right = build(mid + 1, hi, depth + 1);
        e.color = quint8(depth); // replaced below
        return quint32(mid + 1);
    };
    entries[0].child = build(0, int(streams.size()) - 1, 0);
    // A red-black tree: nodes on the deepest level of an unfilled tree are red, all others black.
    const bool perfect = ((streams.size() + 1) & streams.size()) == 0;
    for (size_t i = 0; i < streams.size(); ++i) {
        DirEntry& e = entries[i + 1];
        e.color = (!perfect && e.color == depthMax) ? 0 : 1;
    }
    for (const DirEntry& e : entries)
        writeEntry(w, e);

    // FAT, then DIFAT.
    for (quint32 id : fat)
        w.u32(id);
    for (int d = 0; d < difatSectors; ++d) {
        // Each DIFAT sector lists the next 127 FAT sectors after the first 109. Its last slot
        // links to the next DIFAT sector or ends the chain.
        for (int i = 0; i < kIdsPerSector - 1; ++i) {
            const int fatIndex = kHeaderDifat + d * (kIdsPerSector - 1) + i;
            w.u32(fatIndex < fatSectors ? firstFat + quint32(fatIndex) : kFree);
        }
        w.u32(d + 1 < difatSectors ? firstDifat + quint32(d) + 1 : kEndOfChain);
    }
    Q_ASSERT(out.size() == qsizetype(totalSectors + 1) * kSector);
    return out;
}

} // namespace platform::xls
