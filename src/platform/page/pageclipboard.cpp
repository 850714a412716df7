/*
 * Holds a program-wide clipboard of shape property objects. Copying serialises the selected shapes
 * with writeProperties, and pasting rebuilds them with shapeFromProperties, shifts them and
 * inserts them through the document's undoable insertShape inside one undo macro. The clipboard is
 * a function-local static, shared by every document.
 */
#include "platform/page/pageclipboard.h"

#include "platform/page/pagedocument.h"
#include "platform/page/shapekinds.h"

#include <QJsonObject>
#include <QUndoStack>
#include <vector>

namespace platform {

namespace {

struct Clipboard {
    std::vector<QJsonObject> shapes;
    // Reset to zero on each copy, so the first paste after a copy lies 5 mm off.
    int pastes = 0; // pastes since the copy: each one lies 5 mm further
};

Clipboard& clipboard()
{
    static Clipboard board;
    return board;
}

constexpr float kPasteOffset = 5;

} // namespace

void copySelection(const PageDocument& document)
{
    const QList<PageShape*> selected = document.selectedShapes();
    if (selected.isEmpty())
        return;
    Clipboard& board = clipboard();
    board.shapes.clear();
    board.pastes = 0;
    for (const PageShape* shape : selected) {
        QJsonObject properties;
        shape->writeProperties(properties);
        board.shapes.push_back(properties);
    }
}

void cutSelection(PageDocument& document)
{
    const QList<PageShape*> selected = document.selectedShapes();
    if (selected.isEmpty())
        return;
    // The copy is taken while the shapes still exist; deleteShapes then removes them as its own
    // undo step.
    copySelection(document);
    document.deleteShapes(selected);
}

void pasteShapes(PageDocument& document)
{
    Clipboard& board = clipboard();
    if (board.shapes.empty())
        return;
    ++board.pastes;
    // Example: the third paste after a copy moves the shapes 15 mm right and 15 mm down.
    const float offset = kPasteOffset * float(board.pastes);
    QList<PageShape*> pasted;
    document.undoStack()->beginMacro(QStringLiteral("Einfügen"));
    for (const QJsonObject& properties : board.shapes) {
        std::unique_ptr<PageShape> shape = shapeFromProperties(properties);
        // A property object that cannot be turned back into a shape is skipped; the paste count
        // has already gone up.
        if (!shape)
            continue;
        shape->setDocLeft(shape->docLeft() + offset);
        shape->setDocTop(shape->docTop() + offset);
        pasted << document.insertShape(std::move(shape));
    }
    document.undoStack()->endMacro();
    // Selecting happens after the macro has closed, so the selection change is not part of the
    // undo step.
    document.clearSelection();
    for (PageShape* shape : pasted)
        document.select(shape);
}

bool clipboardHasShapes() { return !clipboard().shapes.empty(); }

void clearShapeClipboard()
{
    clipboard().shapes.clear();
    clipboard().pastes = 0;
}

} // namespace platform
