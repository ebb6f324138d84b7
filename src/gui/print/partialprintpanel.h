#pragma once

#include <QFrame>

class QAction;
class QCheckBox;
class QPushButton;

// Eight switches that decide which groups of data are drawn, on the preview
// and on paper alike, so that a forgotten part can be printed later.
class PartialPrintPanel : public QFrame
{
    Q_OBJECT

public:
    // The first five switches govern the inner spread, the last three the outer side.
    PartialPrintPanel(const QList<QAction *> &switches, QWidget *parent = nullptr);

    QPushButton *btnPrintAll = nullptr;
    QPushButton *btnPrintNothing = nullptr;
    QPushButton *btnPrintInvert = nullptr;
    QPushButton *btnHidePartialPrintPanel = nullptr;
};
