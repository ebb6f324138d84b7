#include "layouteditor.h"

#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/render/devicemapping.h"
#include "core/util/ini.h"
#include "core/util/numbers.h"
#include "gui/dialogs/messagebox.h"
#include "gui/layout/layoutdialog.h"
#include "gui/layout/layoutlineitem.h"
#include "gui/layout/movelinecommand.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUndoStack>
#include <QWidget>

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

}  // namespace

LayoutEditor::LayoutEditor(Document *document, ViewState *view, QWidget *panel, const PreviewMapping *mapping,
                           QObject *parent)
    : QObject(parent), m_document(document), m_view(view), m_panel(panel), m_mapping(mapping),
      m_undoStack(new QUndoStack(this))
{
    createLines();
    // The keys that move the active line reach the panel that holds the lines.
    m_panel->setFocusPolicy(Qt::ClickFocus);
    m_panel->installEventFilter(this);
    connect(m_view, &ViewState::backSideChanged, this, &LayoutEditor::showLines);
    connect(m_view, &ViewState::blankShownChanged, this, &LayoutEditor::showLines);
}

LayoutEditor::~LayoutEditor() = default;

void LayoutEditor::createLines()
{
    for (const LineSpec &spec : lineSpecs()) {
        auto *line = new LayoutLineItem(spec.id, m_mapping, m_panel);
        line->setPlace(m_document->layout[spec.id]);
        m_lines[size_t(spec.id)] = line;
        (line->isBackSide() ? m_backLines : m_spreadLines) << line;
        connect(line, &LayoutLineItem::pressed, this, &LayoutEditor::beginDrag);
        connect(line, &LayoutLineItem::dragged, this, &LayoutEditor::drag);
        connect(line, &LayoutLineItem::released, this, [this](LayoutLineItem *l) { endDrag(l); });
    }
}

void LayoutEditor::setDialog(LayoutDialog *dialog)
{
    if (m_dialog)
        disconnect(m_dialog, nullptr, this, nullptr);
    m_dialog = dialog;
    m_undoStack->clear();
    if (!dialog)
        return;
    dialog->setLayoutValues(m_document->layout);
    dialog->setFileName(m_fileName);
    connect(dialog, &LayoutDialog::layoutChanged, this, &LayoutEditor::writeLayout);
    connect(dialog, &LayoutDialog::fileNameChanged, this, &LayoutEditor::setFileName);
    connect(dialog, &LayoutDialog::layoutApplied, this, &LayoutEditor::layoutReplaced, Qt::QueuedConnection);
}

LayoutDialog *LayoutEditor::dialog() const
{
    return m_dialog.data();
}

void LayoutEditor::setFileName(const QString &fileName)
{
    if (m_dialog)
        m_dialog->setFileName(fileName);
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

// ---------------------------------------------------------------------------
// The layout in the document

LayoutFields LayoutEditor::fields() const
{
    // A window without the dialog (tests, tools) applies the same rules to
    // the fields as the dialog first shows them.
    return m_dialog ? m_dialog->fields() : LayoutFields::factory();
}

void LayoutEditor::showFields(const LayoutFields &fields)
{
    if (m_dialog)
        m_dialog->setFields(fields);
}

void LayoutEditor::writeLayout(const BlankLayout &layout)
{
    m_document->layout = layout;
    for (LayoutLineItem *l : std::as_const(m_lines))
        l->setPlace(layout[l->lineId()]);
    if (m_dialog)
        m_dialog->setLayoutValues(layout);
    updateStatus();
}

void LayoutEditor::loadLayout(const QString &path)
{
    BlankLayout layout = m_document->layout;
    LayoutFields f = fields();
    QStringList replaced;
    LayoutRules::loadSettings(path, layout, f, QLocale(), &replaced);
    showFields(f);
    writeLayout(layout);
    if (!replaced.isEmpty())
        MessageBox::warning(m_panel->window(), replacedKeysMessage(QDir::toNativeSeparators(path), replaced));
}

void LayoutEditor::applyFields()
{
    BlankLayout layout = m_document->layout;
    LayoutRules::applySettings(fields(), layout);
    writeLayout(layout);
}

void LayoutEditor::placeLine(LineId id, int x, double y)
{
    BlankLayout layout = m_document->layout;
    layout[id].x = x;
    layout[id].y = y;
    // The moved line's values go into the fields, then every line reads the
    // fields again: that is how linked lines catch up with the moved one.
    LayoutFields f = fields();
    LayoutRules::displaySettings(layout, f);
    LayoutRules::applySettings(f, layout);
    showFields(f);
    writeLayout(layout);
    emit linesPlaced();
}

void LayoutEditor::setCanRestoreDefaults(bool can)
{
    if (can == m_canRestoreDefaults)
        return;
    m_canRestoreDefaults = can;
    emit canRestoreDefaultsChanged(can);
}

// ---------------------------------------------------------------------------
// Loading and the layout commands

void LayoutEditor::loadStartLayout(const QString &fileName)
{
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        loadLayout(fileName);
        setCanRestoreDefaults(true);
    } else {
        applyFields();
        setCanRestoreDefaults(false);
    }
    m_fileName = fileName;
    if (m_dialog)
        m_dialog->setFileName(fileName);
    emit fileNameChanged(fileName);
    showLines();
}

