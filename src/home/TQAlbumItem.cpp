/*
 * Draws one album tile that can be filled again and again with models of different types. Each
 * album setter drops the album models held so far, keeps its own, and passes the fields on to
 * showCard for cover and texts and to showBadges for the strip at the bottom; albumId later reads
 * whichever model is held. The fixed children are placed from the tile's width, while the badges
 * are rebuilt for each album and hang on its height. Hovering shows a mask with the play button,
 * unless the select state has turned tracking off.
 */
#include "home/TQAlbumItem.h"

#include "foundation/HightLight.h"
#include "foundation/TQLineTextField.h"
#include "foundation/TQPlainText.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "platform/ImageLoader.h"
#include "platform/NSImage.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {
constexpr int kBadge = 12;
constexpr int kGap = 6;
constexpr int kTagWidth = 34;
} // namespace

TQAlbumItem::TQAlbumItem(QWidget *parent) : TQCollectionItem(parent)
{
    resize(128, 210);
    m_cover = new QLabel(this);
    m_cover->setScaledContents(true);
    ViewLayer::setBackgroundColor(m_cover, QColor(211, 211, 211));
    m_name = new TQLineTextField(this);
    m_name->setFont(TQTool::FontSize(14));
    m_name->setTextColor(Qt::white);
    m_name->setWordWrap(true); // at most two lines: the field is two lines high
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_author = TQTool::unBorderEditTextField(this);
    m_author->setFont(TQTool::FontSize(12));
    m_author->setTextColor(QColor(171, 171, 171));
    m_author->setTruncatesTail(true);
    m_mengban = new QWidget(this);
    // Black at 60 per cent (153 of 255), so the cover still shows through.
    ViewLayer::setBackgroundColor(m_mengban, QColor(0, 0, 0, 153));
    // A child of the mask, so it appears and disappears with it and needs no handling of its own.
    m_playAllBtn = new QPushButton(m_mengban);
    m_playAllBtn->setObjectName(QStringLiteral("playAllBtn"));
    m_playAllBtn->setFlat(true);
    m_playAllBtn->setIcon(QIcon(NSImage::imageNamed(QStringLiteral("icn_button_dim_play_normal"))));
    m_playAllBtn->setIconSize(QSize(40, 40));
    m_playAllBtn->setStyleSheet(QStringLiteral("border:none;background:transparent"));
    connect(m_playAllBtn, &QPushButton::clicked, this, &TQAlbumItem::playAllBtn);
    // Created after the mask and therefore stacked above it.
    m_selectImage = new QLabel(this);
    m_selectImage->setPixmap(
        NSImage::imageNamed(QStringLiteral("icn_button_multiselect_checked_normal"), QSize(20, 20)));
    m_mengban->hide();
    m_selectImage->hide();
    // A hidden widget gets its resize event only when it is about to be shown, so the first layout
    // is done here. It comes last because layoutViews uses all the children made above.
    layoutViews();
}

// Everything follows from the width, with the cover a square of that side. At 128 by 210 the name
// takes rows 134 to 171, the artist 174 to 189, and the badges start at 198, which leaves them
// clear of the text.
void TQAlbumItem::layoutViews()
{
    const int w = width();
    m_cover->setGeometry(0, 0, w, w);
    m_mengban->setGeometry(0, 0, w, w);
    m_playAllBtn->setGeometry((w - 40) / 2, (w - 40) / 2, 40, 40);
    m_selectImage->setGeometry(w - 26, 6, 20, 20);
    m_name->setGeometry(0, w + 6, w, 38);
    m_author->setGeometry(0, w + 46, w, 16);
}

void TQAlbumItem::resizeEvent(QResizeEvent *event)
{
    TQCollectionItem::resizeEvent(event);
    layoutViews();
    // Badges sit on the bottom edge.
    for (QWidget *v : std::as_const(m_jinbiaoArr))
        v->move(v->x(), height() - kBadge);
}

// Run before a new album model is stored, so that at most one of these four is set; albumId relies
// on that.
void TQAlbumItem::clearModels()
{
    m_latestModel.reset();
    m_recommendedModel.reset();
    m_searchAlbumModel.reset();
    m_musicDetailModel.reset();
}

void TQAlbumItem::showCard(const QString &icon, const QString &name, const QString &artist)
{
    ImageLoader::shared()->setImage(m_cover, QUrl(icon));
    // A reused tile must not keep the previous album's name.
    m_name->setStringValue(name.isNull() ? QStringLiteral("") : name);
    m_name->setToolTip(TQPlainText::toolTip(name));
    m_author->setStringValue(artist.isNull() ? QStringLiteral("") : artist);
}

void TQAlbumItem::setLastModel(const TQLatesReleaseAlbumModelPtr &model)
{
    if (!model)
        return;
    clearModels();
    m_latestModel = model;
    // Only a null title falls back to the name; an empty one that is not null is shown as it is.
    showCard(model->icon, model->title.isNull() ? model->name : model->title, model->artist);
    showBadges(model->isHiRes, model->isHot, model->isPlus, model->promotion);
}

void TQAlbumItem::setLastModel(const TQRecommendedAlbummodelModelPtr &model)
{
    if (!model)
        return;
    clearModels();
    m_recommendedModel = model;
    showCard(model->icon, model->title, model->artist);
    showBadges(model->isHiRes, model->isHot, model->isPlus, model->promotion);
}

