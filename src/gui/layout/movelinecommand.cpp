/*
 * An undo command that remembers a line's move and asks the editor to place the line at the old or
 * new position; only x and y are passed on.
 */
#include "movelinecommand.h"

#include "gui/layout/layouteditor.h"

MoveLineCommand::MoveLineCommand(LayoutEditor *editor, LineId line, const LinePos &from, const LinePos &to)
    : m_editor(editor), m_line(line), m_from(from), m_to(to)
{
    setText(QLatin1String(lineSpec(line).name));
}

void MoveLineCommand::undo()
{
    m_editor->placeLine(m_line, m_from.x, m_from.y);
}

void MoveLineCommand::redo()
{
    m_editor->placeLine(m_line, m_to.x, m_to.y);
}
