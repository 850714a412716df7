#pragma once
// Cut, copy and paste of the selected shapes within the program. The clipboard is the program's
// own: it holds the shapes' properties (every kind, groups and pictures included) and outlives the
// document it was copied from. Each cut and each paste is one undo step.
namespace platform {

class PageDocument;

// Copies the selected shapes of the current page (in page order); nothing selected copies nothing
// and keeps what the clipboard held.
void copySelection(const PageDocument& document);
// Copies, then deletes the selected shapes.
void cutSelection(PageDocument& document);
// Adds copies of the clipboard's shapes behind the shapes of the current page, each paste 5 mm
// further right and down than the shapes copied, and selects them alone. An empty clipboard
// pastes nothing.
void pasteShapes(PageDocument& document);

// Whether the clipboard holds shapes; empties it (tests).
bool clipboardHasShapes();
void clearShapeClipboard();

} // namespace platform
