#pragma once
// The body of a song-list detail page: the header, then by tab the list's tracks, its intro, or
// the comment composer followed by the comments.
#include "album/TQAlbumCommentFrameModel.h"
#include "album/TQAlbumCommentModel.h"
#include "catalogue/TQRankDetailSingleItem.h"
#include "foundation/TQBaseView.h"
#include "songlists/TQSongMenuDetaiModel.h"
#include "songlists/TQSongMenuHeader.h"

class TQAlbumCommentList;
class TQHeaderListView;

class TQSongMenuDetailView : public TQBaseView, public TQTabBarSwitchDelegate, public TQRankDetailSingleItemDelegate
{
    Q_OBJECT
public:
    explicit TQSongMenuDetailView(QWidget *parent = nullptr);

    void setSongMenuDetailModel(const TQSongMenuDetaiModelPtr &model);
    TQSongMenuDetaiModelPtr songMenuDetailModel() const { return m_model; }
    // The comment list was given new comments: shown at once on the comments tab.
    void commentsChanged();
    QList<TQAlbumCommentFrameModelPtr> commentFrameModels() const;
    TQAlbumCommentList *commentList() const { return m_commentList; }
    qint64 switchIndex() const { return m_switchIndex; }

    void tabbarSwitch(qint64 index) override;
    void multPress() override;
    void TQSongMenuHeaderPlayAll() override;
    bool hasTracksToPlay() const override;
    // A row's play button, with the row's 1-based position.
    void TQRankDetailSingleItemPlayClicked(int index) override;
    // Plays the whole list from `index`.
    void playFrom(qint64 index);
    // Item widths follow the window: wide at exactly 1800.
    void InfoNotificationAction();

    TQSongMenuHeader *detailTop() const { return m_header; }
    TQHeaderListView *songMenuView() const { return m_list; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int itemCount() const;
    QWidget *itemAt(int index);
    QSize itemSize(int index) const;
    void itemClicked(int index);
    void reloadData();

    TQSongMenuDetaiModelPtr m_model;
    qint64 m_switchIndex = 0;
    TQSongMenuHeader *m_header = nullptr;
    TQHeaderListView *m_list = nullptr;
    TQAlbumCommentList *m_commentList = nullptr;
};
