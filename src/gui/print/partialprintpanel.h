#pragma once

#include "core/document/viewstate.h"

#include <QFrame>
#include <QVector>

class QCheckBox;

// Eight switches that decide which groups of data are drawn, on the preview
// and on paper alike, so that a forgotten part can be printed later. The panel
// shows the switches it is given and reports what the user made of them.
class PartialPrintPanel : public QFrame
{
    Q_OBJECT

public:
    explicit PartialPrintPanel(QWidget *parent = nullptr);

    PartSwitches parts() const { return m_parts; }

public slots:
    void setParts(const PartSwitches &parts);

signals:
    // A box clicked, or one of the buttons "Відмітити всі", "Зняти всі", "Інвертувати вибір" (Esc too).
    void partsEdited(const PartSwitches &parts);
    // "Закрити".
    void closeRequested();

private:
    void editAll(bool (*tick)(bool on));

    PartSwitches m_parts;
    QVector<QCheckBox *> m_boxes;
};
