/*
 * Each appearance of the page calls setData(), which asks the database for the recorded tracks and
 * returns at once. The list on screen stays until the answer arrives, then setSingleArray()
 * replaces it and reloads the table. The row filling and the play action are handed to the generic
 * list as two lambdas.
 */
#include "songlists/TQRecentPlayVC.h"
#include "platform/TQLongLived.h"

#include "db/TQDBHelper.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "home/TQHomePlay.h"
#include "songlists/TQCollectionSingCell.h"

#include <mutex>

std::shared_ptr<TQRecentPlayVC> TQRecentPlayVC::make()
{
    return TQLongLivedPage<TQRecentPlayVC>::make();
}

std::shared_ptr<TQRecentPlayVC> TQRecentPlayVC::shared()
{
    return TQLongLivedPage<TQRecentPlayVC>::get("TQRecentPlayVC");
}

TQRecentPlayVC::TQRecentPlayVC() = default;

void TQRecentPlayVC::viewDidLoad()
{
    TQAppearController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRecentPlayVCView"));
    // The title, 30 high, 10 from the top; the band 10 under it.
    m_recentPlayView = new TQRecentPlayView(
        nullptr, 10 + 30 + 10, 0,
        [](TQCollectionSingCell *cell, const TQLocalMusicModelPtr &record) { cell->setLocalMusicModel(record); },
        [](const QList<TQLocalMusicModelPtr> &records) {
            // With no records there is no index 0 to start from.
            if (!records.isEmpty())
                TQHomePlay::playList(records, 0);
        });
    // A child of the list view and not of its table, so it stays in place while the rows scroll.
    auto *title = TQTool::unBorderEditTextField(m_recentPlayView);
    title->setStringValue(QStringLiteral("最近播放"));
    title->setTextColor(Qt::white);
    title->setFont(TQTool::FontSize(24));
    title->setGeometry(32, 10, 140, 30);
    ViewConstraints::pinEdges(m_recentPlayView, view());
}

void TQRecentPlayVC::setData()
{
    // setData() is public and may be called before viewDidLoad() has made the list.
    if (!m_recentPlayView)
        return;
    TQDBHelper::answer(this, &TQRecentListDB::GetAllRecentPlayLists,
                       [this](const QList<TQLocalMusicModelPtr> &records) {
                           // The records are in place before the signal, so a listener can read
                           // them from singleArray().
                           m_recentPlayView->setSingleArray(records);
                           emit listShown();
                       });
}
