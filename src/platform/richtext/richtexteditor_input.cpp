// The rich-text editor's input: keys, the input method, the mouse (selecting, dragging column
// borders and pictures) and the context menu.
#include "platform/richtext/richtexteditor.h"

#include "platform/richtext/paragraphs.h"
#include "platform/richtext/pictures.h"
#include "platform/richtext/tables.h"
#include "platform/richtext/units.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace platform {

// --- keyboard, mouse, input method ---

bool RichTextEditor::event(QEvent* event)
{
    // Tab belongs to the text, not to the focus chain.
    if (event->type() == QEvent::KeyPress) {
        // Only Tab and Shift+Tab without Control are taken here and consumed, so Ctrl+Tab still
        // reaches the base handling and can leave the editor.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !(key->modifiers() & Qt::ControlModifier)) {
            keyPressEvent(key);
            return true;
        }
    }
    // Accepting the override for undo, redo, clipboard, select-all and any printable text keeps
    // shortcuts bound elsewhere to the same keys from taking them. The key then arrives as an
    // ordinary KeyPress for keyPressEvent.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Undo || key == QKeySequence::Redo || key == QKeySequence::Copy
            || key == QKeySequence::Cut || key == QKeySequence::Paste || key == QKeySequence::SelectAll
            || (!key->text().isEmpty() && key->text().at(0).isPrint())) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// Returns true when the key matched a standard cursor movement and was handled. keyPressEvent
// calls it after the undo and clipboard keys and before its own editing keys.
bool RichTextEditor::moveCursor(QKeyEvent* event)
{
    // One table row: a standard key, the cursor operation it maps to, and whether the anchor stays
    // put (select) so the selection grows.
    struct Move {
        QKeySequence::StandardKey key;
        QTextCursor::MoveOperation op;
        bool select;
    };
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QTextCursor::Right, false},
        {QKeySequence::MoveToPreviousChar, QTextCursor::Left, false},
        {QKeySequence::SelectNextChar, QTextCursor::Right, true},
        {QKeySequence::SelectPreviousChar, QTextCursor::Left, true},
        {QKeySequence::MoveToNextWord, QTextCursor::NextWord, false},
        {QKeySequence::MoveToPreviousWord, QTextCursor::PreviousWord, false},
        {QKeySequence::SelectNextWord, QTextCursor::NextWord, true},
        {QKeySequence::SelectPreviousWord, QTextCursor::PreviousWord, true},
        {QKeySequence::MoveToNextLine, QTextCursor::Down, false},
        {QKeySequence::MoveToPreviousLine, QTextCursor::Up, false},
        {QKeySequence::SelectNextLine, QTextCursor::Down, true},
        {QKeySequence::SelectPreviousLine, QTextCursor::Up, true},
        {QKeySequence::MoveToStartOfLine, QTextCursor::StartOfLine, false},
        {QKeySequence::MoveToEndOfLine, QTextCursor::EndOfLine, false},
        {QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine, true},
        {QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine, true},
        {QKeySequence::MoveToStartOfDocument, QTextCursor::Start, false},
        {QKeySequence::MoveToEndOfDocument, QTextCursor::End, false},
        {QKeySequence::SelectStartOfDocument, QTextCursor::Start, true},
        {QKeySequence::SelectEndOfDocument, QTextCursor::End, true},
    };
    QTextCursor& cursor = cursorRef();
    // The first row whose key the event matches wins, and the rest of the table is skipped.
    for (const Move& move : moves) {
        if (!event->matches(move.key))
            continue;
        // The goal column is saved before moving and put back after cursorChanged for Up and Down
        // only. Whatever cursorChanged leaves in m_goalX therefore survives a horizontal move, but
        // a run of vertical moves keeps the value held before them.
        const qreal goal = m_goalX;
        cursor.movePosition(move.op, move.select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        const bool vertical = move.op == QTextCursor::Up || move.op == QTextCursor::Down;
        cursorChanged();
        if (vertical)
            m_goalX = goal;
        ensureCaretVisible();
        return true;
    }
    // Page keys scroll by the viewport height less 20 pixels, then put the caret at the same
    // screen spot in the scrolled view. Example: a 600-pixel viewport scrolls by 580.
    if (event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::MoveToPreviousPage)
        || event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage)) {
        const bool down = event->matches(QKeySequence::MoveToNextPage) || event->matches(QKeySequence::SelectNextPage);
        const bool select = event->matches(QKeySequence::SelectNextPage) || event->matches(QKeySequence::SelectPreviousPage);
        const QRect caret = caretRect();
        const int step = viewport()->height() - 20;
        verticalScrollBar()->setValue(verticalScrollBar()->value() + (down ? step : -step));
        // The caret's y is clamped into the viewport, so a caret that was off screen still lands
        // on text now shown. Passing false keeps the hit in the active block.
        const Hit hit = hitTest(QPoint(caret.center().x(), std::clamp(caret.center().y(), 0, viewport()->height())), false);
        if (hit.position >= 0)
            cursor.setPosition(hit.position, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
        cursorChanged();
        return true;
    }
    return false;
}

