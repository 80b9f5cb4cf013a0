#pragma once
// The queue panel: a 700-wide box at the right edge listing the play queue. The list is a view
// over the queue itself, so it builds and draws only the rows on screen, however long the queue.
#include "foundation/TQBaseView.h"
#include "player/bar/TQPlayListItem.h"

#include <QList>
#include <QPointer>

class QListView;
class TQBaseTextField;
class TQPlayListInstance;
class TQPlayListItemsModel;
class TQPlayerVC;

class TQPlayListView : public TQBaseView, public TQPlayListItemDelagate
{
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 700;

    explicit TQPlayListView(TQPlayerVC *player, QWidget *parent = nullptr);
    ~TQPlayListView() override;

    void refreshUI();
    void closePlaylist();
    void playAllMusics() {}
    void deleteAllMusics();
    void deletePlayListMusicId(const TQLocalMusicModelPtr &entry) override;
    void multSelectMusics();
    // A row click: plays the entry (or picks it in multi-select mode).
    void selectRow(qint64 index);
    // A row's play button: plays the entry, also in multi-select mode.
    void playRow(qint64 index);

    TQBaseTextField *title() const { return m_title; }
    int rowCount() const;
    QListView *musicList() const { return m_musicList; }
    TQPlayListItemsModel *model() const { return m_model; }
    TQPlayListItem *rows() const { return m_rows; }
    // Where row `index` is drawn, in the list's viewport (empty when it is not laid out).
    QRect rowRect(int index) const;
    const QList<TQLocalMusicModelPtr> &multArray() const;

signals:
    // Playback was stopped by an edit of the queue.
    void playbackStopped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setData();
    void setUI();
    void reloadData();
    void showCount();
    void stopPlayback();

    QPointer<TQPlayerVC> m_player;
    TQPlayListInstance *m_ins = nullptr;
    TQPlayListItemsModel *m_model = nullptr;
    QWidget *m_box = nullptr;
    TQBaseView *m_header = nullptr;
    TQBaseTextField *m_title = nullptr;
    QWidget *m_actionBar = nullptr;
    QListView *m_musicList = nullptr;
    TQPlayListItem *m_rows = nullptr;
};
