/*
 * Builds four result pages for the same word and lays them on top of each other under a tab bar.
 * Switching tabs raises a page's view and neither hides nor reloads the others, so stacking order
 * alone decides what is seen. The tab index is the link between bar and pages.
 */
#include "search/TQSearchMainViewController.h"

#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "search/TQSearchAlbumVC.h"
#include "search/TQSearchAritsVC.h"
#include "search/TQSearchSingleSongVC.h"
#include "search/TQSearchSonglistVC.h"

namespace {
constexpr int kTabBarHeight = 50;
}

TQSearchMainViewController::TQSearchMainViewController(const QString &searchWord)
{
    QWidget *root = view();
    root->setObjectName(QStringLiteral("TQSearchMainViewControllerView"));
    ViewLayer::setBackgroundColor(root, QColor(40, 40, 40));

    // The titles stand in the same order as the pages below: index 2 is the song list tab and also
    // m_views[2]. Reorder both together.
    m_optionView = TQOptionalView::initMenus(
        {QStringLiteral("专辑"), QStringLiteral("单曲"), QStringLiteral("歌单"), QStringLiteral("艺术家")});
    m_optionView->setObjectName(QStringLiteral("optionView"));
    m_optionView->setTqdelegate(this);
    // Leaves 200 free on each side: a root 1000 wide gives a bar 600 wide, and one under 400 gives
    // width 0.
    ViewConstraints::pinFrame(m_optionView, root,
                              [](const QRect &b) { return QRect(200, 0, qMax(0, b.width() - 400), kTabBarHeight); });

    m_searchAlbumVC = std::make_shared<TQSearchAlbumVC>(searchWord);
    m_singleSongVC = std::make_shared<TQSearchSingleSongVC>(searchWord);
    m_songListVC = std::make_shared<TQSearchSonglistVC>(searchWord);
    m_artistVC = std::make_shared<TQSearchAritsVC>(searchWord);
    const QList<NSViewController *> pages{m_searchAlbumVC.get(), m_singleSongVC.get(), m_songListVC.get(),
                                          m_artistVC.get()};
    for (NSViewController *page : pages) {
        ViewConstraints::pinFrame(page->view(), root, [](const QRect &b) {
            return QRect(0, kTabBarHeight, b.width(), qMax(0, b.height() - kTabBarHeight));
        });
        m_views.append(page->view());
    }
    // The page added last would otherwise lie on top; this brings the albums forward to match
    // index 0.
    m_views.first()->raise();
}

TQSearchMainViewController::~TQSearchMainViewController() = default;

void TQSearchMainViewController::switchOptionalIndex(qint64 index)
{
    // An index outside the pages leaves the front page as it is.
    if (index >= 0 && index < m_views.size())
        m_views.at(index)->raise();
}

QWidget *TQSearchMainViewController::frontView() const
{
    QWidget *root = m_views.isEmpty() ? nullptr : m_views.first()->parentWidget();
    if (!root)
        return nullptr;
    // The last of the tab pages among the root's children lies on top.
    QWidget *front = nullptr;
    // raise() moves a widget to the end of its parent's child list, so the last match in this loop
    // is the page raised most recently.
    for (QObject *child : root->children())
        if (m_views.contains(static_cast<QWidget *>(child)))
            front = static_cast<QWidget *>(child);
    return front;
}
