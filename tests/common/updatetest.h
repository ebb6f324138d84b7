/*
 * Builds the inputs and readers that tests of the update check and the download share: manifest
 * text and plain routes to serve, patterned download bytes, and helpers to read, write and list
 * files afterwards. Each helper is independent and keeps no state.
 */
#pragma once

// Fixtures shared by the tests of the update check and the download.

#include "httpserver.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QtTest>

// A null `importance` or `setupFileName` leaves its line out, while an empty but non-null one
// writes the key with no value. Lines end in CRLF.
inline QByteArray manifestText(const QByteArray &lastVersion, const QByteArray &setupFileName,
                               const QByteArray &importance = QByteArray())
{
    QByteArray text = "[Blankar]\r\nLastVersion=" + lastVersion + "\r\n";
    if (!importance.isNull())
        text += "Importance=" + importance + "\r\n";
    if (!setupFileName.isNull())
        text += "SetupFileName=" + setupFileName + "\r\n";
    return text;
}

inline HttpRoute textRoute(const QByteArray &body, const QByteArray &contentType = "text/plain; charset=utf-8")
{
    HttpRoute r;
    r.body = body;
    r.contentType = contentType;
    return r;
}

// Bytes that are not all alike, so a misplaced chunk shows.
inline QByteArray payload(int size)
{
    // Byte i is i × 7919 mod 251, so every value lies in 0..250. For example, byte 0 is 0 and byte
    // 1 is 138.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((quint64(i) * 7919u) % 251u);
    return data;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    // An unreadable file yields a marker rather than empty bytes, so comparing it with an expected
    // empty download still fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QStringList filesIn(const QString &dir)
{
    // Only files are listed, hidden and system ones included, sorted by name. Subfolders are left
    // out.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}
