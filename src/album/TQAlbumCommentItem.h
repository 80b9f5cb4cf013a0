#pragma once
// One comment in a comment list: avatar, nick name, time, text and like count. It only shows;
// it keeps no reference to the comment.
#include "album/TQAlbumCommentModel.h"
#include "home/TQCollectionItem.h"

class QLabel;
class TQBaseTextField;

class TQAlbumCommentItem : public TQCollectionItem
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQAlbumCommentItemIdentity";
    explicit TQAlbumCommentItem(QWidget *parent = nullptr);

    void setCommentModel(const TQAlbumCommentModelPtr &model);

    QLabel *icon() const { return m_icon; }
    TQBaseTextField *name() const { return m_name; }
    TQBaseTextField *postTime() const { return m_postTime; }
    TQBaseTextField *postContent() const { return m_postContent; }
    TQBaseTextField *praiseNum() const { return m_praiseNum; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QLabel *m_icon = nullptr;
    TQBaseTextField *m_name = nullptr;
    TQBaseTextField *m_postTime = nullptr;
    TQBaseTextField *m_postContent = nullptr;
    TQBaseTextField *m_praiseNum = nullptr;
};