// Keys are tried in this order: undo, redo and clipboard; then navigation; then editing keys; then
// printable text. A key matched by none goes to the base class and is not accepted here.
void RichTextEditor::keyPressEvent(QKeyEvent* event)
{
    QTextCursor& cursor = cursorRef();
    if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo || (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        redo();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (moveCursor(event)) {
        // moved
    } else if (event->key() == Qt::Key_Backspace) {
        // With Control and no selection, the selection is first stretched back to the previous
        // word start, so deletePreviousChar removes the whole word. With a selection, only the
        // selection is deleted.
        if (event->modifiers() & Qt::ControlModifier && !cursor.hasSelection())
            cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
        cursor.deletePreviousChar();
        cursorChanged();
        ensureCaretVisible();
    } else if (event->key() == Qt::Key_Delete) {
        if (event->modifiers() & Qt::ControlModifier && !cursor.hasSelection())
            cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
        cursor.deleteChar();
        cursorChanged();
        ensureCaretVisible();
    } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Shift+Enter puts a line separator inside the same paragraph. Plain Enter starts a new
        // block.
        if (event->modifiers() & Qt::ShiftModifier)
            cursor.insertText(QString(QChar::LineSeparator));
        else
            cursor.insertBlock();
        cursorChanged();
        ensureCaretVisible();
    } else if (event->key() == Qt::Key_Tab) {
        // Only Key_Tab lands here. Shift+Tab reports Key_Backtab and falls through to the later
        // branches.
        cursor.insertText(QStringLiteral("\t"));
        cursorChanged();
        ensureCaretVisible();
    } else if (!event->text().isEmpty() && event->text().at(0).isPrint()
               && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        cursor.insertText(event->text());
        cursorChanged();
        ensureCaretVisible();
    } else {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Reached only by keys handled above; the fallback branch returned without accepting.
    event->accept();
}

// Only the commit string changes the text, and preedit text is not shown. The replacement range is
// relative to the caret. Example: caret at 10, replacementStart -2, length 2 selects 8 to 10,
// which the commit string then replaces.
void RichTextEditor::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || event->replacementLength() > 0) {
        QTextCursor& cursor = cursorRef();
        if (event->replacementLength() > 0) {
            cursor.setPosition(cursor.position() + event->replacementStart());
            cursor.setPosition(cursor.position() + event->replacementLength(), QTextCursor::KeepAnchor);
        }
        cursor.insertText(event->commitString());
        cursorChanged();
        ensureCaretVisible();
    }
    // Accepted even when nothing was committed, so the event goes no further.
    event->accept();
}

