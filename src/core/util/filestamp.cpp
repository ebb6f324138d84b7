#include "filestamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

QByteArray hashOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result();
}

}  // namespace

FileStamp FileStamp::of(const QString &path)
{
    FileStamp stamp;
    stamp.path = path;
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.size = info.size();
    stamp.modified = info.lastModified();
    stamp.hash = hashOf(path);
    return stamp;
}

FileStamp::State FileStamp::state() const
{
    if (isNull())
        return State::Unchanged;
    const QFileInfo info(path);
    if (!info.isFile())
        return State::Missing;
    if (info.size() != size)
        return State::Changed;
    // The time alone proves nothing: a save within the file system's time
    // step keeps it, and a copy may keep the old one.
    const QByteArray now = hashOf(path);
    if (now.isEmpty())
        return State::Missing;
    return now == hash ? State::Unchanged : State::Changed;
}