void TQAlbumItem::setMusicDetailModel(const TQMusicDetailModelPtr &model)
{
    if (!model)
        return;
    clearModels();
    m_musicDetailModel = model;
    // The first of the two similarly named fields wins unless it is null.
    showCard(model->smallIcon, model->name, model->aritst.isNull() ? model->artist : model->aritst);
    // This model passes no promotion text, so the tile gets no tags.
    showBadges(model->isHiRes, model->isHot, model->isPlus, QString());
}

void TQAlbumItem::setSearchAlbumModel(const TQAlbumSModelPtr &model)
{
    if (!model)
        return;
    clearModels();
    m_searchAlbumModel = model;
    showCard(model->largeIcon, QStringLiteral(""), model->artist);
    // Has to follow showCard, which writes a plain name and would wipe out the highlighted one.
    m_name->setAttributedStringValue(HightLight::getAttrStringFromText(model->namelight));
    showBadges(model->isHiRes, model->isHot, model->isPlus, QString());
}

void TQAlbumItem::setCateModel(const TQCategoryModelPtr &model)
{
    if (!model)
        return;
    m_cateModel = model;
    ImageLoader::shared()->setImage(m_cover, QUrl(model->icon));
    m_name->setStringValue(model->categoryName);
}

// Rebuilds the strip from scratch, left to right: quality badges in a fixed order, then one tag
// for each promotion. Every widget made here goes into m_jinbiaoArr, which resizeEvent uses to
// move the strip and the next call uses to remove it.
void TQAlbumItem::showBadges(bool hiRes, bool hot, bool plus, const QString &promotion)
{
    for (QWidget *v : std::as_const(m_jinbiaoArr)) {
        // deleteLater waits for the event loop, so the old badge is hidden now to keep it from
        // showing among the new ones.
        v->hide();
        v->deleteLater();
    }
    m_jinbiaoArr.clear();
    const int bottom = height() - kBadge;
    // Advances only for what is really shown, so no holes appear. Two badges sit at 0 and 18, a
    // first tag then at 36 and a second at 76.
    int x = 0;
    const QList<std::pair<bool, const char *>> badges{{hiRes, "icn_indicator_album_hires"},
                                                      {hot, "icn_indicator_album_hot"},
                                                      {plus, "icn_indicator_album_pro"}};
    for (const auto &[on, image] : badges) {
        if (!on)
            continue;
        auto *badge = new QLabel(this);
        badge->setObjectName(QLatin1String(image));
        badge->setPixmap(NSImage::imageNamed(QLatin1String(image), QSize(kBadge, kBadge)));
        badge->setScaledContents(true);
        badge->setGeometry(x, bottom, kBadge, kBadge);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        badge->show();
        m_jinbiaoArr.append(badge);
        x += kBadge + kGap;
    }
    // Empty parts are skipped, so "a,,b" gives two tags and a null or empty text gives none.
    for (const QString &part : promotion.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QWidget *box = TQTool::splitLine(this);
        box->setObjectName(QStringLiteral("promotionTag"));
        ViewLayer::setCornerRadius(box, 3);
        ViewLayer::setBackgroundColor(box, QColor(123, 123, 123));
        box->setGeometry(x, bottom, kTagWidth, kBadge);
        // The label is a child of the box, so deleting the box on the next rebuild deletes it too.
        TQBaseTextField *label = TQTool::unBorderEditTextField(box);
        label->setFont(TQTool::FontSize(10));
        label->setTextColor(Qt::black);
        label->setAlignment(Qt::AlignCenter);
        label->setStringValue(part);
        // Ten pixels high and one down, which centres it in the 12 pixel box.
        label->setGeometry(0, 1, kTagWidth, 10);
        label->show();
        box->show();
        m_jinbiaoArr.append(box);
        x += kTagWidth + kGap;
    }
}

// Each model type keeps its number in its own field, so the lookup goes by type. An empty optional
// means that no album model is held, which stays distinct from an id of 0.
std::optional<qint64> TQAlbumItem::albumId() const
{
    if (m_latestModel)
        return m_latestModel->albumId;
    if (m_recommendedModel)
        return m_recommendedModel->albumId;
    if (m_musicDetailModel)
        return m_musicDetailModel->musicId;
    if (m_searchAlbumModel)
        return m_searchAlbumModel->indexId;
    return std::nullopt;
}

void TQAlbumItem::playAllBtn()
{
    const auto id = albumId();
    // Without an album there is nothing to play, so the click is ignored.
    if (!id)
        return;
    TQHomePlay::playAlbum(*id, this);
}

void TQAlbumItem::setIsSelect(bool select)
{
    m_isSelect = select;
    m_selectImage->setVisible(select);
    // Hover follows the pointer only outside the select state.
    m_tracking = !select;
}

void TQAlbumItem::enterEvent(QEnterEvent *event)
{
    TQCollectionItem::enterEvent(event);
    if (m_tracking)
        m_mengban->show();
}

// Moving onto the play button does not count as leaving, since Qt sends no leave event to a parent
// when the pointer enters its child. The mask therefore stays up while the button is being used.
void TQAlbumItem::leaveEvent(QEvent *event)
{
    TQCollectionItem::leaveEvent(event);
    if (m_tracking)
        m_mengban->hide();
}
