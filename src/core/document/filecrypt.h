#pragma once

#include <QString>
#include <QtGlobal>

// The key of the settings store: three 16-bit words made from the key text.
struct StoreKey
{
    quint16 word1 = 0;
    quint16 word2 = 0;
    quint16 word3 = 0;

    // word1 from characters 1-4, word2 from 10-13, word3 from 19-22, read as hexadecimal.
    static StoreKey fromText(const QString &keyText);
};

extern const QString StoreKeyText;

// Whole-file authenticated encryption. After decryptFile succeeds the destination
// holds exactly the plain text the last encryptFile was given; a file that was
// damaged or tampered with does not decrypt. Neither function changes its source,
// and the destination is replaced atomically or not at all.
bool encryptFile(const QString &sourcePath, const QString &destPath, const StoreKey &key);
bool decryptFile(const QString &sourcePath, const QString &destPath, const StoreKey &key);
