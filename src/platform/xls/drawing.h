#pragma once
// Pictures in a workbook: the drawing records (Office Art) that hold them. The global picture
// store goes into MSODRAWINGGROUP; each sheet's shapes with their cell anchors into MSODRAWING
// records, each followed by an OBJ record.
#include "platform/xls/workbook.h"

#include <QByteArray>
#include <vector>

namespace platform::xls {

// The drawing group of a workbook whose sheets have pictureCounts[i] pictures each (sheets
// without pictures count 0), all pictures in sheet order in pictures.
QByteArray drawingGroup(const std::vector<const Picture*>& pictures, const std::vector<int>& pictureCounts);

// The records of one sheet's drawing: for each picture the body of an MSODRAWING record and the
// body of the OBJ record that follows it. drawingId counts the sheets with pictures from 1,
// firstBlip is the 1-based store index of the sheet's first picture.
struct DrawingRecords {
    std::vector<QByteArray> drawings;
    std::vector<QByteArray> objects;
};
DrawingRecords sheetDrawing(const std::vector<Picture>& pictures, int drawingId, int firstBlip);

// Reading: the pictures of the store (1-based index i at [i - 1]; entries it cannot show are
// empty), from the concatenated bodies of MSODRAWINGGROUP and its CONTINUE records.
struct StoredPicture {
    Picture::Type type = Picture::Type::Png;
    QByteArray data;
};
std::vector<StoredPicture> readPictureStore(const QByteArray& group);

// The pictures of a sheet, from the concatenated bodies of its MSODRAWING records; at most
// kMaxPicturesPerSheet of them.
inline constexpr size_t kMaxPicturesPerSheet = 10000;
std::vector<Picture> readSheetPictures(const QByteArray& drawing, const std::vector<StoredPicture>& store);

} // namespace platform::xls
