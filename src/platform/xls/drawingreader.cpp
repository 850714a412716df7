// Reading pictures out of the Office Art records: the picture store of the workbook and the
// anchored picture shapes of a sheet. Records that do not fit their container are refused as a
// damaged file; pictures of kinds the program cannot show (metafiles) are left out.
#include "platform/xls/bytes.h"
#include "platform/xls/drawing.h"

#include <functional>

namespace platform::xls {

namespace {

struct Record {
    int version;
    int instance;
    quint16 type;
    qsizetype body;    // offset of the body in the buffer
    qsizetype length;
};

// The records one after another within [from, to) of data.
std::vector<Record> children(const QByteArray& data, qsizetype from, qsizetype to)
{
    std::vector<Record> out;
    ByteReader r(data.constData(), to);
    r.seek(from);
    while (r.left() >= 8) {
        const quint16 verInst = r.u16();
        Record rec;
        rec.version = verInst & 0xF;
        rec.instance = verInst >> 4;
        rec.type = r.u16();
        rec.length = r.u32();
        rec.body = r.pos();
        if (rec.length > r.left())
            throw XlsError(XlsError::Damaged);
        r.skip(rec.length);
        out.push_back(rec);
    }
    return out;
}

// Calls visit for every record in the tree below [from, to), depth first.
void walk(const QByteArray& data, qsizetype from, qsizetype to, int depth,
          const std::function<void(const Record&)>& visit)
{
    if (depth > 16)
        throw XlsError(XlsError::Damaged);
    for (const Record& rec : children(data, from, to)) {
        visit(rec);
        if (rec.version == 0xF)
            walk(data, rec.body, rec.body + rec.length, depth + 1, visit);
    }
}

StoredPicture readBlip(const QByteArray& data, const Record& rec)
{
    StoredPicture p;
    int uids = 1;
    switch (rec.type) {
    case 0xF01E:
        p.type = Picture::Type::Png;
        uids = rec.instance == 0x6E1 ? 2 : 1;
        break;
    case 0xF01D:
    case 0xF02A:
        p.type = Picture::Type::Jpeg;
        uids = (rec.instance == 0x46B || rec.instance == 0x6E3) ? 2 : 1;
        break;
    case 0xF01F:
        p.type = Picture::Type::Dib;
        uids = rec.instance == 0x7A9 ? 2 : 1;
        break;
    default:
        return p; // a metafile or an unknown kind: not shown
    }
    const qsizetype skip = 16 * uids + 1;
    if (rec.length > skip)
        p.data = data.mid(rec.body + skip, rec.length - skip);
    return p;
}

} // namespace

std::vector<StoredPicture> readPictureStore(const QByteArray& group)
{
    std::vector<StoredPicture> store;
    walk(group, 0, group.size(), 0, [&](const Record& rec) {
        if (rec.type != 0xF007)
            return;
        StoredPicture picture;
        if (rec.length >= 36) {
            const quint8 nameLength = quint8(group.at(rec.body + 33));
            const qsizetype blipAt = rec.body + 36 + nameLength;
            const qsizetype end = rec.body + rec.length;
            if (blipAt + 8 <= end) {
                const std::vector<Record> blips = children(group, blipAt, end);
                if (!blips.empty())
                    picture = readBlip(group, blips.front());
            }
        }
        store.push_back(picture);
    });
    return store;
}

std::vector<Picture> readSheetPictures(const QByteArray& drawing, const std::vector<StoredPicture>& store)
{
    std::vector<Picture> pictures;
    walk(drawing, 0, drawing.size(), 0, [&](const Record& shape) {
        if (shape.type != 0xF004 || pictures.size() >= kMaxPicturesPerSheet)
            return;
        quint32 blip = 0;
        bool anchored = false;
        Picture p;
        for (const Record& rec : children(drawing, shape.body, shape.body + shape.length)) {
            if (rec.type == 0xF00B) {
                ByteReader r(drawing.constData() + rec.body, rec.length);
                for (int i = 0; i < rec.instance && r.left() >= 6; ++i) {
                    const quint16 id = r.u16();
                    const quint32 value = r.u32();
                    if ((id & 0x3FFF) == 0x0104)
                        blip = value;
                }
            } else if (rec.type == 0xF010 && rec.length >= 18) {
                ByteReader r(drawing.constData() + rec.body, rec.length);
                r.u16();
                p.col1 = r.u16();
                p.dx1 = r.u16();
                p.row1 = r.u16();
                p.dy1 = r.u16();
                p.col2 = r.u16();
                p.dx2 = r.u16();
                p.row2 = r.u16();
                p.dy2 = r.u16();
                anchored = true;
            }
        }
        if (!anchored || blip == 0 || blip > store.size() || store[blip - 1].data.isEmpty())
            return;
        p.type = store[blip - 1].type;
        p.data = store[blip - 1].data;
        pictures.push_back(p);
    });
    return pictures;
}

} // namespace platform::xls
