// Calibrating the layout on the preview: lines dragged with the mouse and
// nudged with the arrow keys, undo step by step, and the commands that save,
// restore and open layouts, with the reminder of unsaved changes.
#include "mainwindow.h"

#include "gui/dialogs/messagebox.h"
#include "gui/preview/previewview.h"
#include "gui/layout/layoutdialog.h"
#include "gui/layout/layoutlineitem.h"
#include "core/util/numbers.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace {

const QString kUnsavedStatus = QStringLiteral("Зміни макету бланку не збережені !");

class EventHook : public QObject
{
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;
    EventHook(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Controls in which the arrow keys already mean something (moving the text
// cursor, stepping a date, choosing a graduate): typing there never moves a
// layout line behind the user's back.
bool usesArrowKeys(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QTabBar *>(w);
}

} // namespace

void MainWindow::createLayoutEditing()
{
    connect(acUndo, &QAction::triggered, this, [this] { runGuarded([this] { acUndoExecute(); }); });
    connect(acSaveBlankSettings, &QAction::triggered, this,
            [this] { runGuarded([this] { acSaveBlankSettingsExecute(); }); });
    connect(acRestoreDefaultBlank, &QAction::triggered, this,
            [this] { runGuarded([this] { acRestoreDefaultBlankExecute(); }); });
    connect(acOpenBlank, &QAction::triggered, this, [this] { runGuarded([this] { acOpenBlankExecute(); }); });
    connect(acBlankSettings, &QAction::triggered, this,
            [this] { runGuarded([this] { acBlankSettingsExecute(); }); });

    // The label is a button: it takes the press, so the release comes back to it.
    lblModified->installEventFilter(new EventHook(this, [this](QObject *, QEvent *event) {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton)
            return false;
        if (event->type() == QEvent::MouseButtonRelease &&
            lblModified->rect().contains(me->position().toPoint()))
            acSaveBlankSettings->trigger();
        return true;
    }));

    // The window sees every key before its controls do. A key travels up
    // from the focused control through its parents, so only its first
    // receiver counts; the event is left for the control either way.
    qApp->installEventFilter(new EventHook(this, [this](QObject *watched, QEvent *event) {
        if (event->type() != QEvent::KeyRelease && event->type() != QEvent::KeyPress)
            return false;
        auto *target = qobject_cast<QWidget *>(watched);
        if (!target || target->window() != this)
            return false;
        QWidget *first = focusWidget() ? focusWidget() : this;
        if (target != first)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (event->type() == QEvent::KeyPress) {
            // Ctrl counts as held when the arrow went down: chords are often
            // let go modifier first, and the fine step must not turn into a
            // whole millimetre then.
            if (isArrow(key->key()) && !key->isAutoRepeat()) {
                m_arrowDown = key->key();
                m_arrowDownModifiers = key->modifiers();
            }
            // The scroll box would scroll away from the line being nudged.
            return target == m_preview->panel() && m_activeLine && isArrow(key->key());
        }
        // Holding a key down moves the line once, on the real release.
        if (key->isAutoRepeat())
            return false;
        Qt::KeyboardModifiers modifiers = key->modifiers();
        if (key->key() == m_arrowDown) {
            modifiers = m_arrowDownModifiers;
            m_arrowDown = 0;
        }
        runGuarded([&] { FormKeyUp(target, key->key(), modifiers); });
        return false;
    }));
}

// ---------------------------------------------------------------------------
// The pointer on a line

void MainWindow::ImgLineMouseDown(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos)
{
    if (acShowPartialPrintPanel->isChecked())
        acShowPartialPrintPanel->trigger();
    SelectLine(line);
    if (button == Qt::LeftButton) {
        line->setIsDragging(true);
        m_dragPress = pos;
        m_dragOldX = line->X();
        m_dragOldY = line->Y();
    } else {
        line->setIsDragging(false);
    }
}

void MainWindow::ImgLineMouseMove(LayoutLineItem *line, const QPoint &pos)
{
    if (!line->IsDragging() || pos == m_dragPress)
        return;
    // The grabbed point follows the pointer in whole millimetres; nothing
    // else moves or is drawn until the button is released.
    if (line->lineKind() != LineKind::XLinked) {
        const double left = pos.x() + line->x() - m_dragPress.x();
        line->setX(Numbers::nearest(left / double(m_preview->mapping().scaleX())));
    }
    if (line->lineKind() != LineKind::YLinked) {
        // + 4: the control's top lies 4 pixels above the line itself.
        const double top = pos.y() + line->y() - m_dragPress.y() + 4;
        line->setY(Numbers::nearest(top / double(m_preview->mapping().scaleY())));
    }
    ActionList32Update();
}

void MainWindow::ImgLineMouseUp(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos)
{
    Q_UNUSED(button)
    Q_UNUSED(pos)
    const bool moved = line->IsDragging() && (line->X() != m_dragOldX || line->Y() != m_dragOldY);
    line->setIsDragging(false);
    if (moved)
        runGuarded([&] { CommitLayoutChange(line, m_dragOldX, m_dragOldY); });
}

// ---------------------------------------------------------------------------
// The arrow keys

void MainWindow::FormKeyUp(QWidget *target, int key, Qt::KeyboardModifiers modifiers)
{
    LayoutLineItem *line = m_activeLine;
    if (!line || !isArrow(key) || (target && usesArrowKeys(target)))
        return;
    const int oldX = line->X();
    const double oldY = line->Y();
    const bool ctrlOnly = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const double step = ctrlOnly ? 0.2 : 1.0;
    const bool xLinked = line->lineKind() == LineKind::XLinked;
    const bool yLinked = line->lineKind() == LineKind::YLinked;
    switch (key) {
    case Qt::Key_Left:
        if (xLinked)
            return;
        line->setX(oldX - 1);
        break;
    case Qt::Key_Right:
        if (xLinked)
            return;
        line->setX(oldX + 1);
        break;
    case Qt::Key_Up:
        if (yLinked)
            return;
        line->setY(oldY - step);
        break;
    case Qt::Key_Down:
        if (yLinked)
            return;
        line->setY(oldY + step);
        break;
    default:
        return;
    }
    if (line->X() != oldX || line->Y() != oldY)
        CommitLayoutChange(line, oldX, oldY);
}

// ---------------------------------------------------------------------------
// Changes, undo and the unsaved state

void MainWindow::CommitLayoutChange(LayoutLineItem *line, int oldX, double oldY)
{
    QWidget *maket = sPageControl1->findChild<QWidget *>(QStringLiteral("tshMaket"));
    if (maket && sPageControl1->currentWidget() != maket)
        sPageControl1->setCurrentWidget(maket);
    setLayoutModified(true);
    PushUndo(line, oldX, oldY);
    displayAndApplyLayout();
    m_preview->rebuild();
    m_preview->redraw();
}

void MainWindow::PushUndo(LayoutLineItem *line, int oldX, double oldY)
{
    m_undoStack.append(TPrevPos{line, oldX, oldY});
    acUndo->setEnabled(true);
    acRestoreDefaultBlank->setEnabled(true);
}

void MainWindow::clearUndoStack()
{
    m_undoStack.clear();
    acUndo->setEnabled(false);
}

bool MainWindow::layoutModified() const
{
    return m_view->layoutModified();
}

void MainWindow::setLayoutModified(bool on)
{
    m_view->setLayoutModified(on);
}

void MainWindow::showLayoutModified(bool on)
{
    acSaveBlankSettings->setEnabled(on);
    lblModified->setVisible(on);
    m_statusPanels[1]->setText(on ? kUnsavedStatus : QString());
}

void MainWindow::displayAndApplyLayout()
{
    // The moved line's values go into its fields, then every line reads the
    // fields again: that is how linked lines catch up with the moved one.
    if (LayoutDialog *form = settingsForm()) {
        form->DisplaySettings();
        form->ApplySettings();
        return;
    }
    LayoutFields fields = LayoutFields::factory();
    LayoutRules::displaySettings(m_model.layout, fields);
    LayoutRules::applySettings(fields, m_model.layout);
    SyncLayoutLines();
}

void MainWindow::acUndoExecute()
{
    if (m_undoStack.isEmpty())
        return;
    const TPrevPos &top = m_undoStack.constLast();
    top.Line->setX(top.OldX);
    top.Line->setY(top.OldY);
    displayAndApplyLayout();
    m_preview->rebuild();
    m_preview->redraw();
    m_undoStack.removeLast();
    if (m_undoStack.isEmpty()) {
        acUndo->setEnabled(false);
        acRestoreDefaultBlank->setEnabled(false);
        setLayoutModified(false);
    }
}

bool MainWindow::acSaveBlankSettingsExecute()
{
    LayoutDialog *form = settingsForm();
    if (!form)
        return false;
    // A save that was cancelled in the file dialog, or failed, wrote
    // nothing: the changes stay marked, so closing still offers to save them.
    const bool written = form->btnApplyClick();
    if (written)
        setLayoutModified(false);
    return written;
}

void MainWindow::acRestoreDefaultBlankExecute()
{
    m_lastFileName.clear();
    loadLayoutSettings(QString());
    UpdateCaption();
    acRestoreDefaultBlank->setEnabled(false);
    setLayoutModified(false);
    m_preview->rebuild();
    m_preview->redraw();
    MessageBox::information(this, QStringLiteral("Встановлені налаштування макету за замовчуванням"));
}

void MainWindow::acOpenBlankExecute()
{
    if (LayoutDialog *form = settingsForm())
        form->openStep();
    AfterLayoutOpened();
}

void MainWindow::acBlankSettingsExecute()
{
    if (m_settingsDialog)
        m_settingsDialog->exec();
}

bool MainWindow::FormCloseQuery()
{
    if (!layoutModified())
        return true;
    const auto answer = MessageBox::question(
        this, QStringLiteral("Зміни макету бланку не збережені! Зберегти?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MessageBox::Question, QMessageBox::Yes);
    switch (answer) {
    case QMessageBox::Yes:
        // The window closes only once the calibration is safely in a file.
        return acSaveBlankSettingsExecute();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// Status bar

QString MainWindow::activeLineStatus(int x, double y, const QLocale &locale)
{
    return QStringLiteral("Активна линія - зліва: %1 мм; зверху: %2 мм")
        .arg(x)
        .arg(LayoutLineItem::shownY(y, locale));
}

void MainWindow::ActionList32Update()
{
    // The back-data commands follow the side switch directly (see
    // createActions); here only the active line's place is refreshed, at
    // each change of the line or of its values.
    m_statusPanels[2]->setText(m_activeLine ? activeLineStatus(m_activeLine->X(), m_activeLine->Y())
                                            : QString());
}
