#pragma once
// One row of the album's other information: a right-aligned label and its left-aligned value.
#include "home/TQCollectionItem.h"
#include "models/TQStreamingAlbumDetailModel.h"

class TQBaseTextField;

class TQAlbumInfoCell : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumInfoCellIdentity";
    static constexpr int kHeight = 26;
    explicit TQAlbumInfoCell(QWidget *parent = nullptr);

    void setAlbumDetailModel(const TQStreamingAlbumDetailModelPtr &album) { m_albumDetailModel = album; }
    // Row 1 to 5 (album, release, composer, performer, conductor) of the kept album; any other
    // index empties both labels.
    void setIndex(qint64 index);
    void setInfoLeftStr(const QString &text);
    void setInfoRightStr(const QString &text);

    TQBaseTextField *leftInfo() const { return m_leftInfo; }
    TQBaseTextField *rightInfo() const { return m_rightInfo; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQStreamingAlbumDetailModelPtr m_albumDetailModel;
    TQBaseTextField *m_leftInfo = nullptr;
    TQBaseTextField *m_rightInfo = nullptr;
};

// The empty row above the information rows.
class TQEmptyInfoItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQEmptyInfoItemIdentity";
    explicit TQEmptyInfoItem(QWidget *parent = nullptr) : TQCollectionItem(parent)
    {
        setIdentifier(QString::fromLatin1(kIdentity));
    }
};
