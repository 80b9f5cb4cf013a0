/*
 * Builds the queue panel and carries out what its rows and buttons ask for. The delegate's signals
 * lead to selectRow and playRow, and its delete button calls back through deletePlayListMusicId.
 * Edits go to the shared queue, the model resets from it, and each reset refreshes the count in
 * the title. Removal from the stored play list is handed separately to TQDBHelper::later, so queue
 * and database must both be dealt with in every edit.
 */
#include "player/bar/TQPlayListView.h"

#include "controls/TQButton.h"
#include "db/TQDBHelper.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQShadowPlate.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"
#include "player/bar/TQPlayListItemsModel.h"

#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>

namespace {
// The 85 of the header plus the 60 of the action bar; change it together with their geometry in
// setUI.
constexpr int kListTop = 145;
// The wheel moves the list by this much a line, three lines a notch.
constexpr int kScrollStep = 20;
} // namespace

TQPlayListView::TQPlayListView(TQPlayerVC *player, QWidget *parent) : TQBaseView(parent), m_player(player)
{
    // The data comes first: setUI gives m_model to the list and reads m_ins for the title.
    setData();
    setUI();
}

TQPlayListView::~TQPlayListView()
{
    // The list goes with the box after this; its viewport, hidden then, would still tell the rows
    // of a list that is no longer whole.
    m_musicList->viewport()->removeEventFilter(m_rows);
}

void TQPlayListView::setData()
{
    m_ins = TQPlayListInstance::sharedInstance();
    // The model follows the queue's entries and its current index.
    m_model = new TQPlayListItemsModel(m_ins, this);
    // Covers resets caused by the queue's own signal as well as those asked for through
    // reloadData, so callers need not update the title.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TQPlayListView::showCount);
}

void TQPlayListView::setUI()
{
    ViewLayer::setBackgroundColor(this, Qt::transparent);

    m_box = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_box, QColor(40, 40, 40));
    // With the attribute set, the box and its children would get no mouse events, and a press on a
    // row or button would go to the panel, which closes on a press.
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Not an effect on the box, which would blur the whole box again each time a row is drawn
    // (every scroll step).
    new TQShadowPlate(m_box, Qt::black, 5, QPointF(1, 1));

    m_header = new TQBaseView(m_box);
    m_header->setGeometry(0, 0, kBoxWidth, 85);
    m_title = TQTool::unBorderEditTextField(m_header);
    m_title->setFont(TQTool::FontSize(18));
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(tp);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setGeometry(32, (85 - 18) / 2, 200, 18);
    TQButton *close = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_close_normal"),
                                                      QStringLiteral("icn_button_titlebar_close_normal"),
                                                      QStringLiteral("icn_button_titlebar_close_normal"), this,
                                                      [this](TQButton *) { closePlaylist(); });
    // The button moves into the header before it is placed, because its geometry counts from its
    // parent. Its x is 700 - 32 - 18 = 650, the same column as the rows' delete buttons.
    close->setParent(m_header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(kBoxWidth - 32 - 18, (85 - 18) / 2, 18, 18);

    m_actionBar = TQTool::splitLine(m_box);
    ViewLayer::setBackgroundColor(m_actionBar, QColor(44, 44, 44));
    m_actionBar->setGeometry(0, 85, kBoxWidth, 60);
    TQButton *playAll = TQButton::buttonWithTitle(
        QStringLiteral("全部播放"), this, [this](TQButton *) { playAllMusics(); }, false,
        Qt::AlignLeft | Qt::AlignVCenter, Qt::white, TQTool::FontSize(18));
    playAll->setParent(m_actionBar);
    playAll->setGeometry(32, 0, 80, 60);
    TQButton *clear = TQButton::buttonWithTitle(
        QStringLiteral("清空"), this, [this](TQButton *) { deleteAllMusics(); }, false, Qt::AlignCenter,
        QColor(171, 171, 171), TQTool::FontSize(18));
    clear->setParent(m_actionBar);
    clear->setObjectName(QStringLiteral("clearButton"));
    clear->setGeometry(kBoxWidth - 32 - 50, 0, 50, 60);

    m_musicList = new QListView(m_box);
    m_musicList->setObjectName(QStringLiteral("musicList"));
    m_musicList->setFrameShape(QFrame::NoFrame);
    m_musicList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_musicList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The selected look comes from the model's HighlightedRole, so the view's own selection stays
    // off and can't disagree with it.
    m_musicList->setSelectionMode(QAbstractItemView::NoSelection);
    m_musicList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_musicList->setFocusPolicy(Qt::NoFocus);
    // Rows of one height: the view places them without asking each one.
    m_musicList->setUniformItemSizes(true);
    // Per-pixel scrolling makes the single step count in pixels: three steps of 20 move the list
    // by 60, exactly one row.
    m_musicList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_musicList->verticalScrollBar()->setSingleStep(kScrollStep);
    QPalette lp = m_musicList->palette();
    lp.setColor(QPalette::Base, QColor(40, 40, 40));
    m_musicList->setPalette(lp);
    // The delegate is a child of the list, because setItemDelegate does not take ownership. The
    // model belongs to the panel instead.
    m_rows = new TQPlayListItem(m_musicList);
    m_rows->setDelegate(this);
    m_musicList->setItemDelegate(m_rows);
    m_musicList->setModel(m_model);
    connect(m_rows, &TQPlayListItem::clicked, this, &TQPlayListView::selectRow);
    connect(m_rows, &TQPlayListItem::playClicked, this, &TQPlayListView::playRow);
    // The model was filled in its constructor, before modelReset was connected, so the first count
    // has to be shown by hand.
    showCount();
}

