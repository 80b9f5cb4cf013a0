#include "songlists/TQRecentPlayVC.h"

#include "controls/TQButton.h"
#include "db/TQDBHelper.h"
#include "db/TQRecentListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewConstraints.h"
#include "foundation/ViewLayer.h"
#include "home/TQHomePlay.h"
#include "songlists/TQCollectionSingCell.h"

#include <mutex>

TQRecentPlayView::TQRecentPlayView(QWidget *parent) : TQBaseView(parent)
{
    auto *title = TQTool::unBorderEditTextField(this);
    title->setStringValue(QStringLiteral("最近播放"));
    title->setTextColor(Qt::white);
    title->setFont(TQTool::FontSize(24));
    m_title = title;
    m_bar = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_bar, QColor(40, 40, 40));
    m_playAllBtn = TQButton::buttonWithTitle(QStringLiteral("全部播放"), this, [this](TQButton *) { playAll(); },
                                             false, Qt::AlignCenter, Qt::white, TQTool::FontSize(18), true);
    m_playAllBtn->setParent(m_bar);
    m_playAllBtn->setObjectName(QStringLiteral("playAll"));
    m_singleView = new TQTableView(this);
    m_singleView->setObjectName(QStringLiteral("singleView"));
    m_singleView->setBackgroundColor(QColor(40, 40, 40));
    m_singleView->setDataSource(this);
}

void TQRecentPlayView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    const int w = width();
    m_title->setGeometry(32, 10, 140, 30);
    m_bar->setGeometry(0, 10 + 30 + 10, w, 80);
    m_playAllBtn->setGeometry(qMax(0, w - 32 - 80), (80 - 30) / 2, 80, 30);
    const int top = 10 + 30 + 10 + 80;
    m_singleView->setGeometry(0, top, w, qMax(0, height() - top));
}

void TQRecentPlayView::setSingleArray(const QList<TQLocalMusicModelPtr> &records)
{
    m_singleArray = records;
    m_singleView->reloadData();
}

void TQRecentPlayView::playAll()
{
    if (!m_singleArray.isEmpty())
        TQHomePlay::playList(m_singleArray, 0);
}

int TQRecentPlayView::numberOfRows(TQTableView *)
{
    return int(m_singleArray.size());
}

int TQRecentPlayView::heightOfRow(TQTableView *, int)
{
    return TQCollectionSingCell::kRowHeight;
}

QWidget *TQRecentPlayView::viewForRow(TQTableView *table, int row)
{
    TQCollectionSingCell *cell = TQCollectionSingCell::cellWithTableView(table);
    cell->setLocalMusicModel(m_singleArray.at(row));
    cell->setIndex(row);
    return cell;
}

std::shared_ptr<TQRecentPlayVC> TQRecentPlayVC::shared()
{
    static std::once_flag once;
    static std::shared_ptr<TQRecentPlayVC> *holder = nullptr;
    std::call_once(once, [] { holder = new std::shared_ptr<TQRecentPlayVC>(std::make_shared<TQRecentPlayVC>()); });
    return *holder;
}

TQRecentPlayVC::TQRecentPlayVC() = default;

void TQRecentPlayVC::viewDidLoad()
{
    TQAppearController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQRecentPlayVCView"));
    m_recentPlayView = new TQRecentPlayView;
    ViewConstraints::pinEdges(m_recentPlayView, view());
}

void TQRecentPlayVC::setData()
{
    // Read on the database's thread; the list shows once it is there.
    if (TQRecentPlayView *view = m_recentPlayView)
        TQDBHelper::answer(view, &TQRecentListDB::GetAllRecentPlayLists,
                           [view](const QList<TQLocalMusicModelPtr> &records) { view->setSingleArray(records); });
}