QVariant RichTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImEnabled:
        return true;
    case Qt::ImSurroundingText:
        return textCursor().block().text();
    // The position is counted within the paragraph, so it indexes into the surrounding text
    // returned just above.
    case Qt::ImCursorPosition:
        return textCursor().positionInBlock();
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// A press on a drag handle (a column border, a selected picture or its corner) starts a drag and
// places no caret. Any other press places the caret and may switch the active block.
void RichTextEditor::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    Drag drag;
    if (dragAt(event->position().toPoint(), &drag) != Drag::None) {
        // One undo step for the whole drag.
        drag.start = event->position().toPoint();
        // The edit cursor stays open in m_drag until mouseReleaseEvent calls endEditBlock on it.
        drag.edit = QTextCursor(m_document->block(drag.block));
        drag.edit.beginEditBlock();
        m_drag = drag;
        return;
    }
    const Hit hit = hitTest(event->position().toPoint(), true);
    if (hit.position < 0)
        return;
    // Shift extends the selection only within the block already active. Shift-clicking into
    // another block starts a new insertion point there.
    const bool extend = event->modifiers() & Qt::ShiftModifier && hit.block == m_active;
    m_active = hit.block;
    QTextCursor& cursor = cursorRef();
    cursor.setPosition(hit.position, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    // A click on a picture selects it.
    if (!extend) {
        int page = 0;
        QPointF twips;
        TextBlock block = TextBlock::Body;
        locate(event->position().toPoint(), page, twips, block);
        // Converts the page-relative twips into the block's own coordinates; for the body this
        // adds the height of the pages above.
        const QPointF at = twips - blockOrigin(m_active, page);
        // The hit can fall on either side of the picture character, so both the hit position and
        // the one before it are tried. pictureRect describes the character at the given position.
        for (int position : {hit.position, hit.position - 1}) {
            if (pictureRect(m_active, position).contains(at)) {
                cursor.setPosition(position);
                cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
                break;
            }
        }
    }
    // Set only by a text press, so mouseMoveEvent extends a selection only for drags that began
    // this way.
    m_selecting = true;
    cursorChanged();
}

void RichTextEditor::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (m_drag.kind != Drag::None) {
        // Turns the pixel distance into twips. Example: at 0.1 pixels per twip, a 30-pixel move
        // gives 300 twips.
        const int dx = int(std::lround((point.x() - m_drag.start.x()) / scaleX()));
        if (m_drag.kind == Drag::Column && m_drag.table) {
            // Column widths are in twips and never fall below 144.
            setColumnWidth(m_drag.table, m_drag.column, std::max(144, m_drag.startSize.width() + dx));
        } else if (m_drag.kind == Drag::Picture && !m_drag.startSize.isEmpty()) {
            // The picture keeps its starting aspect ratio. Example: starting at 2880×1440 with dx
            // −3000, the width clamps to 144 and the height becomes 144·1440/2880 = 72.
            const int width = std::max(144, m_drag.startSize.width() + dx);
            const int height = int(std::lround(double(width) * m_drag.startSize.height() / m_drag.startSize.width()));
            // The picture is picked again each move by its stored position, and both sides go
            // through twipsToFormat before being set.
            QTextCursor c(m_document->block(m_drag.block));
            c.setPosition(m_drag.position);
            c.setPosition(m_drag.position + 1, QTextCursor::KeepAnchor);
            QTextImageFormat f = c.charFormat().toImageFormat();
            f.setWidth(twipsToFormat(width));
            f.setHeight(twipsToFormat(height));
            c.setCharFormat(f);
        }
        viewport()->update();
        return;
    }
    // With no button held, only the pointer shape changes, to show what a press at this point
    // would do.
    if (!(event->buttons() & Qt::LeftButton)) {
        const Drag::Kind kind = dragAt(point, nullptr);
        viewport()->setCursor(kind == Drag::Column        ? Qt::SplitHCursor
                              : kind == Drag::Picture     ? Qt::SizeFDiagCursor
                              : kind == Drag::MovePicture ? Qt::SizeAllCursor
                                                          : Qt::IBeamCursor);
        return;
    }
    if (!m_selecting)
        return;
    // Passing false keeps a drag selection inside the active block even when the mouse crosses
    // into the header or footer area.
    const Hit hit = hitTest(point, false);
    if (hit.position < 0)
        return;
    cursorRef().setPosition(hit.position, QTextCursor::KeepAnchor);
    cursorChanged();
    ensureCaretVisible();
}

void RichTextEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag.kind == Drag::MovePicture) {
        // A picture dragged to another place in its text moves there.
        const Hit hit = hitTest(event->position().toPoint(), false);
        QTextDocument* text = m_document->block(m_drag.block);
        // Dropping onto the picture's own position, or the one just after it, changes nothing.
        if (hit.position >= 0 && hit.position != m_drag.position && hit.position != m_drag.position + 1) {
            QTextCursor& c = m_drag.edit;
            c.setPosition(m_drag.position);
            c.setPosition(m_drag.position + 1, QTextCursor::KeepAnchor);
            const QTextDocumentFragment picture(c);
            c.removeSelectedText();
            // Removing the picture shifts later positions left by one. Example: a picture at 5
            // dropped at 9 is put back at 8.
            const int target = hit.position > m_drag.position ? hit.position - 1 : hit.position;
            // Clamped to the last cursor position, since characterCount includes the closing
            // paragraph separator.
            c.setPosition(std::min(target, text->characterCount() - 1));
            c.insertFragment(picture);
            // insertFragment leaves c just after the picture, so the block's own cursor selects
            // the one character before it, and the moved picture stays selected.
            QTextCursor& cursor = m_cursors[blockIndex(m_drag.block)];
            cursor.setPosition(c.position() - 1);
            cursor.setPosition(c.position(), QTextCursor::KeepAnchor);
        }
    }
    // Every drag kind ends its edit block here and clears m_drag, so the next press starts fresh.
    if (m_drag.kind != Drag::None) {
        m_drag.edit.endEditBlock();
        m_drag = Drag();
        cursorChanged();
    }
    m_selecting = false;
}

void RichTextEditor::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click may switch the active block, then selects the word under the hit.
    const Hit hit = hitTest(event->position().toPoint(), true);
    if (hit.position < 0)
        return;
    m_active = hit.block;
    QTextCursor& cursor = cursorRef();
    cursor.setPosition(hit.position);
    cursor.select(QTextCursor::WordUnderCursor);
    cursorChanged();
}

void RichTextEditor::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Restarts the caret blink and repaints, since paintEvent draws the caret only while the
    // editor has focus.
    restartBlink();
    viewport()->update();
}

void RichTextEditor::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    // Stops the blink timer and repaints so the caret disappears.
    m_blink.stop();
    viewport()->update();
}


// The caller owns the returned menu, which has parent as its parent. The shortcuts are shown in
// the menu as hints.
QMenu* RichTextEditor::createContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QAction* cutAction = menu->addAction(QStringLiteral("Ausschneiden"), this, &RichTextEditor::cut);
    cutAction->setShortcut(QKeySequence::Cut);
    QAction* copyAction = menu->addAction(QStringLiteral("Kopieren"), this, &RichTextEditor::copy);
    copyAction->setShortcut(QKeySequence::Copy);
    QAction* pasteAction = menu->addAction(QStringLiteral("Einfügen"), this, &RichTextEditor::paste);
    pasteAction->setShortcut(QKeySequence::Paste);
    menu->addSeparator();
    QAction* allAction = menu->addAction(QStringLiteral("Alles markieren"), this, &RichTextEditor::selectAll);
    allAction->setShortcut(QKeySequence::SelectAll);
    cutAction->setEnabled(hasSelection());
    copyAction->setEnabled(hasSelection());
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    // Paste is offered for any clipboard content that has at least one format.
    pasteAction->setEnabled(clip && (clip->hasText() || clip->hasImage() || !clip->formats().isEmpty()));
    return menu;
}

void RichTextEditor::contextMenuEvent(QContextMenuEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // A click outside the selection first places the insertion point there, as a left click does.
    if (event->reason() == QContextMenuEvent::Mouse) {
        const Hit hit = hitTest(event->pos(), true);
        // Only a hit in the active block moves the caret. A right-click over another block leaves
        // the cursor as it is.
        if (hit.position >= 0 && hit.block == m_active) {
            const QTextCursor& cursor = textCursor();
            // A click inside the selection, or on its edges, keeps it so Cut and Copy act on it.
            if (!cursor.hasSelection() || hit.position < cursor.selectionStart() || hit.position > cursor.selectionEnd()) {
                cursorRef().setPosition(hit.position);
                cursorChanged();
            }
        }
    }
    QMenu* menu = createContextMenu(this);
    // popup does not block, so the menu deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace platform
