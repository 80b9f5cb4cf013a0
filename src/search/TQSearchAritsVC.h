#pragma once
// The artists tab of the search result page: a grid of artist tiles; a tile opens the artist
// page with the artist's albums.
#include "models/TQArtistSearchModel.h"
#include "search/TQSearchTabVC.h"

class TQSearchResultGrid;

class TQSearchAritsVC : public TQSearchTabVC
{
    Q_OBJECT
public:
    explicit TQSearchAritsVC(const QString &searchWord);

    const QList<TQArtistSModelPtr> &items() const { return m_items; }
    TQSearchResultGrid *artistsCollection() const { return m_artistsCollection; }
    void openArtist(int index);

protected:
    void initUI() override;
    void showResults(const std::any &results) override;

private:
    QList<TQArtistSModelPtr> m_items;
    TQSearchResultGrid *m_artistsCollection = nullptr;
};
