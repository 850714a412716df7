// Office Art records for pictures: the picture store of the workbook and one shape per picture,
// anchored to cells, in each sheet.
#include "platform/xls/bytes.h"
#include "platform/xls/drawing.h"

#include <QCryptographicHash>

namespace platform::xls {

namespace {

void header(ByteWriter& w, int version, int instance, quint16 type, quint32 length)
{
    // Packs the version into the low 4 bits and the instance into the upper 12 bits, then writes
    // the type and the body length, for an 8-byte header.
    w.u16(quint16((version & 0xF) | (instance << 4)));
    w.u16(type);
    w.u32(length);
}

struct BlipKind {
    int blipType;      // msoblip value of the store entry
    int instance;      // instance of the picture record (one identifier)
    quint16 recordType;
};

// Png is the result for any type not handled above. For example, Jpeg gives store type 5 and
// record type 0xF01D.
BlipKind blipKind(Picture::Type type)
{
    switch (type) {
    case Picture::Type::Jpeg: return {5, 0x46A, 0xF01D};
    case Picture::Type::Dib: return {7, 0x7A8, 0xF01F};
    case Picture::Type::Png: break;
    }
    return {6, 0x6E0, 0xF01E};
}

// The body is the 16-byte MD5 of the data, one 0xFF byte, then the data, so its length is 17 plus
// the data size. With these single-identifier instances, readBlip skips exactly 17 bytes.
QByteArray blipRecord(const Picture& p)
{
    const BlipKind kind = blipKind(p.type);
    QByteArray out;
    ByteWriter w(&out);
    const QByteArray uid = QCryptographicHash::hash(p.data, QCryptographicHash::Md5);
    header(w, 0, kind.instance, kind.recordType, quint32(16 + 1 + p.data.size()));
    w.bytes(uid);
    w.u8(0xFF);
    w.bytes(p.data);
    return out;
}

} // namespace

// The store entries and the drawing-group block are built first because the container header
// written last needs both of their lengths.
QByteArray drawingGroup(const std::vector<const Picture*>& pictures, const std::vector<int>& pictureCounts)
{
    QByteArray store;
    {
        ByteWriter w(&store);
        for (const Picture* p : pictures) {
            const QByteArray blip = blipRecord(*p);
            const BlipKind kind = blipKind(p->type);
            // The fixed part is 36 bytes: two type bytes, the 16-byte hash, a 2-byte tag and four
            // 4-byte fields. The last of those fields holds the name length that readPictureStore
            // reads at offset 33, which is zero here.
            header(w, 2, kind.blipType, 0xF007, quint32(36 + blip.size()));
            w.u8(quint8(kind.blipType));
            w.u8(quint8(kind.blipType));
            w.bytes(QCryptographicHash::hash(p->data, QCryptographicHash::Md5));
            w.u16(0x00FF);
            w.u32(quint32(blip.size()));
            w.u32(1);              // references
            w.u32(0);              // no delay stream
            w.zeros(4);            // unused, name length, unused
            w.bytes(blip);
        }
    }

    QByteArray dgg;
    {
        ByteWriter w(&dgg);
        int drawings = 0, shapes = 0, lastId = 0, lastCount = 0;
        // Example: counts {2, 0, 3} give 2 drawings and 7 shapes, one group shape per sheet plus
        // each picture. lastId is 2 and lastCount is 3, so the first field is 2 * 1024 + 3 + 1 =
        // 2052.
        for (int n : pictureCounts)
            if (n > 0) {
                ++drawings;
                shapes += n + 1;
                lastId = drawings;
                lastCount = n;
            }
        // 16 fixed bytes plus one 8-byte pair per sheet with pictures.
        header(w, 0, 0, 0xF006, quint32(16 + 8 * drawings));
        w.u32(quint32(lastId * 1024 + lastCount + 1)); // highest shape id + 1
        w.u32(quint32(drawings + 1));
        w.u32(quint32(shapes));
        w.u32(quint32(drawings));
        int id = 0;
        for (int n : pictureCounts)
            if (n > 0) {
                w.u32(quint32(++id));
                w.u32(quint32(n + 2));
            }
    }

    QByteArray out;
    ByteWriter w(&out);
    // Container: the drawing-group block, the picture store, default shape options and the
    // colours of the split menu, as Excel writes them.
    const int optLength = 3 * 6;
    const int splitLength = 4 * 4;
    // Each child adds its 8-byte header to its body length.
    header(w, 0xF, 0, 0xF000,
           quint32(dgg.size() + 8 + store.size() + 8 + optLength + 8 + splitLength));
    w.bytes(dgg);
    // The instance gives the number of store entries.
    header(w, 0xF, int(pictures.size()), 0xF001, quint32(store.size()));
    w.bytes(store);
    // Three options of 6 bytes each (a u16 id and a u32 value). The instance gives their count,
    // which is also how the reader counts options.
    header(w, 3, 3, 0xF00B, optLength);
    w.u16(0x00BF);
    w.u32(0x00080008);
    w.u16(0x0181);
    w.u32(0x08000041);
    w.u16(0x01C0);
    w.u32(0x08000040);
    header(w, 0, 4, 0xF11E, splitLength);
    w.u32(0x0800000D);
    w.u32(0x0800000C);
    w.u32(0x08000017);
    w.u32(0x100000F7);
    return out;
}

// Only the first picture's body opens the sheet's containers (drawing, shape group and group
// shape). Their lengths are worked out in advance to cover all n pictures, because the later
// bodies continue inside them. Shape ids are drawingId * 1024 for the group and the next n ids for
// the pictures, which matches the highest id written in drawingGroup.
DrawingRecords sheetDrawing(const std::vector<Picture>& pictures, int drawingId, int firstBlip)
{
    DrawingRecords records;
    const int n = int(pictures.size());
    const quint32 baseId = quint32(drawingId) * 1024;

    // Shape records: group shape (24 + 16 bytes), pictures.
    const int groupShape = 8 + (8 + 16) + (8 + 8);
    // A picture shape is 72 bytes: the container header, the shape (8 + 8), one option (8 + 6),
    // the anchor (8 + 18) and empty client data (8). The group shape is 48 bytes. For n = 2, spgr
    // is 200 and dg is 224.
    const int pictureShape = 8 + (8 + 8) + (8 + 6) + (8 + 18) + 8;
    const int spgr = 8 + groupShape + n * pictureShape;
    const int dg = 8 + 16 + spgr;

    for (int i = 0; i < n; ++i) {
        const Picture& p = pictures[size_t(i)];
        QByteArray body;
        ByteWriter w(&body);
        if (i == 0) {
            header(w, 0xF, 0, 0xF002, quint32(dg - 8));
            header(w, 0, drawingId, 0xF008, 8);
            w.u32(quint32(n + 1));
            w.u32(baseId + quint32(n));
            header(w, 0xF, 0, 0xF003, quint32(spgr - 8));
            header(w, 0xF, 0, 0xF004, quint32(groupShape - 8));
            header(w, 1, 0, 0xF009, 16);
            w.zeros(16);
            header(w, 2, 0, 0xF00A, 8);
            w.u32(baseId);
            w.u32(0x00000005);     // group, patriarch
        }
        header(w, 0xF, 0, 0xF004, quint32(pictureShape - 8));
        header(w, 2, 75, 0xF00A, 8); // picture frame
        w.u32(baseId + quint32(i) + 1);
        w.u32(0x00000A00);         // has anchor, has shape type
        header(w, 3, 1, 0xF00B, 6);
        // Option 0x0104 with a flag bit set. readSheetPictures masks it with 0x3FFF and takes the
        // value as the 1-based store index.
        w.u16(0x4104);             // the picture: index into the store
        w.u32(quint32(firstBlip + i));
        header(w, 0, 0, 0xF010, 18);
        w.u16(0x0002);
        w.u16(quint16(p.col1));
        w.u16(quint16(p.dx1));
        w.u16(quint16(p.row1));
        w.u16(quint16(p.dy1));
        w.u16(quint16(p.col2));
        w.u16(quint16(p.dx2));
        w.u16(quint16(p.row2));
        w.u16(quint16(p.dy2));
        // An empty client-data record ends each shape, and the OBJ record returned beside it
        // follows in the file.
        header(w, 0, 0, 0xF011, 0);
        records.drawings.push_back(body);

        QByteArray obj;
        ByteWriter o(&obj);
        // Subrecords are a u16 type, a u16 length and a body. The 18 bytes here are the object
        // kind, the id i + 1, the flags and 12 zero bytes.
        o.u16(0x15);               // common object data
        o.u16(0x12);
        o.u16(0x08);               // picture
        o.u16(quint16(i + 1));
        o.u16(0x6011);
        o.zeros(12);
        o.u16(0x07);               // clipboard format: none given
        o.u16(0x02);
        o.u16(0xFFFF);
        o.u16(0x08);               // picture options
        o.u16(0x02);
        o.u16(0x0001);
        // A zero type and zero length end the list of subrecords.
        o.u32(0);                  // end
        records.objects.push_back(obj);
    }
    return records;
}

} // namespace platform::xls
