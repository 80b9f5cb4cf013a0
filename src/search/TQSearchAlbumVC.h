#pragma once
// The albums tab of the search result page: a grid of album tiles; a tile opens its album page.
#include "models/TQAlbumSearchModel.h"
#include "search/TQSearchTabVC.h"

class TQSearchResultGrid;

class TQSearchAlbumVC : public TQSearchTabVC
{
    Q_OBJECT
public:
    explicit TQSearchAlbumVC(const QString &searchWord);

    void setNewestModels(const QList<TQAlbumSModelPtr> &models);
    const QList<TQAlbumSModelPtr> &newestModels() const { return m_newestModels; }
    TQAlbumSearchModelPtr searchModel() const { return m_searchModel; }
    TQSearchResultGrid *album() const { return m_album; }
    // collectionView:didSelectItemsAtIndexPaths: for the hit at `index`.
    void openAlbum(int index);

protected:
    void initUI() override;
    void showResults(const std::any &results) override;

private:
    TQAlbumSearchModelPtr m_searchModel;
    QList<TQAlbumSModelPtr> m_newestModels;
    TQSearchResultGrid *m_album = nullptr;
};
