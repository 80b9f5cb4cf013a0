#pragma once
// One song of a chart in the home singles row: its place ("No.1"), cover, name and artist, the
// heart, play (this song alone) and the options menu.
#include "home/TQSingleMusicModel.h"
#include "home/TQTrackRowItem.h"

class TQSingleRankItem : public TQTrackRowItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQSingleRankItemIdentity";
    explicit TQSingleRankItem(QWidget *parent = nullptr);

    void setRankMusicModel(const TQSingleMusicModelPtr &model);
    TQSingleMusicModelPtr rankMusicModel() const { return m_rankMusicModel; }
    void playClicked() override;

protected:
    std::optional<qint64> likeMusicId() const override;
    void likeConfirmed(bool followed) override;
    TQLocalMusicModelPtr menuRecord() const override;
    std::optional<qint64> menuAlbumId() const override;
    QString songListMusicIds() const override;
    void setHoveredSecondLine(bool inside);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TQSingleMusicModelPtr m_rankMusicModel;
};
