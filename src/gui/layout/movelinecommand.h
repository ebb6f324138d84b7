#pragma once

#include "core/layout/blanklayout.h"

#include <QUndoCommand>

class LayoutEditor;

// One completed move of a layout line (one drag or one arrow key): where the
// line stood before and where it went. The editor places the line; linked
// lines follow it there.
class MoveLineCommand : public QUndoCommand
{
public:
    MoveLineCommand(LayoutEditor *editor, LineId line, const LinePos &from, const LinePos &to);

    LineId line() const { return m_line; }
    const LinePos &from() const { return m_from; }
    const LinePos &to() const { return m_to; }

    void undo() override;
    void redo() override;

private:
    LayoutEditor *m_editor;
    LineId m_line;
    LinePos m_from;
    LinePos m_to;
};
