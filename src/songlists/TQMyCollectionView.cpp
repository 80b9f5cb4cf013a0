/*
 * The constructor lists the three tab views in tab order, so a tab index from the bar serves
 * directly as an index into m_views. Switching tabs only changes the stacking: the three views
 * keep one common rectangle, and no field records the current tab. frontView() reads it back from
 * the child order that raise() changes.
 */
#include "songlists/TQMyCollectionView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "songlists/TQCollectionAlbumView.h"
#include "songlists/TQCollectionSingleView.h"
#include "songlists/TQCollectionSongMenuView.h"

TQMyCollectionView::TQMyCollectionView(QWidget *parent) : TQBaseView(parent)
{
    auto *title = TQTool::unBorderEditTextField(this);
    title->setStringValue(QStringLiteral("我的收藏"));
    title->setFont(TQTool::FontSize(24));
    title->setTextColor(Qt::white);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title = title;
    m_optionView = TQOptionalView::initMenus({QStringLiteral("专辑"), QStringLiteral("歌单"), QStringLiteral("单曲")});
    m_optionView->setParent(this);
    m_optionView->setTqdelegate(this);
    // Stacked so that the albums tab, the first one of the bar, starts in front.
    m_songMenuView = new TQCollectionSongMenuView(this);
    m_singleView = new TQCollectionSingleView(this);
    m_albumView = new TQCollectionAlbumView(this);
    m_views = {m_albumView, m_songMenuView, m_singleView};
}

void TQMyCollectionView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int w = width();
    m_title->setGeometry(32, 14, 140, 32);
    // Centred on the width: at 1000 wide the bar starts at (1000 - 270) / 2 = 365.
    m_optionView->setGeometry((w - 270) / 2, 0, 270, 60);
    for (QWidget *v : std::as_const(m_views))
        v->setGeometry(0, 60, w, qMax(0, height() - 60));
}

void TQMyCollectionView::switchOptionalIndex(qint64 index)
{
    // An index outside the list leaves the front view as it is.
    if (index >= 0 && index < m_views.size())
        m_views.at(index)->raise();
}

QWidget *TQMyCollectionView::frontView() const
{
    // Children are kept in stacking order, the front one last.
    for (auto it = children().crbegin(); it != children().crend(); ++it)
        if (auto *w = qobject_cast<QWidget *>(*it); w && m_views.contains(w))
            return w;
    // Reached only when none of the tab views is a child of this view any more.
    return nullptr;
}
