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
// The track ids of an album made by album(), in disc order.
QList<qint64> musicIds(const QJsonObject &album);

// Each of the following makes `count` entries named "<name> <n>" (n from 1), ids from `firstId`.
// Song lists of the catalogue ("songlists"), each in category `categoryId` and holding `musicIds`.
QJsonArray songlists(qint64 firstId, const QString &name, int count, qint64 categoryId, const QList<qint64> &musicIds);
// Artists of the catalogue ("artists").
QJsonArray artists(qint64 firstId, const QString &name, int count);
// Comments as a comments reply lists them, newest first; every seventh runs to several lines.
QJsonArray comments(qint64 firstId, const QString &name, int count);
// Messages of the catalogue ("messages"), each opening a song list.
QJsonArray messages(qint64 firstId, const QString &name, int count);
// A user's discount coupons.
QJsonArray coupons(qint64 firstId, const QString &name, int count);

} // namespace LargeCatalogue
