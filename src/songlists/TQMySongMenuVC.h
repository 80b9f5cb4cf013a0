#pragma once
// The page of one of the user's own song lists: its header over one row per track, or an empty
// state with a way back to the discover page.
#include "catalogue/TQRankDetailSingleItem.h"
#include "foundation/TQMainBaseController.h"
#include "foundation/TQOffMainThread.h"
#include "models/TQRankMusicModel.h"
#include "models/TQSongMenuModel.h"
#include "songlists/TQMySongMenuTopView.h"

class TQHeaderListView;
class TQTapTextFeild;

class TQMySongMenuVC : public TQMainBaseController,
                       public TQRankDetailSingleItemDelegate,
                       public TQMySongMenuTopViewDelegate
{
    Q_OBJECT
public:
    TQMySongMenuVC();
    // Fetches the list's tracks by its id.
    void setSongMenuModel(const TQSongMenuModelPtr &model);
    TQSongMenuModelPtr songMenuModel() const { return m_model; }

    void TQSongMenuHeaderPlayAll() override;
    bool hasTracksToPlay() const override { return !m_mySongMenus.isEmpty(); }
    // A row's play button, with the row's 1-based position.
    void TQRankDetailSingleItemPlayClicked(int index) override;
    // "去首页" in the empty state.
    void goHome();

    const QList<TQRankMusicModelPtr> &mySongMenus() const { return m_mySongMenus; }
    TQMySongMenuTopView *detailTop() const { return m_detailTop; }
    QWidget *noneSong() const { return m_noneSong; }
    TQHeaderListView *albumDetailView() const { return m_albumDetailView; }
    TQTapTextFeild *homeLink() const { return m_homeLink; }

signals:
    void listArrived();

protected:
    void viewDidLoad() override;

private:
    void showList(const QList<TQRankMusicModelPtr> &tracks);
    void playFrom(qint64 index);

    TQSongMenuModelPtr m_model;
    QList<TQRankMusicModelPtr> m_mySongMenus;
    TQMySongMenuTopView *m_detailTop = nullptr;
    QWidget *m_noneSong = nullptr;
    TQHeaderListView *m_albumDetailView = nullptr;
    TQTapTextFeild *m_homeLink = nullptr;
    bool m_showEmpty = false;
    // A list of thousands of tracks is read off the main thread.
    TQOffMainThread::Latest<QList<TQRankMusicModelPtr>> m_listReads{this};
};
