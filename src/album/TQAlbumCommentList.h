#pragma once
// A comment section as the detail pages show it: the composer at item 0, comment n at item
// n + 1, in one column. The host gives it the id the composer posts under, its column width and
// the comments of its own request; comments shown the moment they are given. Only the comments
// in sight have views, so a list of any length costs what a screenful does.
#include "album/TQAlbumCommentFrameModel.h"
#include "foundation/TQOffMainThread.h"

#include <QList>
#include <QWidget>

class TQAlbumCommentItem;
class TQAlbumPostCommentItem;
class TQViewsInSight;

class TQAlbumCommentList : public QWidget
{
    Q_OBJECT
public:
    explicit TQAlbumCommentList(QWidget *parent = nullptr);

    void setPostId(const QString &id);
    // Column widths as the pages use them: 1495 in the wide layout, else 888.
    static int columnWidthFor(bool wide) { return wide ? 1495 : 888; }
    // Items take this width; the comments' heights are measured again when it changes.
    void setColumnWidth(int width);
    int columnWidth() const { return m_columnWidth; }

    // Replaces the comments and shows them.
    void setComments(const QList<TQAlbumCommentModelPtr> &comments);
    // The comments of a comments reply ("content"."item").
    void setCommentsReply(const QJsonObject &reply);
    // The same, the reply read and its texts measured on the thread pool; `shown` runs once the
    // comments show. A reply read after a later one has shown is dropped.
    void readCommentsReply(const QJsonObject &reply, std::function<void()> shown);
    QList<TQAlbumCommentFrameModelPtr> commentFrameModels() const { return m_frames; }

    int itemCount() const { return 1 + int(m_frames.size()); }
    // Item 0 is the composer, item n + 1 shows comment n (made now when it is out of sight).
    QWidget *itemAt(int index) const;
    QSize sizeOfItem(int index) const;
    TQAlbumPostCommentItem *composer() const { return m_composer; }
    int contentHeight() const;

    QSize sizeHint() const override;

signals:
    // The composer's comment was taken: the host asks for the comments again, so it shows.
    void commentPosted();

private:
    struct Read
    {
        QList<TQAlbumCommentModelPtr> comments;
        QList<TQAlbumCommentFrameModelPtr> frames;
        int columnWidth = 0;
    };

    void reload();

    QString m_postId;
    int m_columnWidth = 888;
    QList<TQAlbumCommentModelPtr> m_comments;
    QList<TQAlbumCommentFrameModelPtr> m_frames;
    TQAlbumPostCommentItem *m_composer = nullptr;
    TQViewsInSight *m_sight = nullptr;
    QList<TQAlbumCommentItem *> m_spare; // items out of sight, for the next ones in sight
    TQOffMainThread::Latest<Read> m_reads{this};
};
