#pragma once

#include <QDialog>
#include <QFont>

class QCheckBox;
class QDialogButtonBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

// Choice of a field font: face (scalable faces only), size, bold and italic,
// with an Apply button that puts the font in force without closing.
class FontDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FontDialog(QWidget *parent = nullptr);

    QFont selectedFont() const;
    void setSelectedFont(const QFont &font);

    // The role number of the field font being edited.
    int role() const { return m_role; }
    void setRole(int role) { m_role = role; }

signals:
    void applyClicked();

private:
    void updateSample();

    int m_role = 0;
    QFontComboBox *m_family = nullptr;
    QSpinBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QLabel *m_sample = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};
