#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a file was when it was read: enough to tell later whether it has
// changed on disk since. A file only touched (same bytes, new time) counts as
// unchanged; the bytes are hashed again only when the size is the same.
struct FileStamp
{
    QString path;  // empty: no file was read
    qint64 size = -1;
    QDateTime modified;
    QByteArray hash;

    bool isNull() const { return path.isEmpty(); }

    enum class State { Unchanged, Changed, Missing };

    // The file at path as it is now; a stamp with an empty hash when it cannot be read.
    static FileStamp of(const QString &path);
    State state() const;
};
