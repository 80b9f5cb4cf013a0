#include "songlists/TQCollectionSingleView.h"

#include "home/TQHomePlay.h"
#include "songlists/TQCollectionSingCell.h"

TQCollectionSingleView::TQCollectionSingleView(QWidget *parent) : TQPlayAllList(parent, 0, 32) {}

void TQCollectionSingleView::playAll()
{
    QList<TQLocalMusicModelPtr> records;
    for (const auto &f : std::as_const(m_singleArray))
        if (f)
            records << TQHomePlay::streamedRecord(f->name, f->artist, f->musicId);
    TQHomePlay::playList(records, 0); // an empty list leaves the queue as it is
}

void TQCollectionSingleView::fillRow(TQCollectionSingCell *cell, int row) const
{
    cell->setSingleModel(m_singleArray.at(row));
}
