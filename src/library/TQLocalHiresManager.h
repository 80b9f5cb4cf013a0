#pragma once
// The tool behind the user's music folders: choosing one, walking it for music files, syncing
// the library with the folders, and the artist initial the artist grid groups by.
#include "models/TQLocalMusicModel.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class TQLocalHiresManager
{
public:
    using UrlCallback = std::function<void(const QUrl &url)>;
    using Callback = std::function<void()>;

    // The folder chooser (modal). The callback runs once with the chosen item when confirmed.
    static void ScanFinder(const UrlCallback &callback);
    // Stands in for the chooser (tests): answers the chosen item, an empty URL for a cancel.
    static void setFinder(std::function<QUrl()> finder);

    // Appends the music files under `folder` (".mp3", ".dsf", ".flac" in any case) to `urls`,
    // depth first, each folder in name order as a file manager lists it (numbers by their value,
    // letters without regard to case), hidden entries skipped; symlinked folders are not entered,
    // so no link can make the walk loop. Returns `urls`.
    static QList<QUrl> &doAddFolderTask(const QUrl &folder, QList<QUrl> &urls);
    // The same walk, one file path at a time, without a list of the whole tree: stops, false,
    // as soon as `visit` answers false.
    static bool walkFolder(const QUrl &folder, const std::function<bool(const QString &path)> &visit);

    // Syncs the library with `folders` in the background: every tagged file found is stored
    // (or brought up to date), `success` runs on the main thread after each one, and when the
    // walk is complete the rows of files no longer found go and `finished` runs. One sync runs
    // at a time: a newer call stops the one running before it stores anything more, and only
    // the newest one finishes.
    static void Sycn(const QList<QUrl> &folders, const Callback &success, const Callback &finished = {});

    // The artist's initial: the first letter of its pinyin for Han text, the upper-case first
    // letter otherwise, other characters as they are; "" for an empty text.
    static QString firstCharactor(const QString &text);

    // The record of one file, as the sync stores it; null when the file has no title tag or cannot
    // be read, with the reason in `whyLeftOut` when given.
    static TQLocalMusicModelPtr recordOfFile(const QString &path, const QString &parentUrl,
                                             QString *whyLeftOut = nullptr);

    // "file://" + absolute path, the text rows and the folder list hold.
    static QString urlText(const QString &path);
    static QString urlText(const QUrl &url);

    // True while a sync is running or waiting (tests, benchmark).
    static bool isSyncing();
    // Blocks until no sync runs; false after `timeoutMs`.
    static bool waitUntilIdle(int timeoutMs);
};
