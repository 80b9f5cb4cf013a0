/*
 * Stacks the comment composer, as item 0, and the comments below it, with widgets made only when
 * m_sight asks for them. New comments arrive through setComments() or readCommentsReply(); both
 * fill m_comments and m_frames and then call reload(), which hands the sizes to m_sight and fits
 * this widget to the result. m_comments is kept so that a new column width can be measured from
 * it. Item n belongs to frame n - 1, because the composer takes the first index.
 */
#include "album/TQAlbumCommentList.h"

#include "album/TQAlbumCommentItem.h"
#include "album/TQAlbumPostCommentItem.h"
#include "foundation/TQViewsInSight.h"

TQAlbumCommentList::TQAlbumCommentList(QWidget *parent) : QWidget(parent)
{
    m_composer = new TQAlbumPostCommentItem(this);
    connect(m_composer, &TQAlbumPostCommentItem::postFinished, this, [this](bool posted) {
        if (posted)
            emit commentPosted();
    });
    m_sight = new TQViewsInSight(this);
    // Here the index counts comments from 0, without the composer. A spare item is refilled before
    // a new one is built.
    m_sight->make = [this](int i) {
        TQAlbumCommentItem *item = m_spare.isEmpty() ? new TQAlbumCommentItem(this) : m_spare.takeLast();
        item->setCommentModel(m_frames.at(i)->commentModel());
        return item;
    };
    // Released items stay children of the list, hidden, until make takes them again, so scrolling
    // does not keep creating widgets.
    m_sight->release = [this](QWidget *item) {
        item->hide();
        m_spare.append(static_cast<TQAlbumCommentItem *>(item));
    };
    // Comes last because reload() uses the composer and m_sight.
    reload();
}

void TQAlbumCommentList::setPostId(const QString &id)
{
    m_postId = id;
    m_composer->setAlbumId(id);
}

void TQAlbumCommentList::setColumnWidth(int width)
{
    if (width == m_columnWidth)
        return;
    m_columnWidth = width;
    // The text wraps at the new width, so its height is measured again (once, here).
    m_frames = TQAlbumCommentFrameModel::albumCommentModelsWithModels(m_comments, m_columnWidth);
    reload();
}

void TQAlbumCommentList::setComments(const QList<TQAlbumCommentModelPtr> &comments)
{
    m_comments = comments;
    m_frames = TQAlbumCommentFrameModel::albumCommentModelsWithModels(comments, m_columnWidth);
    reload();
}

void TQAlbumCommentList::setCommentsReply(const QJsonObject &reply)
{
    setComments(TQAlbumCommentModel::commentsOfReply(reply));
}

void TQAlbumCommentList::readCommentsReply(const QJsonObject &reply, std::function<void()> shown)
{
    // The first function works on copies of the reply and the width and touches no member, so it
    // can run while the list goes on being used; the second one stores the result.
    m_reads.read(
        [reply, width = m_columnWidth] {
            Read r;
            r.comments = TQAlbumCommentModel::commentsOfReply(reply);
            r.frames = TQAlbumCommentFrameModel::albumCommentModelsWithModels(r.comments, width);
            r.columnWidth = width;
            return r;
        },
        [this, shown](const Read &r) {
            m_comments = r.comments;
            // The column changed width while the texts were measured: they are measured again.
            m_frames = r.columnWidth == m_columnWidth
                           ? r.frames
                           : TQAlbumCommentFrameModel::albumCommentModelsWithModels(r.comments, m_columnWidth);
            reload();
            // Runs after reload(), so the callback already finds the new heights.
            if (shown)
                shown();
        });
}

QWidget *TQAlbumCommentList::itemAt(int index) const
{
    if (index == 0)
        return m_composer;
    if (index < 1 || index >= itemCount())
        return nullptr;
    return m_sight->viewAt(index - 1);
}

QSize TQAlbumCommentList::sizeOfItem(int index) const
{
    if (index == 0)
        return QSize(m_columnWidth, TQAlbumPostCommentItem::kHeight);
    if (index < 1 || index >= itemCount())
        return QSize();
    return QSize(m_columnWidth, m_frames.at(index - 1)->itemHeight());
}

int TQAlbumCommentList::contentHeight() const
{
    // Without comments the composer alone gives the height.
    return m_sight->count() > 0 ? m_sight->columnBottom() : TQAlbumPostCommentItem::kHeight;
}

QSize TQAlbumCommentList::sizeHint() const
{
    return QSize(m_columnWidth, contentHeight());
}

void TQAlbumCommentList::reload()
{
    m_composer->setGeometry(QRect(QPoint(0, 0), sizeOfItem(0)));
    m_composer->show();
    QList<QSize> sizes;
    sizes.reserve(m_frames.size());
    for (int i = 1; i < itemCount(); ++i)
        sizes.append(sizeOfItem(i));
    // The column starts right below the composer. This has to come before contentHeight(), which
    // reads the count and the bottom edge from m_sight; an empty list of sizes replaces the
    // earlier column as well.
    m_sight->setColumn(sizes, TQAlbumPostCommentItem::kHeight);
    const int y = contentHeight();
    setMinimumHeight(y);
    resize(m_columnWidth, y);
    updateGeometry();
}
