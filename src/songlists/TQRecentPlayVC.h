#pragma once
// The one "最近播放" page: the tracks the player has recorded, newest first, read again each time
// the page is shown. The table may hold tens of thousands of tracks: it is read on the database's
// thread, after every write handed over before, and the list shows what it read once it is there.
#include "models/TQLocalMusicModel.h"
#include "songlists/TQAppearController.h"
#include "songlists/TQPlayAllListView.h"

#include <memory>

// The page's list: the title "最近播放" above the band, one row per recorded track.
using TQRecentPlayView = TQPlayAllList<TQLocalMusicModelPtr>;

class TQRecentPlayVC : public TQAppearController
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static std::shared_ptr<TQRecentPlayVC> make();
    static std::shared_ptr<TQRecentPlayVC> shared();
    TQRecentPlayVC();

    void setData();
    TQRecentPlayView *recentPlayView() const { return m_recentPlayView; }

signals:
    // The list shows what the table held when it was read.
    void listShown();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override { setData(); }

private:
    TQRecentPlayView *m_recentPlayView = nullptr;
};
