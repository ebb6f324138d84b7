#pragma once

#include <QByteArray>
#include <QString>

// Text files written by older Windows installations are in Windows-1251;
// newer files may be UTF-8. These helpers read either and write the
// narrowest encoding that keeps every character.
namespace TextCodec {

// UTF-8 (with or without BOM) and UTF-16 with BOM are recognised;
// anything that is not valid UTF-8 is taken as Windows-1251.
QString decode(const QByteArray &bytes);

// Returns false when some character has no Windows-1251 code.
bool fitsCp1251(const QString &text);
QByteArray toCp1251(const QString &text);
QString fromCp1251(const QByteArray &bytes);

// Windows-1251 when every character fits, UTF-8 with BOM otherwise.
QByteArray encodeNarrowest(const QString &text);

}  // namespace TextCodec
