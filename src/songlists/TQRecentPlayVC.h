#pragma once
// The one "最近播放" page: the tracks the player has recorded, newest first, read again (on the
// database's thread) each time the page is shown.
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"
#include "net/models/TQLocalMusicModel.h"
#include "songlists/TQAppearController.h"

#include <memory>

class TQButton;

class TQRecentPlayView : public TQBaseView, public TQTableViewDataSource
{
    Q_OBJECT
public:
    explicit TQRecentPlayView(QWidget *parent = nullptr);

    void setSingleArray(const QList<TQLocalMusicModelPtr> &records);
    const QList<TQLocalMusicModelPtr> &singleArray() const { return m_singleArray; }
    void playAll();

    TQTableView *singleView() const { return m_singleView; }
    TQButton *playAllButton() const { return m_playAllBtn; }

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQLocalMusicModelPtr> m_singleArray;
    QWidget *m_title = nullptr;
    QWidget *m_bar = nullptr;
    TQButton *m_playAllBtn = nullptr;
    TQTableView *m_singleView = nullptr;
};

class TQRecentPlayVC : public TQAppearController
{
    Q_OBJECT
public:
    static std::shared_ptr<TQRecentPlayVC> shared();
    TQRecentPlayVC();

    void setData();
    TQRecentPlayView *recentPlayView() const { return m_recentPlayView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override { setData(); }

private:
    TQRecentPlayView *m_recentPlayView = nullptr;
};
