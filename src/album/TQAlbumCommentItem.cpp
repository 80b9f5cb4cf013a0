/*
 * Shows one comment, with the avatar on the left and the name, time and like count above the text.
 * The constructor builds the labels, setCommentModel() changes only their contents, and
 * layoutViews() places them again on each resize. Font, left inset and text top have to agree with
 * TQAlbumCommentFrameModel, whose measured height the item is sized to.
 */
#include "album/TQAlbumCommentItem.h"

#include "album/TQAlbumCommentFrameModel.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "platform/ImageLoader.h"

#include <QLabel>
#include <QRegion>
#include <QUrl>

namespace {
constexpr int kAvatar = 45;
// 45 + 10 = 55, equal to TQAlbumCommentFrameModel::kTextInset. If the two differed, the text would
// wrap at another width than the one it was measured at.
constexpr int kTextLeft = kAvatar + 10;

TQBaseTextField *commentLabel(QWidget *parent, const QColor &color)
{
    TQBaseTextField *label = TQTool::unBorderEditTextField(parent);
    label->setTextColor(color);
    label->setFont(TQTool::FontSize(14));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

TQAlbumCommentItem::TQAlbumCommentItem(QWidget *parent) : TQCollectionItem(parent)
{
    setIdentifier(QString::fromLatin1(kIdentity));
    m_icon = new QLabel(this);
    m_icon->setScaledContents(true);
    // A round picture: the avatar is clipped to its circle.
    m_icon->setMask(QRegion(0, 0, kAvatar, kAvatar, QRegion::Ellipse));
    m_name = commentLabel(this, Qt::white);
    m_name->setStringValue(QStringLiteral("没名字"));
    m_postTime = commentLabel(this, QColor(171, 171, 171));
    m_postContent = commentLabel(this, Qt::white);
    // Taken from the frame model although commentLabel() has set a font already, so that drawing
    // and measuring share one source.
    m_postContent->setFont(TQAlbumCommentFrameModel::textFont());
    m_postContent->setWordWrap(true);
    m_praiseNum = commentLabel(this, Qt::white);
    layoutViews();
}

void TQAlbumCommentItem::setCommentModel(const TQAlbumCommentModelPtr &model)
{
    if (!model)
        return;
    const QUrl url(model->icon, QUrl::StrictMode);
    // The loader is called for a malformed address too, with an empty URL; skipping the call would
    // leave a reused item with the previous comment's picture.
    ImageLoader::shared()->setImage(m_icon, url.isValid() ? url : QUrl());
    m_name->setStringValue(model->nickName.isEmpty() ? QStringLiteral("未知") : model->nickName);
    m_postTime->setStringValue(model->createTime);
    m_postContent->setStringValue(model->content);
    m_praiseNum->setStringValue(QStringLiteral("赞(%1)").arg(model->thumbUpCount));
}

void TQAlbumCommentItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    layoutViews();
}

void TQAlbumCommentItem::layoutViews()
{
    const int w = width();
    m_icon->setGeometry(0, 32, kAvatar, kAvatar);
    // The name line is as high as the face needs at 14, so its glyphs are not cut.
    m_name->setGeometry(kTextLeft, 38, qMax(0, w - kTextLeft), 18);
    m_postTime->setGeometry(kTextLeft, 38 + 18 + 3, qMax(0, w - kTextLeft), 18);
    // The text gets exactly the height it was measured at: the item is that + the chrome above.
    const int textTop = TQAlbumCommentFrameModel::kChrome;
    // An item 114 high leaves 114 - 80 = 34 for the text; one lower than 80 gives the text no
    // height rather than a negative one.
    m_postContent->setGeometry(kTextLeft, textTop, qMax(0, w - kTextLeft), qMax(0, height() - textTop));
    m_praiseNum->setGeometry(w - 50, 40, 50, 18);
}
