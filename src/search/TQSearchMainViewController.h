#pragma once
// The search result page for one word: a tab bar over four tab pages (albums, singles, song
// lists, artists), all made, and all searching, when the page is made.
#include "controls/TQOptionalView.h"
#include "foundation/TQViewController.h"

#include <QList>
#include <memory>

class TQSearchAlbumVC;
class TQSearchSingleSongVC;
class TQSearchSonglistVC;
class TQSearchAritsVC;

class TQSearchMainViewController : public TQViewController, public TQSwitchDelegate
{
    Q_OBJECT
public:
    // The word goes to the tabs as it is: not trimmed, an empty one searched like any other.
    explicit TQSearchMainViewController(const QString &searchWord);
    ~TQSearchMainViewController() override;

    void switchOptionalIndex(qint64 index) override;

    TQOptionalView *optionView() const { return m_optionView; }
    TQSearchAlbumVC *searchAlbumVC() const { return m_searchAlbumVC.get(); }
    TQSearchSingleSongVC *singleSongVC() const { return m_singleSongVC.get(); }
    TQSearchSonglistVC *songListVC() const { return m_songListVC.get(); }
    TQSearchAritsVC *artistVC() const { return m_artistVC.get(); }
    const QList<QWidget *> &views() const { return m_views; }
    // The tab page in front.
    QWidget *frontView() const;

private:
    TQOptionalView *m_optionView = nullptr;
    std::shared_ptr<TQSearchAlbumVC> m_searchAlbumVC;
    std::shared_ptr<TQSearchSingleSongVC> m_singleSongVC;
    std::shared_ptr<TQSearchSonglistVC> m_songListVC;
    std::shared_ptr<TQSearchAritsVC> m_artistVC;
    QList<QWidget *> m_views;
};