void LayoutEditor::openFile(const QString &path)
{
    loadLayout(path);
    setFileName(path);
    afterOpened();
}

void LayoutEditor::afterOpened()
{
    setCanRestoreDefaults(true);
    emit layoutReplaced();
}

void LayoutEditor::undo()
{
    if (!m_undoStack->canUndo())
        return;
    m_undoStack->undo();
    if (!m_undoStack->canUndo()) {
        setCanRestoreDefaults(false);
        m_view->setLayoutModified(false);
    }
}

bool LayoutEditor::save()
{
    if (!m_dialog)
        return false;
    // A save that was cancelled in the file dialog, or failed, wrote
    // nothing: the changes stay marked, so closing still offers to save them.
    const bool written = m_dialog->applyAndSave();
    if (written)
        m_view->setLayoutModified(false);
    return written;
}

void LayoutEditor::restoreDefaults()
{
    setFileName(QString());
    loadLayout(QString());
    setCanRestoreDefaults(false);
    m_view->setLayoutModified(false);
    emit linesPlaced();
    MessageBox::information(m_panel->window(), QStringLiteral("Встановлені налаштування макету за замовчуванням"));
}

void LayoutEditor::open()
{
    if (m_dialog)
        m_dialog->chooseAndLoad();
    afterOpened();
}

void LayoutEditor::showDialog()
{
    if (m_dialog)
        m_dialog->exec();
}

