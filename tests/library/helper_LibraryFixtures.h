#pragma once
// A music library written at test time into a temporary folder: FLAC, DSF and MP3 albums with
// tags and covers, files without tags, unreadable files, a deep folder and a looping link.
#include "helper_AudioFixtures.h"

#include <QString>
#include <QStringList>

namespace libfixtures {

struct Library
{
    QString root;                                // the folder to sync
    QString other;                               // a second folder with one album of its own
    QStringList tagged;                          // paths of the files that carry a title, in no order
    QString flacAlbum = QStringLiteral("Alpha"); // 24/96 FLAC, cover, artist 周杰伦, tracks 1, 2, 10
    QString dsfAlbum = QStringLiteral("Sigma");  // DSF, artist Émile, tracks 1, 2
    QString mp3Album = QStringLiteral("Mpeg");   // MP3, artist beatles, tracks 1, 2
    QString otherAlbum = QStringLiteral("Elsewhere");
};

// Written once per test process; empty root when writing failed.
const Library &library();

// A FLAC file of `frames` at 44.1 kHz/16 with the given tags (Vorbis comment keys).
bool writeFlac(const QString &path, const QList<QPair<QString, QString>> &tags, qint64 frames = 4410,
               const fixtures::Signal &signal = {});

// `count` small tagged files without covers, as a large library holds them: one second each,
// three FLAC files to one MP3, twelve tracks to an album folder under its artist's folder, every
// file's tags its own ("Song <n>", "Album <n / 12>", "Artist <n / 120>", track n % 12 + 1). Written
// from two templates, so a hundred thousand take seconds. Silent, the files are a few KB each;
// `sounding`, they hold a tone sweep and have the size a second of music has.
bool writePlainLibrary(const QString &root, int count, QString *error = nullptr, bool sounding = false);

} // namespace libfixtures
