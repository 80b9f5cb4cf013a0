#pragma once
// The "单曲" tab of the favourites: "全部播放" over one row per favourite track.
#include "models/TQSingelerecommendedMusicModel.h"
#include "songlists/TQPlayAllListView.h"

class TQCollectionSingleView : public TQPlayAllList<TQSingelerecommendedMusicModelPtr>
{
    Q_OBJECT
public:
    explicit TQCollectionSingleView(QWidget *parent = nullptr);
};