bool LayoutEditor::maybeClose()
{
    if (!m_view->layoutModified())
        return true;
    const auto answer = MessageBox::question(
        m_panel->window(), QStringLiteral("Зміни макету бланку не збережені! Зберегти?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MessageBox::Question, QMessageBox::Yes);
    switch (answer) {
    case QMessageBox::Yes:
        // The window closes only once the calibration is safely in a file.
        return save();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The lines on the preview

void LayoutEditor::selectLine(LayoutLineItem *line)
{
    for (LayoutLineItem *l : std::as_const(m_lines))
        l->setActive(false);
    m_activeLine = line;
    if (line) {
        m_panel->setFocus();
        line->setActive(true);
    }
    updateStatus();
}

void LayoutEditor::rescale()
{
    for (LayoutLineItem *l : std::as_const(m_lines))
        l->rescale();
}

void LayoutEditor::showLines()
{
    const bool blank = m_view->blankShown();
    const bool back = m_view->backSide();
    for (LayoutLineItem *l : std::as_const(m_spreadLines))
        l->setVisible(blank && !back);
    for (LayoutLineItem *l : std::as_const(m_backLines))
        l->setVisible(blank && back);
}

void LayoutEditor::beginDrag(LayoutLineItem *line, Qt::MouseButton button, const QPoint &pos)
{
    emit linePressed();
    selectLine(line);
    if (button == Qt::LeftButton) {
        m_draggedLine = line;
        m_dragPress = pos;
        m_dragFrom = line->place();
    } else {
        m_draggedLine = nullptr;
    }
}

void LayoutEditor::drag(LayoutLineItem *line, const QPoint &pos)
{
    if (line != m_draggedLine || pos == m_dragPress)
        return;
    // The grabbed point follows the pointer in whole millimetres; nothing
    // else moves or is drawn until the button is released.
    if (line->lineKind() != LineKind::XLinked) {
        const double left = pos.x() + line->x() - m_dragPress.x();
        line->setXMm(Numbers::nearest(left / double(m_mapping->scaleX())));
    }
    if (line->lineKind() != LineKind::YLinked) {
        // + 4: the control's top lies 4 pixels above the line itself.
        const double top = pos.y() + line->y() - m_dragPress.y() + 4;
        line->setYMm(Numbers::nearest(top / double(m_mapping->scaleY())));
    }
    updateStatus();
}

void LayoutEditor::endDrag(LayoutLineItem *line)
{
    if (line != m_draggedLine)
        return;
    m_draggedLine = nullptr;
    if (line->xMm() != m_dragFrom.x || line->yMm() != m_dragFrom.y)
        commitMove(line, m_dragFrom);
}

void LayoutEditor::moveByKey(int key, Qt::KeyboardModifiers modifiers)
{
    LayoutLineItem *line = m_activeLine;
    if (!line || !isArrow(key))
        return;
    const LinePos from = line->place();
    const bool ctrlOnly = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    const double step = ctrlOnly ? 0.2 : 1.0;
    const bool xLinked = line->lineKind() == LineKind::XLinked;
    const bool yLinked = line->lineKind() == LineKind::YLinked;
    switch (key) {
    case Qt::Key_Left:
        if (xLinked)
            return;
        line->setXMm(from.x - 1);
        break;
    case Qt::Key_Right:
        if (xLinked)
            return;
        line->setXMm(from.x + 1);
        break;
    case Qt::Key_Up:
        if (yLinked)
            return;
        line->setYMm(from.y - step);
        break;
    case Qt::Key_Down:
        if (yLinked)
            return;
        line->setYMm(from.y + step);
        break;
    default:
        return;
    }
    commitMove(line, from);
}

void LayoutEditor::commitMove(LayoutLineItem *line, const LinePos &from)
{
    emit lineMoved();
    m_view->setLayoutModified(true);
    // Pushing places the line: the command's first redo.
    m_undoStack->push(new MoveLineCommand(this, line->lineId(), from, line->place()));
    setCanRestoreDefaults(true);
}

bool LayoutEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_panel || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    // A key that a child control (the attestation entry field) let pass up
    // to the panel was typed there, not on the lines.
    const bool typedOnPanel = m_panel->hasFocus();
    auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress) {
        if (!typedOnPanel)
            return false;
        // Ctrl counts as held when the arrow went down: chords are often
        // let go modifier first, and the fine step must not turn into a
        // whole millimetre then.
        if (isArrow(key->key()) && !key->isAutoRepeat()) {
            m_arrowDown = key->key();
            m_arrowDownModifiers = key->modifiers();
        }
        // The scroll box would scroll away from the line being nudged.
        return m_activeLine && isArrow(key->key());
    }
    // Holding a key down moves the line once, on the real release.
    if (key->isAutoRepeat() || !typedOnPanel)
        return false;
    Qt::KeyboardModifiers modifiers = key->modifiers();
    if (key->key() == m_arrowDown) {
        modifiers = m_arrowDownModifiers;
        m_arrowDown = 0;
    }
    moveByKey(key->key(), modifiers);
    return false;
}

// ---------------------------------------------------------------------------
// Status bar

QString LayoutEditor::activeLineStatus(int x, double y, const QLocale &locale)
{
    return QStringLiteral("Активна линія - зліва: %1 мм; зверху: %2 мм").arg(x).arg(LayoutLineItem::shownY(y, locale));
}

QString LayoutEditor::statusText() const
{
    return m_activeLine ? activeLineStatus(m_activeLine->xMm(), m_activeLine->yMm()) : QString();
}

void LayoutEditor::updateStatus()
{
    emit statusTextChanged(statusText());
}
