/*
 * A modal dialog for one field font: a face list limited to scalable faces, a point size, and bold
 * and italic checkboxes. selectedFont builds the font from these four controls alone, and any
 * change to one of them redraws the sample label through updateSample. OK and Cancel close the
 * dialog. Apply only emits applyClicked, so the caller can put the font in force while the dialog
 * stays open. The role number is stored here only so that the caller knows which font an Apply
 * refers to.
 */
#include "fontdialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FontDialog::FontDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDlg"));
    setWindowTitle(QStringLiteral("Шрифт"));

    m_family = new QFontComboBox(this);
    m_family->setObjectName(QStringLiteral("cbFace"));
    // Only scalable faces are listed, so a chosen font can be drawn at any of the offered sizes.
    m_family->setFontFilters(QFontComboBox::ScalableFonts);
    m_family->setEditable(false);  // a face that does not exist cannot be typed

    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("sbSize"));
    // The spin box clamps values to 4–96 pt, so a font of 100 pt loaded through setSelectedFont is
    // shown, and returned, as 96.
    m_size->setRange(4, 96);
    m_size->setSuffix(QStringLiteral(" пт"));

    m_bold = new QCheckBox(QStringLiteral("Жирний"), this);
    m_bold->setObjectName(QStringLiteral("chkBold"));
    m_italic = new QCheckBox(QStringLiteral("Курсив"), this);
    m_italic->setObjectName(QStringLiteral("chkItalic"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Шрифт:"), m_family);
    form->addRow(QStringLiteral("Розмір:"), m_size);
    form->addRow(QString(), m_bold);
    form->addRow(QString(), m_italic);

    auto *sampleBox = new QGroupBox(QStringLiteral("Зразок"), this);
    m_sample = new QLabel(QStringLiteral("АаБбВвІіЇїЄє 0123"), sampleBox);
    m_sample->setObjectName(QStringLiteral("lblSample"));
    m_sample->setAlignment(Qt::AlignCenter);
    m_sample->setMinimumHeight(60);
    auto *sampleLayout = new QVBoxLayout(sampleBox);
    sampleLayout->addWidget(m_sample);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    m_buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Скасувати"));
    m_buttons->button(QDialogButtonBox::Apply)->setText(QStringLiteral("Застосувати"));
    m_buttons->button(QDialogButtonBox::Apply)->setObjectName(QStringLiteral("btnApply"));
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply is wired to the signal only and not to accept, so the dialog stays open after it.
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &FontDialog::applyClicked);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sampleBox);
    layout->addWidget(m_buttons);

    // Each of the four controls redraws the sample whenever its value changes.
    connect(m_family, &QFontComboBox::currentFontChanged, this, &FontDialog::updateSample);
    connect(m_size, qOverload<int>(&QSpinBox::valueChanged), this, &FontDialog::updateSample);
    connect(m_bold, &QCheckBox::toggled, this, &FontDialog::updateSample);
    connect(m_italic, &QCheckBox::toggled, this, &FontDialog::updateSample);
}

QFont FontDialog::selectedFont() const
{
    // A new font is built from the family name alone, so no other attribute of the font that was
    // loaded is carried over.
    QFont f(m_family->currentFont().family());
    f.setPointSize(m_size->value());
    f.setBold(m_bold->isChecked());
    f.setItalic(m_italic->isChecked());
    return f;
}

void FontDialog::setSelectedFont(const QFont &font)
{
    // Keep the face name as the field font has it ("Times New Roman"), even
    // where the system shows it under the name of a metric-compatible face.
    const int known = m_family->findText(font.family());
    if (known < 0)
        m_family->addItem(font.family());
    // The search runs again after the add, so the index points at the face that was just appended.
    m_family->setCurrentIndex(m_family->findText(font.family()));
    // pointSize is -1 for a font sized in pixels, so such a font, or one with size 0, opens at 12
    // pt.
    m_size->setValue(font.pointSize() > 0 ? font.pointSize() : 12);
    m_bold->setChecked(font.bold());
    m_italic->setChecked(font.italic());
    // The sample is redrawn explicitly, because setting controls to the values they already hold
    // emits no change signal.
    updateSample();
}

void FontDialog::updateSample()
{
    QFont f = selectedFont();
    // Only the sample is capped at 28 pt, to keep the label's size in check. A 72 pt choice is
    // shown at 28 pt but is still returned as 72 pt.
    f.setPointSize(qMin(f.pointSize(), 28));
    m_sample->setFont(f);
}
