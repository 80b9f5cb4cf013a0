#pragma once
// The song lists tab of the search result page: a grid of song-list tiles; a tile opens the
// song list's page.
#include "models/TQSongListSearchModel.h"
#include "search/TQSearchTabVC.h"

class TQSearchResultGrid;

class TQSearchSonglistVC : public TQSearchTabVC
{
    Q_OBJECT
public:
    explicit TQSearchSonglistVC(const QString &searchWord);

    const QList<TQSongListSModelPtr> &items() const { return m_items; }
    TQSongListSearchModelPtr model() const { return m_model; }
    TQSearchResultGrid *musicSheet() const { return m_musicSheet; }
    void openSongList(int index);

protected:
    void initUI() override;
    void showResults(const std::any &results) override;

private:
    TQSongListSearchModelPtr m_model;
    QList<TQSongListSModelPtr> m_items;
    TQSearchResultGrid *m_musicSheet = nullptr;
};
