#include "shared/contenthash.h"

#include <QtEndian>
#include <cstring>

namespace shared {

namespace {

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;

inline quint64 rotl(quint64 x, int r) { return (x << r) | (x >> (64 - r)); }

inline quint64 load(const unsigned char* p)
{
    quint64 v;
    std::memcpy(&v, p, sizeof v);
    return qFromLittleEndian(v);
}

// One lane takes in eight bytes.
inline quint64 round(quint64 lane, quint64 word) { return rotl(lane + word * kPrime2, 31) * kPrime1; }

// Spreads every bit of x over the whole word.
inline quint64 avalanche(quint64 x)
{
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    x ^= x >> 33;
    return x;
}

} // namespace

QByteArray ContentHash::toHex() const
{
    unsigned char bytes[16];
    qToBigEndian(high, bytes);
    qToBigEndian(low, bytes + 8);
    return QByteArray(reinterpret_cast<const char*>(bytes), 16).toHex();
}

ContentHash contentHash(const void* data, qsizetype size, const ContentHash& seed)
{
    const auto* p = static_cast<const unsigned char*>(data);
    const qsizetype n = size > 0 ? size : 0;
    // Four lanes of 8 bytes each, so that the multiplications of a block run side by side.
    quint64 lanes[4] = {seed.low + kPrime1 + kPrime2, seed.high + kPrime2, seed.low ^ kPrime3, seed.high - kPrime1};
    qsizetype i = 0;
    for (; i + 32 <= n; i += 32) {
        lanes[0] = round(lanes[0], load(p + i));
        lanes[1] = round(lanes[1], load(p + i + 8));
        lanes[2] = round(lanes[2], load(p + i + 16));
        lanes[3] = round(lanes[3], load(p + i + 24));
    }
    // The last 0..31 bytes, padded with zeros; the length below tells them from real zeros.
    unsigned char tail[32] = {};
    if (n > i)
        std::memcpy(tail, p + i, size_t(n - i));
    for (int k = 0; k < 4; ++k)
        lanes[k] = round(lanes[k], load(tail + 8 * k));

    const quint64 length = quint64(n) * kPrime4;
    ContentHash h;
    h.low = avalanche(rotl(lanes[0], 1) + rotl(lanes[1], 7) + rotl(lanes[2], 12) + rotl(lanes[3], 18) + length);
    h.high = avalanche((lanes[0] ^ rotl(lanes[2], 29)) * kPrime3 + (lanes[1] ^ rotl(lanes[3], 41)) * kPrime1 +
                       h.low + (length ^ kPrime2));
    return h;
}

} // namespace shared
