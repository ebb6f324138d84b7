#pragma once

class LayoutLineItem;

// One undo step of the layout: where a line stood before a change on the
// preview. The line is owned by the main window, which outlives every record.
struct TPrevPos
{
    LayoutLineItem *Line = nullptr;
    int OldX = 0;
    double OldY = 0.0;
};
