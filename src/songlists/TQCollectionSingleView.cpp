#include "songlists/TQCollectionSingleView.h"

#include "home/TQHomePlay.h"
#include "songlists/TQCollectionSingCell.h"

TQCollectionSingleView::TQCollectionSingleView(QWidget *parent)
    : TQPlayAllList(
        parent, 0, 32,
        [](TQCollectionSingCell *cell, const TQSingelerecommendedMusicModelPtr &f) { cell->setSingleModel(f); },
        [](const QList<TQSingelerecommendedMusicModelPtr> &favourites) {
            QList<TQLocalMusicModelPtr> records;
            for (const auto &f : favourites)
                if (f)
                    records << TQHomePlay::streamedRecord(f->name, f->artist, f->musicId);
            TQHomePlay::playList(records, 0); // an empty list leaves the queue as it is
        })
{
}
