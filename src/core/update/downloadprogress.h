#pragma once

#include <QLocale>
#include <QString>

// The arithmetic behind the download details: average speed in kilobytes
// per second, each new measurement weighing as much as all before it
// together, and the time left at that speed.
namespace DownloadProgress {

// (bytes received / 1024 / elapsed seconds + previous average) / 2; the
// previous average while no time has passed yet.
double nextAverageSpeed(double previousAverage, qint64 bytesReceived, double elapsedSeconds);

// Whole seconds until maximum bytes have arrived at averageSpeed, or -1 when
// that cannot be told: size unknown (maximum not positive), no speed yet,
// or more received than expected.
qint64 secondsLeft(qint64 maximum, qint64 bytesReceived, double averageSpeed);

// "Осталось %2d:%2d:%2d" (hours, minutes, seconds padded with spaces); empty
// for an unknown time.
QString remainingText(qint64 secondsLeft);

// The speed with one decimal and the locale's decimal separator, "0.0 КБ/с".
QString speedText(double averageSpeed, const QLocale &locale = QLocale());

// The progress bar counts in thousandths, so that installers of any size fit
// its int range.
constexpr int kBarSteps = 1000;

// The bar's value for bytesReceived of total, within 0..kBarSteps; 0 while
// total is not positive.
int barValue(qint64 bytesReceived, qint64 total);

// "Средняя скорость " + speed + "; " + remaining time.
QString detailsText(double averageSpeed, qint64 maximum, qint64 bytesReceived, const QLocale &locale = QLocale());

}  // namespace DownloadProgress
