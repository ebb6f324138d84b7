/*
 * Encrypts and decrypts whole files with libsodium's secretbox. A stored file is the eight-byte
 * magic "BLKSTOR1", a random nonce, then the secretbox output, which holds the MAC and the cipher
 * text. The secret key is a generic hash of the six bytes of the three StoreKey words, keyed with
 * a fixed context string, so the same StoreKey always gives the same key. All output goes through
 * QSaveFile, so the destination is replaced only when the whole write commits.
 */
#include "filecrypt.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

const QString StoreKeyText = QStringLiteral("3C5B7E20-91D4A6F8-2B0E8C47-D6A1935F");

namespace {

const QByteArray kMagic = QByteArrayLiteral("BLKSTOR1");

// sodium_init runs once, on the first call, through a function-local static, which C++ initialises
// thread-safely. A failure is remembered and makes both encryptFile and decryptFile return false.
bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QByteArray secretKey(const StoreKey &key)
{
    // Each word is split low byte first, so the hash input does not depend on the machine's byte
    // order.
    const unsigned char words[6] = {
        static_cast<unsigned char>(key.word1 & 0xFF), static_cast<unsigned char>(key.word1 >> 8),
        static_cast<unsigned char>(key.word2 & 0xFF), static_cast<unsigned char>(key.word2 >> 8),
        static_cast<unsigned char>(key.word3 & 0xFF), static_cast<unsigned char>(key.word3 >> 8),
    };
    // Passing sizeof context - 1 leaves the literal's trailing NUL out of the hash key.
    static const unsigned char context[] = "Blankar settings store";
    QByteArray out(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char *>(out.data()), out.size(), words, sizeof words, context,
                       sizeof context - 1);
    return out;
}

bool readAll(const QString &path, QByteArray *data)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *data = f.readAll();
    // readAll can return partial data after a read error, so the file's error state decides
    // success.
    return f.error() == QFile::NoError;
}

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write cancels the save, and any existing destination stays untouched.
    if (f.write(data) != data.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

// The groups are taken at fixed offsets 0, 9 and 18, four characters each, and the separators
// between them are skipped, not checked.
StoreKey StoreKey::fromText(const QString &keyText)
{
    StoreKey k;
    k.word1 = static_cast<quint16>(keyText.mid(0, 4).toUInt(nullptr, 16));
    k.word2 = static_cast<quint16>(keyText.mid(9, 4).toUInt(nullptr, 16));
    k.word3 = static_cast<quint16>(keyText.mid(18, 4).toUInt(nullptr, 16));
    return k;
}

bool encryptFile(const QString &sourcePath, const QString &destPath, const StoreKey &key)
{
    QByteArray plain;
    if (!sodiumReady() || !readAll(sourcePath, &plain))
        return false;
    QByteArray out = kMagic;
    QByteArray nonce(crypto_secretbox_NONCEBYTES, Qt::Uninitialized);
    // A fresh random nonce for each encryption means the same plain text never gives the same file
    // twice, which lets the same key be used for every save.
    randombytes_buf(nonce.data(), nonce.size());
    out += nonce;
    QByteArray cipher(plain.size() + crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const QByteArray k = secretKey(key);
    crypto_secretbox_easy(reinterpret_cast<unsigned char *>(cipher.data()),
                          reinterpret_cast<const unsigned char *>(plain.constData()), plain.size(),
                          reinterpret_cast<const unsigned char *>(nonce.constData()),
                          reinterpret_cast<const unsigned char *>(k.constData()));
    // The plain text copy in memory is wiped as soon as the cipher text exists.
    sodium_memzero(plain.data(), plain.size());
    out += cipher;
    return writeAtomically(destPath, out);
}

bool decryptFile(const QString &sourcePath, const QString &destPath, const StoreKey &key)
{
    QByteArray data;
    if (!sodiumReady() || !readAll(sourcePath, &data))
        return false;
    const int header = kMagic.size() + crypto_secretbox_NONCEBYTES;
    // A shorter file cannot hold even an empty message's MAC. Checking this first keeps the size
    // of plain from going negative.
    if (data.size() < header + int(crypto_secretbox_MACBYTES) || !data.startsWith(kMagic))
        return false;
    const QByteArray nonce = data.mid(kMagic.size(), crypto_secretbox_NONCEBYTES);
    const QByteArray cipher = data.mid(header);
    QByteArray plain(cipher.size() - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    const QByteArray k = secretKey(key);
    // A nonzero result means the MAC did not verify under this key, so nothing is written to the
    // destination.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()),
                                   reinterpret_cast<const unsigned char *>(cipher.constData()), cipher.size(),
                                   reinterpret_cast<const unsigned char *>(nonce.constData()),
                                   reinterpret_cast<const unsigned char *>(k.constData())) != 0)
        return false;
    return writeAtomically(destPath, plain);
}
