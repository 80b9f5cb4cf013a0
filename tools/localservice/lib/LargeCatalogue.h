#pragma once
// Albums made in code, far larger than the fixtures, for tests of how the client copes with big
// replies: an album of many thousands of tracks, or thousands of albums that one word finds.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace LargeCatalogue {

// An album with `tracks` tracks spread over `discs` discs, named `name`; its tracks' ids start at
// `firstMusicId` and their names are "<name> <n>".
QJsonObject album(qint64 albumId, const QString &name, int tracks, int discs, qint64 firstMusicId);
// `count` albums of no tracks named "<name> <n>", ids from `firstAlbumId`.
QJsonArray albums(qint64 firstAlbumId, const QString &name, int count);

} // namespace LargeCatalogue
