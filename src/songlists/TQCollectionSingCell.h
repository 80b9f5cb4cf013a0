#pragma once
// The row of the favourite songs and of the recently played list: number, cover, title and
// artist; on hover a strip with play, the heart and the options menu takes the artist's place.
// A row shows either a favourite track or a track record, whichever it was given last.
#include "home/TQTrackRowItem.h"
#include "models/TQSingelerecommendedMusicModel.h"

class TQTableView;

class TQCollectionSingCell : public TQTrackRowItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQCollectionSingCell";
    static constexpr int kRowHeight = 65;
    explicit TQCollectionSingCell(QWidget *parent = nullptr);
    // The table's reusable row, or a new one under the class's identifier.
    static TQCollectionSingCell *cellWithTableView(TQTableView *table);

    // A favourite: its heart shows on.
    void setSingleModel(const TQSingelerecommendedMusicModelPtr &model);
    // A played track: its heart shows off (the list does not say), and a local file has none.
    void setLocalMusicModel(const TQLocalMusicModelPtr &model);
    void setIndex(qint64 index);
    qint64 index() const { return m_index; }
    TQSingelerecommendedMusicModelPtr singleModel() const { return m_singleModel; }
    TQLocalMusicModelPtr localMusicModel() const { return m_localMusicModel; }
    // The track the row acts on; null when it holds nothing.
    TQLocalMusicModelPtr track() const;

    void playClicked() override;
    void setRowHovered(bool inside);

protected:
    std::optional<qint64> likeMusicId() const override;
    void likeConfirmed(bool followed) override;
    TQLocalMusicModelPtr menuRecord() const override;
    std::optional<qint64> menuAlbumId() const override;
    QString songListMusicIds() const override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void layoutRow() override;

private:
    TQSingelerecommendedMusicModelPtr m_singleModel;
    TQLocalMusicModelPtr m_localMusicModel;
    qint64 m_index = 0;
};
