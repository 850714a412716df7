#pragma once
// A quick 128-bit digest of bytes, to tell whether contents are still the ones seen before (a
// file a save wrote, the texts of a grid at the last save). Not a cryptographic digest: it guards
// against accidents, not against someone choosing contents on purpose. The same bytes give the
// same digest on every run and machine.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

namespace shared {

struct ContentHash {
    quint64 low = 0;
    quint64 high = 0;

    bool operator==(const ContentHash& other) const { return low == other.low && high == other.high; }
    bool operator!=(const ContentHash& other) const { return !(*this == other); }
    // 32 lower-case hexadecimal digits.
    QByteArray toHex() const;
};

// The digest of size bytes at data; seed chains several pieces into one digest
// (contentHash(b, contentHash(a)) for a followed by b, with the piece boundaries counting).
ContentHash contentHash(const void* data, qsizetype size, const ContentHash& seed = ContentHash());
inline ContentHash contentHash(QByteArrayView bytes, const ContentHash& seed = ContentHash())
{
    return contentHash(bytes.data(), bytes.size(), seed);
}

} // namespace shared
