#pragma once
// One track as a row of an album's disc list and of the batch page: number, name and artist; on
// hover the option strip (heart, play, more). In check-box mode (the batch page) a check box
// stands in for the number and hover only lights the row. A click anywhere on the row, its check
// box included, is reported as `rowClicked`; the list decides what it means.
#include "home/TQTrackRowItem.h"
#include "models/TQMusicListModel.h"
#include "models/TQRankMusicModel.h"

class TQAlbumDetailSIngleItemDelegate
{
public:
    virtual ~TQAlbumDetailSIngleItemDelegate() = default;
    virtual void TQAlbumDetailSIngleItemPlayStreamingIndex(int index) = 0;
};

class TQAlbumDetailSIngleItem : public TQTrackRowItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumDetailSIngleItemIdentity";
    static constexpr int kDiscRowHeight = 49;

    explicit TQAlbumDetailSIngleItem(QWidget *parent = nullptr);

    void setMusicListModel(const TQMusicListModelPtr &model);
    void setRankMusicModel(const TQRankMusicModelPtr &model);
    void setLocalMusicModel(const TQLocalMusicModelPtr &model);
    void setNumber(const QString &number);
    void setIsMult(bool on);
    bool isMult() const { return m_isMult; }
    void setIsSelected(bool selected);
    bool isSelected() const { return m_isSelected; }
    void setIndex(int index) { m_index = index; }
    int index() const { return m_index; }
    void setDelegate(TQAlbumDetailSIngleItemDelegate *delegate) { m_delegate = delegate; }
    // The album the menu's "查看专辑" opens; none (the default) leaves the entry inert.
    void setAlbumId(std::optional<qint64> albumId) { m_albumId = albumId; }

    TQButton *checkBox() const { return m_checkBox; }
    TQBaseTextField *rank() const { return m_sortNum; }
    TQBaseTextField *artist() const { return m_author; }
    TQMusicListModelPtr musicListModel() const { return m_musicListModel; }
    TQRankMusicModelPtr rankMusicModel() const { return m_rankMusicModel; }

    void playClicked() override;
    // The check box: counts as a click on the row.
    void checkPress();
    // Hover as the pointer gives it.
    void setRowHovered(bool inside);

    // "%02d": at least two digits.
    static QString numberText(qint64 n);

signals:
    void rowClicked(int index);
    // A toast the row showed.
    void messageShown(const QString &message);

protected:
    std::optional<qint64> likeMusicId() const override;
    void likeConfirmed(bool followed) override;
    TQLocalMusicModelPtr menuRecord() const override;
    std::optional<qint64> menuAlbumId() const override;
    QString songListMusicIds() const override;
    void appendedToQueue() override;
    void layoutRow() override;

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    TQMusicListModelPtr m_musicListModel;
    TQRankMusicModelPtr m_rankMusicModel;
    TQLocalMusicModelPtr m_localMusicModel;
    TQButton *m_checkBox = nullptr;
    QWidget *m_splitView = nullptr;
    TQAlbumDetailSIngleItemDelegate *m_delegate = nullptr;
    std::optional<qint64> m_albumId;
    bool m_isMult = false;
    bool m_isSelected = false;
    int m_index = 0;
};
