#include "partialprintpanel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QShortcut>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A check box that shows its action's caption and tick and runs the action when clicked.
QCheckBox *boundCheckBox(QAction *action, QWidget *parent)
{
    auto *box = new QCheckBox(action->text(), parent);
    box->setObjectName(QLatin1String("cb") + action->objectName().mid(2));
    box->setToolTip(action->toolTip());
    box->setChecked(action->isChecked());
    QObject::connect(box, &QCheckBox::clicked, action, [action, box] {
        // The action keeps the tick; the box only follows it.
        box->setChecked(action->isChecked());
        action->trigger();
    });
    QObject::connect(action, &QAction::toggled, box, &QCheckBox::setChecked);
    return box;
}

} // namespace

PartialPrintPanel::PartialPrintPanel(const QList<QAction *> &switches, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PartialPrintPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("TPartialPrintPanel { background: #f4f7fb; border: 1px solid #5b7fb5; }"));

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Друкувати:"), this);
    heading->setObjectName(QStringLiteral("lblPartialPrintHeading"));
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(heading);
    for (int i = 0; i < switches.size(); ++i) {
        if (i == 5) {
            auto *rule = new QFrame(this);
            rule->setObjectName(QStringLiteral("PartialPrintSeparator"));
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            layout->addWidget(rule);
        }
        layout->addWidget(boundCheckBox(switches.at(i), this));
    }

    auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    btnPrintAll = button("btnPrintAll", QStringLiteral("Відмітити всі"));
    btnPrintNothing = button("btnPrintNothing", QStringLiteral("Зняти всі"));
    btnPrintInvert = button("btnPrintInvert", QStringLiteral("Інвертувати вибір"));
    btnHidePartialPrintPanel = button("btnHidePartialPrintPanel", QStringLiteral("Закрити"));

    auto *buttons = new QGridLayout;
    buttons->addWidget(btnPrintAll, 0, 0);
    buttons->addWidget(btnPrintNothing, 1, 0);
    buttons->addWidget(btnPrintInvert, 2, 0);
    buttons->setColumnStretch(1, 1);
    buttons->addWidget(btnHidePartialPrintPanel, 2, 2);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Esc is the panel's cancel key: it unmarks every switch while the panel is open.
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), btnPrintNothing, nullptr, nullptr, Qt::WindowShortcut);
    connect(esc, &QShortcut::activated, btnPrintNothing, &QPushButton::click);

    adjustSize();
    hide();
}

