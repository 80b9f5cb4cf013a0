#pragma once
// The album tile of every album grid: cover, name, artist, quality badges and (for the home
// cards) promotion tags; on hover a dark mask with play-all. In the multi-select state it shows
// a check mark and no hover. A click on the tile is the grid's business.
#include "home/TQCategoryModel.h"
#include "home/TQCollectionItem.h"
#include "home/TQMusicDetailModel.h"
#include "models/TQAlbumSModel.h"
#include "models/TQLatesReleaseAlbumModel.h"
#include "models/TQRecommendedAlbummodelModel.h"

#include <QList>
#include <optional>

class QLabel;
class QPushButton;
class TQBaseTextField;
class TQLineTextField;

class TQAlbumItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumItemIdentity";
    explicit TQAlbumItem(QWidget *parent = nullptr);

    void setLastModel(const TQLatesReleaseAlbumModelPtr &model);
    void setLastModel(const TQRecommendedAlbummodelModelPtr &model);
    void setMusicDetailModel(const TQMusicDetailModelPtr &model);
    void setSearchAlbumModel(const TQAlbumSModelPtr &model);
    void setCateModel(const TQCategoryModelPtr &model);

    void setIsSelect(bool select);
    bool isSelect() const { return m_isSelect; }
    // The album the tile stands for; none for a category.
    std::optional<qint64> albumId() const;
    void playAllBtn();

    TQLineTextField *name() const { return m_name; }
    TQBaseTextField *author() const { return m_author; }
    QLabel *cover() const { return m_cover; }
    QWidget *mengban() const { return m_mengban; }
    QPushButton *playAllButton() const { return m_playAllBtn; }
    QLabel *selectImage() const { return m_selectImage; }
    const QList<QWidget *> &jinbiaoArr() const { return m_jinbiaoArr; }
    bool isTracking() const { return m_tracking; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Card
    {
        qint64 albumId = 0;
        QString icon, title, artist, promotion;
        bool isHiRes = false, isHot = false, isPlus = false;
    };
    void clearModels();
    void showCard(const QString &icon, const QString &name, const QString &artist);
    void showBadges(bool hiRes, bool hot, bool plus, const QString &promotion);
    void layoutViews();

    TQLatesReleaseAlbumModelPtr m_latestModel;
    TQRecommendedAlbummodelModelPtr m_recommendedModel;
    TQCategoryModelPtr m_cateModel;
    TQAlbumSModelPtr m_searchAlbumModel;
    TQMusicDetailModelPtr m_musicDetailModel;
    bool m_isSelect = false;
    bool m_tracking = true;
    QList<QWidget *> m_jinbiaoArr;
    QLabel *m_cover = nullptr;
    TQBaseTextField *m_author = nullptr;
    QWidget *m_mengban = nullptr;
    QPushButton *m_playAllBtn = nullptr;
    TQLineTextField *m_name = nullptr;
    QLabel *m_selectImage = nullptr;
};
