#pragma once
// The chart detail page: a chart's full track list and its comments under a header with play
// all and multi-select. It asks for both when it is given the chart, before it is shown.
#include "catalogue/TQRankDetailSingleItem.h"
#include "catalogue/TQRankDetailTopView.h"
#include "catalogue/TQRankModel.h"
#include "foundation/TQOffMainThread.h"
#include "foundation/TQViewController.h"

#include <QJsonArray>
#include <QPointer>

class TQAlbumCommentList;
class TQCollectionGrid;
class TQGridScrollView;

class TQRankDetailVC : public TQViewController,
                       public TQRankDetailTopViewDelegate,
                       public TQRankDetailSingleItemDelegate
{
    Q_OBJECT
public:
    TQRankDetailVC();

    // The period first: the chart's requests use it.
    void setType(const QString &type) { m_type = type; }
    QString type() const { return m_type; }
    void setRankModel(const TQRankModelPtr &model);
    TQRankModelPtr rankModel() const { return m_rankModel; }
    // The chart's name followed by the period's label.
    QString titleText() const;

    QList<TQRankMusicModelPtr> musics() const { return m_musics; }
    QJsonObject commentsReply() const { return m_commentsReply; }
    qint64 switchIndex() const { return m_switchIndex; }
    TQRankDetailTopView *detailTop() const { return m_detailTop; }
    TQCollectionGrid *rankDetailView() const { return m_rankDetailView; }
    // Comment items are as wide as this (the wide window's or the normal one's).
    static int commentWidth();
    // Comments on screen (the comment tab only; the composer not counted).
    int shownCommentCount() const;
    TQAlbumCommentList *commentList() const { return m_commentList; }

    void tabbarSwitch(qint64 index) override;
    void TQRankDetailTopViewPlayAll() override;
    void multPress() override;
    bool hasTracks() const override { return !m_musics.isEmpty(); }
    void TQRankDetailSingleItemPlayClicked(int index) override;
    // A click on the track row at list position `row` (from 0).
    void selectRow(int row);

signals:
    void tracksShown();
    void commentsShown();

protected:
    void viewDidLoad() override;

private:
    void requestComments();
    void reloadList();
    void playFrom(int index);

    QString m_type;
    TQRankModelPtr m_rankModel;
    QList<TQRankMusicModelPtr> m_musics;
    QJsonObject m_commentsReply;
    qint64 m_switchIndex = 0;
    int m_selectedRow = -1;
    QPointer<TQRankDetailTopView> m_detailTop;
    TQCollectionGrid *m_rankDetailView = nullptr;
    TQAlbumCommentList *m_commentList = nullptr;
    TQGridScrollView *m_scroll = nullptr;
    // A chart of thousands of tracks is read off the main thread.
    TQOffMainThread::Latest<QList<TQRankMusicModelPtr>> m_trackReads{this};
};
