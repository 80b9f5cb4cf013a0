#pragma once
// The tile of one of the service's song lists: cover, name and a play button that replaces the
// play queue with the whole list. A click on the tile is the grid's business.
#include "home/TQCollectionItem.h"
#include "home/TQMusicMenuModel.h"
#include "models/TQSongListSModel.h"
#include "models/TQStreamingRecommendListModel.h"

#include <optional>

class QLabel;
class QPushButton;
class TQBaseTextField;

class TQSongSheetItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSongSheetItemIdentity";
    explicit TQSongSheetItem(QWidget *parent = nullptr);

    void setAlbumModel(const TQStreamingRecommendListModelPtr &model);
    void setMusicModel(const TQMusicMenuModelPtr &model);
    void setSearchModel(const TQSongListSModelPtr &model);
    // The song list the tile holds (64-bit); none when it holds nothing.
    std::optional<qint64> musiclistId() const;
    void playAllBtn();

    QLabel *cover() const { return m_cover; }
    TQBaseTextField *name() const { return m_name; }
    QPushButton *playAllButton() const { return m_playAllBtn; }
    TQStreamingRecommendListModelPtr albumModel() const { return m_albumModel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void showList(const QString &icon, const QString &name);
    void layoutViews();

    TQStreamingRecommendListModelPtr m_albumModel;
    TQMusicMenuModelPtr m_musicModel;
    TQSongListSModelPtr m_searchModel;
    QLabel *m_cover = nullptr;
    TQBaseTextField *m_name = nullptr;
    QWidget *m_backView = nullptr;
    QWidget *m_mengban = nullptr;
    QPushButton *m_playAllBtn = nullptr;
};
