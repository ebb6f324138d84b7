/*
 * Builds the modal about dialog: the icon with the bold product name and version beside it, a
 * centred description, two clickable link labels and a default OK button, stacked in a layout that
 * fixes the dialog's size. LinkLabel, a QLabel subclass local to this file, switches between an
 * underlined and a bold look as the mouse enters and leaves. A left-button release inside it hands
 * its URL to Desktop::openUrl. showEvent centres the dialog on the available area of its screen
 * each time it is shown.
 */
#include "aboutbox.h"

#include "core/update/version.h"
#include "core/util/desktop.h"
#include "core/util/site.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>

namespace {

// A web-style link: blue and underlined, blue bold without the underline
// under the mouse; a click hands its address to the desktop and whatever
// the desktop answers is left unsaid.
class LinkLabel : public QLabel
{
public:
    LinkLabel(const QString &text, const QUrl &target, QWidget *parent) : QLabel(text, parent), m_target(target)
    {
        // Plain text, so the address or mailbox is shown literally and never parsed as rich text.
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
        setAlignment(Qt::AlignCenter);
        // Room for the bold form, so that hovering does not resize the box.
        QFont bold = font();
        bold.setBold(true);
        setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + 4);
        setHovered(false);
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        setHovered(true);
        QLabel::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setHovered(false);
        QLabel::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must land inside the label, so pressing on it and dragging off does not open
        // the link; the base handler runs in either case.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Desktop::openUrl(m_target);
        QLabel::mouseReleaseEvent(event);
    }

private:
    // The font is copied from the current one, so only bold and underline change and the family
    // and size stay. The colour is blue in both states.
    void setHovered(bool hovered)
    {
        QFont f = font();
        f.setBold(hovered);
        f.setUnderline(!hovered);
        setFont(f);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        setPalette(p);
    }

    QUrl m_target;
};

}  // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("About"));
    // Only the title and close hints are given, so the title bar shows no help or minimise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    m_icon = new QLabel(this);
    m_icon->setObjectName(QStringLiteral("ProgramIcon"));
    m_icon->setFixedSize(57, 57);
    // The SVG resource is rendered at the label's fixed 57×57 size, and scaled contents keeps the
    // pixmap filling the label.
    m_icon->setPixmap(QIcon(QStringLiteral(":/icons/blankar.svg")).pixmap(57, 57));
    m_icon->setScaledContents(true);

    m_productName = new QLabel(QStringLiteral("Бланкар"), this);
    m_productName->setObjectName(QStringLiteral("ProductName"));
    QFont nameFont = m_productName->font();
    nameFont.setBold(true);
    nameFont.setPixelSize(24);
    m_productName->setFont(nameFont);

    m_version = new QLabel(QStringLiteral("Версія ") + Version::program(), this);
    m_version->setObjectName(QStringLiteral("lblVersion"));

    const QString comments = QStringLiteral("Швидке заповнення додатків до\r\nдипломів кваліфікованого робітника");
    // The text is written with CRLF and turned into a single LF, so the label breaks it exactly
    // once; word wrap may break it further if it is too narrow.
    m_comments = new QLabel(QString(comments).replace(QLatin1String("\r\n"), QLatin1String("\n")), this);
    m_comments->setObjectName(QStringLiteral("Comments"));
    m_comments->setAlignment(Qt::AlignCenter);
    m_comments->setWordWrap(true);

    const QString site = Site::base().toString();
    m_siteLink = new LinkLabel(site, Site::base(), this);
    m_siteLink->setObjectName(QStringLiteral("lblSiteLink"));
    // Tooltips are rich text, so their break is an HTML <br>, while the label itself stays plain
    // text.
    m_siteLink->setToolTip(QStringLiteral("Сайт програми<br>") + site);

    const QString mailbox = Site::supportMailbox();
    m_supportLink = new LinkLabel(mailbox, Site::supportMailUrl(), this);
    m_supportLink->setObjectName(QStringLiteral("lblSupportLink"));
    // The tooltip builds its mailto: form from the mailbox string, but a click opens whatever
    // Site::supportMailUrl returns.
    m_supportLink->setToolTip(QStringLiteral("Технічна підтримка<br>mailto:") + mailbox);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    // As the default button, Enter also triggers it and closes the dialog with accept.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *header = new QHBoxLayout;
    header->addWidget(m_icon);
    auto *titles = new QVBoxLayout;
    titles->addWidget(m_productName);
    titles->addWidget(m_version);
    header->addLayout(titles);
    header->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(header);
    layout->addSpacing(8);
    layout->addWidget(m_comments);
    layout->addSpacing(8);
    layout->addWidget(m_siteLink, 0, Qt::AlignHCenter);
    layout->addWidget(m_supportLink, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(m_okButton, 0, Qt::AlignHCenter);
    // SetFixedSize makes the dialog take its layout's size hint and prevents the user from
    // resizing it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The centre is taken after the base showEvent, in widget coordinates, and the window frame is
    // not counted. For example, a 1920×1040 area has its centre at (959,519) and a 300×200 dialog
    // has its centre at (149,99), so the dialog moves to (810,420). If there is no screen, the
    // dialog stays where it is.
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
}
