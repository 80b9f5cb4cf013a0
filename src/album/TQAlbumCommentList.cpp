#include "album/TQAlbumCommentList.h"

#include "album/TQAlbumCommentItem.h"
#include "album/TQAlbumPostCommentItem.h"

TQAlbumCommentList::TQAlbumCommentList(QWidget *parent)
    : QWidget(parent)
{
    m_composer = new TQAlbumPostCommentItem(this);
    connect(m_composer, &TQAlbumPostCommentItem::postFinished, this, [this](bool posted) {
        if (posted)
            emit commentPosted();
    });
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

QWidget *TQAlbumCommentList::itemAt(int index) const
{
    if (index == 0)
        return m_composer;
    if (index < 1 || index >= itemCount())
        return nullptr;
    return m_items.at(index - 1);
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
    int h = 0;
    for (int i = 0; i < itemCount(); ++i)
        h += sizeOfItem(i).height();
    return h;
}

QSize TQAlbumCommentList::sizeHint() const
{
    return QSize(m_columnWidth, contentHeight());
}

void TQAlbumCommentList::reload()
{
    while (m_items.size() < m_frames.size())
        m_items.append(new TQAlbumCommentItem(this));
    int y = 0;
    for (int i = 0; i < itemCount(); ++i) {
        QWidget *item = itemAt(i);
        if (i > 0)
            static_cast<TQAlbumCommentItem *>(item)->setCommentModel(m_frames.at(i - 1)->commentModel());
        item->setGeometry(QRect(QPoint(0, y), sizeOfItem(i)));
        item->show();
        y += sizeOfItem(i).height();
    }
    for (qsizetype i = m_frames.size(); i < m_items.size(); ++i)
        m_items.at(i)->hide();
    setMinimumHeight(y);
    resize(m_columnWidth, y);
    updateGeometry();
}
