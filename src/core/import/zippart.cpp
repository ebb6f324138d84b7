#include "zippart.h"

#include "core/import/workbookformats.h"

namespace WorkbookFormats {

namespace {
// Small parts (workbook, relationships, styles, settings) stay far below this.
constexpr qint64 MaxSmallPartSize = 64LL * 1024 * 1024;
}  // namespace

QString damagedPart(const QString &name)
{
    return QStringLiteral("Книга пошкоджена: частину \"%1\" не вдалося прочитати.").arg(name);
}

bool readZipPart(QuaZip &zip, const QString &name, QByteArray *content)
{
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return false;
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly))
        fail(damagedPart(name));
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const qint64 n = file.read(buffer, sizeof buffer);
        if (n < 0)
            fail(damagedPart(name));
        if (n == 0)
            break;
        data.append(buffer, n);
        if (data.size() > MaxSmallPartSize)
            fail(damagedPart(name));
    }
    file.close();
    if (file.getZipError() != UNZ_OK)
        fail(damagedPart(name));
    *content = data;
    return true;
}

ZipXmlPart::ZipXmlPart(QuaZip &zip, const QString &name) : m_file(&zip), m_name(name)
{
    if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
        return;
    if (!m_file.open(QIODevice::ReadOnly))
        fail(damagedPart(name));
    m_open = true;
    m_xml.setDevice(&m_file);
}

void ZipXmlPart::finish()
{
    if (!m_open)
        return;
    const bool xmlBroken = m_xml.hasError();
    m_xml.setDevice(nullptr);
    m_file.close();
    m_open = false;
    if (xmlBroken || m_file.getZipError() != UNZ_OK)
        fail(damagedPart(m_name));
}

}  // namespace WorkbookFormats
