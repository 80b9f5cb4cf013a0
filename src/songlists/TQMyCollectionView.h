#pragma once
// The favourites page view: the title "我的收藏", the tab bar "专辑" / "歌单" / "单曲" and the three
// tab views stacked in one place; a tab click brings its view to the front.
#include "controls/TQOptionalView.h"
#include "foundation/TQBaseView.h"

#include <QList>

class TQCollectionAlbumView;
class TQCollectionSingleView;
class TQCollectionSongMenuView;

class TQMyCollectionView : public TQBaseView, public TQSwitchDelegate
{
    Q_OBJECT
public:
    explicit TQMyCollectionView(QWidget *parent = nullptr);

    void switchOptionalIndex(qint64 index) override;
    TQCollectionSingleView *singleView() const { return m_singleView; }
    TQCollectionAlbumView *albumView() const { return m_albumView; }
    TQCollectionSongMenuView *songMenuView() const { return m_songMenuView; }
    TQOptionalView *optionView() const { return m_optionView; }
    // The tab views in tab order: albums, song lists, songs.
    const QList<QWidget *> &views() const { return m_views; }
    // The tab view in front.
    QWidget *frontView() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_title = nullptr;
    TQOptionalView *m_optionView = nullptr;
    TQCollectionSingleView *m_singleView = nullptr;
    TQCollectionAlbumView *m_albumView = nullptr;
    TQCollectionSongMenuView *m_songMenuView = nullptr;
    QList<QWidget *> m_views;
};
