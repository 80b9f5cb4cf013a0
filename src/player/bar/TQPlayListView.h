#pragma once
// The queue panel: a 700-wide box at the right edge listing the play queue.
#include "foundation/TQBaseView.h"
#include "player/bar/TQPlayListItem.h"

#include <QList>
#include <QPointer>

class TQBaseTextField;
class TQPlayListInstance;
class TQPlayerVC;
class QVBoxLayout;

class TQPlayListView : public TQBaseView, public TQPlayListItemDelagate
{
    Q_OBJECT
public:
    static constexpr int kBoxWidth = 700;

    explicit TQPlayListView(TQPlayerVC *player, QWidget *parent = nullptr);

    void refreshUI();
    void closePlaylist();
    void playAllMusics() {}
    void deleteAllMusics();
    void deletePlayListMusicId(const TQLocalMusicModelPtr &entry) override;
    void multSelectMusics();
    void changeUI();
    // A row click: plays the entry (or picks it in multi-select mode).
    void selectRow(qint64 index);

    TQBaseTextField *title() const { return m_title; }
    int rowCount() const { return int(m_rows.size()); }
    TQPlayListItem *itemAt(int index) const;
    const QList<TQLocalMusicModelPtr> &multArray() const { return m_multArray; }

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
    void stopPlayback();

    QPointer<TQPlayerVC> m_player;
    TQPlayListInstance *m_ins = nullptr;
    QList<TQLocalMusicModelPtr> m_multArray;
    bool m_isMult = false;
    bool m_isWholeSelect = false;
    QWidget *m_box = nullptr;
    TQBaseView *m_header = nullptr;
    TQBaseTextField *m_title = nullptr;
    QWidget *m_actionBar = nullptr;
    QWidget *m_rowsHost = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<TQPlayListItem *> m_rows;
    bool m_uiBuilt = false;
};