void TQPlayListView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    // The box keeps its width and sticks to the right edge: a panel 1000 wide puts it at x = 300.
    // Below a height of 145 the list shrinks to nothing instead of getting a negative height.
    m_box->setGeometry(width() - kBoxWidth, 0, kBoxWidth, height());
    // 15 wider than the box: the hidden scroller's room lies outside it.
    m_musicList->setGeometry(0, kListTop, kBoxWidth + 15, qMax(0, height() - kListTop));
}

int TQPlayListView::rowCount() const
{
    return m_model->rowCount();
}

QRect TQPlayListView::rowRect(int index) const
{
    return m_musicList->visualRect(m_model->index(index));
}

const QList<TQLocalMusicModelPtr> &TQPlayListView::multArray() const
{
    return m_model->picks();
}

void TQPlayListView::reloadData()
{
    m_model->reload();
}

void TQPlayListView::showCount()
{
    m_title->setStringValue(QStringLiteral("播放列表（共%1首）").arg(qlonglong(m_ins->songsArr().size())));
}

void TQPlayListView::refreshUI()
{
    reloadData();
}

// A row that no longer has an entry is ignored. In multi-select mode a click only toggles the pick
// and leaves playback alone.
void TQPlayListView::selectRow(qint64 index)
{
    const TQLocalMusicModelPtr e = m_model->entryAt(int(index));
    if (!e)
        return;
    if (m_model->isMult()) {
        m_model->togglePick(e);
        return;
    }
    playRow(index);
}

void TQPlayListView::playRow(qint64 index)
{
    const TQLocalMusicModelPtr e = m_model->entryAt(int(index));
    if (!e)
        return;
    // The queue's index moves before playback starts, so the player finds the queue already
    // pointing at this entry.
    m_ins->setCurrentPlayingIndex(index);
    if (m_player)
        m_player->playLocalMusic(e);
}

void TQPlayListView::multSelectMusics()
{
    // Leaving the mode does not clear the picks: the model just stops showing them, and those
    // still in the queue appear again when the mode returns.
    m_model->setIsMult(!m_model->isMult());
    reloadData();
}

// Detaches and hides the panel without deleting it, so its model and picks live on and whoever
// holds the panel still owns it. It also runs from the close button's own click, during which that
// button must stay alive.
void TQPlayListView::closePlaylist()
{
    setParent(nullptr);
    hide();
}

// Reached by presses that no child has taken, such as those left of the box. Accepting the event
// keeps it from travelling on to the parent.
void TQPlayListView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    closePlaylist();
}

// The signal goes out even when the player no longer exists, so listeners learn of the stop in
// either case.
void TQPlayListView::stopPlayback()
{
    if (m_player)
        m_player->stopPlayAndResetUI(true);
    emit playbackStopped();
}

// Playback stops while the queue still has its entries; then the queue is emptied and its index
// returns to 0. The database job captures nothing and so does not depend on the panel.
void TQPlayListView::deleteAllMusics()
{
    stopPlayback();
    TQDBHelper::later([] { TQPlayListDB::DeleteAllPlayLists(); });
    m_ins->removeAllSongs();
    m_ins->setCurrentPlayingIndex(0);
    reloadData();
}

void TQPlayListView::deletePlayListMusicId(const TQLocalMusicModelPtr &entry)
{
    if (!entry)
        return;
    const QList<TQLocalMusicModelPtr> &items = m_ins->songsArr();
    const qint64 i = items.indexOf(entry);
    if (i < 0)
        return;
    const qint64 c = m_ins->currentPlayingIndex();
    // The current index is kept on the same entry. With 3 playing and 1 removed, the index becomes
    // 2, which is where the playing entry lands once the removal shifts it.
    if (i < c) {
        m_ins->setCurrentPlayingIndex(c - 1);
        m_ins->removeSongAt(i);
    } else if (i == c) {
        // Removing the playing entry steps back to the one before it, 3 becoming 2. At 0 the index
        // stays, and the next entry moves into its place. Playback stops in both cases.
        if (c > 0)
            m_ins->setCurrentPlayingIndex(c - 1);
        m_ins->removeSongAt(i);
        stopPlayback();
    } else {
        m_ins->removeSongAt(i);
    }
    // Takes out further occurrences of the same entry. The search starts anew each time because a
    // removal shifts the positions behind it.
    for (qint64 j = m_ins->songsArr().indexOf(entry); j >= 0; j = m_ins->songsArr().indexOf(entry))
        m_ins->removeSongAt(j);
    // By music id, else index id, else file url: a local file's row goes too.
    auto removed = std::make_shared<TQLocalMusicModel>();
    // The job gets its own object with just the three identifying fields; the captured shared
    // pointer keeps it alive until the job has run, whatever becomes of the entry or the panel.
    removed->musicId = entry->musicId;
    removed->indexId = entry->indexId;
    removed->url = entry->url;
    TQDBHelper::later([removed] { TQPlayListDB::DeleteSinglePlayList(*removed); });
    reloadData();
}
