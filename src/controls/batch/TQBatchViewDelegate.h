#pragma once
// What the multi-select bar tells its host page. The bar itself never sends hideBatchView or
// deleteSelect.
class QWidget;

class TQBatchViewDelegate
{
public:
    virtual ~TQBatchViewDelegate() = default;
    virtual void hideBatchView() = 0;
    virtual void addBatchPlayList() = 0;
    // The "添加到歌单" label, the anchor of the song-list popover.
    virtual void addBatchSongMenu(QWidget *view) = 0;
    // The "下一首播放" label.
    virtual void nextBatchSongMenu(QWidget *view) = 0;
    virtual void wholeSelect() = 0;
    virtual void deleteSelect() = 0;
    virtual void exitBatchView() = 0;
};

// What the batch host controller passes on.
class TQBatchDelegate
{
public:
    virtual ~TQBatchDelegate() = default;
    virtual void hideBatchView() = 0;
    virtual void addBatchPlayList() = 0;
    virtual void addBatchSongMenu() = 0;
    virtual void wholeSelect() = 0;
    virtual void deleteSelect() = 0;
};
