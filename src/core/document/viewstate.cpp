/*
 * Holds the view values and announces changes. Each setter first compares with the stored value,
 * so a signal fires only on a real change, and a widget that writes back the value it was just
 * sent causes no loop.
 */
#include "viewstate.h"

ViewState::ViewState(QObject *parent) : QObject(parent) { }

void ViewState::setCurrentRow(int row)
{
    // Any negative row means no selection, e.g. -5 is stored as -1. There is no upper bound here.
    if (row < -1)
        row = -1;
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

void ViewState::setBackSide(bool back)
{
    if (back == m_backSide)
        return;
    m_backSide = back;
    emit backSideChanged(back);
}

void ViewState::setParts(const PartSwitches &parts)
{
    if (parts == m_parts)
        return;
    m_parts = parts;
    emit partsChanged(parts);
}

void ViewState::setTableOptions(const TableOptions &options)
{
    if (options == m_tableOptions)
        return;
    m_tableOptions = options;
    emit tableOptionsChanged(options);
}

void ViewState::setBlankShown(bool shown)
{
    if (shown == m_blankShown)
        return;
    m_blankShown = shown;
    emit blankShownChanged(shown);
}

void ViewState::setLayoutModified(bool modified)
{
    if (modified == m_layoutModified)
        return;
    m_layoutModified = modified;
    emit layoutModifiedChanged(modified);
}
