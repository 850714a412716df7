#pragma once
// The grids of a read filled from their files' parts, which are taken apart side by side on the
// thread pool while the reading thread puts them into the grids in file order (see
// gridtextread.cpp). Used by the reader only.
#include "workbench/gridtext.h"
#include "workbench/gridtextlines.h"

#include <QByteArray>

#include <cstddef>
#include <exception>
#include <vector>

namespace workbench::gridread {

// One grid's file in a read: its bytes, its size line and its parts.
struct FileRead {
    GridRead what;
    QByteArray bytes;
    std::exception_ptr failure; // it could not be read, or its size line is refused
    bool sized = false;         // the size line sets the counts below
    int cols = 0;
    int rows = 0;
    qsizetype bodyFrom = 0;     // where the lines after the size line begin
    Shape shape;                // what the lines are taken apart against
    std::size_t firstPart = 0;
    std::size_t partCount = 0;
};

// A part of a file's lines: bytes [from, to) of files[file].
struct PartRange {
    std::size_t file;
    qsizetype from;
    qsizetype to;
};

// Reads each file's parts into its grid in turn, emptied first where asked and sized by its file;
// workers threads of the pool help taking the parts apart. Fails as ReadGridTexts() does.
void readGridsInParts(std::vector<FileRead>& files, std::vector<PartRange> ranges, int workers);

} // namespace workbench::gridread
