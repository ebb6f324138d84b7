/*
 * Parses dot-separated decimal versions and orders them part by part. splitVersion turns a text
 * into digit strings without leading zeros, compareParts orders two such strings as numbers, and
 * compare pads the shorter list with "0". isNewer requires a valid published version before
 * comparing.
 */
#include "version.h"

#include <QStringList>

namespace {

// The parts as digit strings without leading zeros, so that parts of any
// length compare correctly without overflowing an integer type.
bool splitVersion(const QString &version, QStringList *parts)
{
    const QString trimmed = version.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QStringList raw = trimmed.split(QLatin1Char('.'));
    parts->clear();
    for (const QString &part : raw) {
        if (part.isEmpty())
            return false;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        int firstSignificant = 0;
        // Stops one short of the end so that an all-zero part like "000" keeps a single "0"
        // instead of becoming empty.
        while (firstSignificant < part.size() - 1 && part.at(firstSignificant) == QLatin1Char('0'))
            ++firstSignificant;
        parts->append(part.mid(firstSignificant));
    }
    return true;
}

int compareParts(const QString &a, const QString &b)
{
    // With leading zeros gone, the longer digit string is the larger number: "10" against "4"
    // gives 1 with no conversion at all.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

namespace Version {

bool isValid(const QString &version)
{
    QStringList parts;
    return splitVersion(version, &parts);
}

int compare(const QString &a, const QString &b)
{
    QStringList pa, pb;
    const bool va = splitVersion(a, &pa);
    const bool vb = splitVersion(b, &pb);
    if (!va || !vb)
        return va == vb ? 0 : (va ? 1 : -1);
    const QString zero = QStringLiteral("0");
    for (int i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const int c = compareParts(i < pa.size() ? pa.at(i) : zero, i < pb.size() ? pb.at(i) : zero);
        if (c != 0)
            return c;
    }
    return 0;
}

bool isNewer(const QString &published, const QString &own)
{
    return isValid(published) && compare(published, own) > 0;
}

}  // namespace Version
