/*
 * Holds the arithmetic and the Russian texts behind a download's details line. The caller keeps
 * the running average and feeds it back into nextAverageSpeed with each measurement. detailsText
 * joins speedText with remainingText of secondsLeft, and barValue scales progress to kBarSteps.
 */
#include "downloadprogress.h"

#include <cmath>
#include <limits>

namespace DownloadProgress {

double nextAverageSpeed(double previousAverage, qint64 bytesReceived, double elapsedSeconds)
{
    // Written as !(x > 0) so that NaN is caught as well as zero and negative values.
    if (!(elapsedSeconds > 0))
        return previousAverage;
    // For example, 2048 bytes in 1 s with a previous average of 4 gives (2 + 4) / 2 = 3 KB/s.
    return (double(bytesReceived) / 1024.0 / elapsedSeconds + previousAverage) / 2.0;
}

qint64 secondsLeft(qint64 maximum, qint64 bytesReceived, double averageSpeed)
{
    if (maximum <= 0 || !(averageSpeed > 0) || !std::isfinite(averageSpeed))
        return -1;
    const double left = double(maximum - bytesReceived) / 1024.0 / averageSpeed;
    // Beyond a few thousand years the estimate says nothing.
    if (!std::isfinite(left) || left < 0 || left > 1e11)
        return -1;
    // Truncated, so 59.9 s reports 59.
    return qint64(std::trunc(left));
}

QString remainingText(qint64 secondsLeft)
{
    if (secondsLeft < 0)
        return QString();
    return QStringLiteral("Осталось ") +
        QString::asprintf("%2lld:%2lld:%2lld", secondsLeft / 3600, (secondsLeft / 60) % 60, secondsLeft % 60);
}

QString speedText(double averageSpeed, const QLocale &locale)
{
    // No digit grouping: the pattern has none.
    QString number = QString::number(averageSpeed, 'f', 1);
    // QString::number always writes '.', whatever the locale.
    number.replace(QLatin1Char('.'), locale.decimalPoint());
    return number + QStringLiteral(" КБ/с");
}

int barValue(qint64 bytesReceived, qint64 total)
{
    if (total <= 0)
        return 0;
    if (bytesReceived <= 0)
        return 0;
    if (bytesReceived >= total)
        return kBarSteps;
    // Here bytesReceived < total; only sizes beyond any disk overflow the product.
    if (bytesReceived <= std::numeric_limits<qint64>::max() / kBarSteps)
        return int(bytesReceived * kBarSteps / total);
    return int(double(bytesReceived) / double(total) * kBarSteps);
}

QString detailsText(double averageSpeed, qint64 maximum, qint64 bytesReceived, const QLocale &locale)
{
    return QStringLiteral("Средняя скорость ") + speedText(averageSpeed, locale) + QStringLiteral("; ") +
        remainingText(secondsLeft(maximum, bytesReceived, averageSpeed));
}

}  // namespace DownloadProgress
