#include "player/bar/TQPlayListView.h"

#include "controls/TQButton.h"
#include "db/TQDBHelper.h"
#include "db/TQPlayListDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlayerVC.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

TQPlayListView::TQPlayListView(TQPlayerVC *player, QWidget *parent)
    : TQBaseView(parent)
    , m_player(player)
{
    setData();
    setUI();
}

void TQPlayListView::setData()
{
    m_multArray.clear();
    m_ins = TQPlayListInstance::sharedInstance();
    connect(m_ins, &TQPlayListInstance::currentPlayingIndexChanged, this, [this] { changeUI(); });
}

void TQPlayListView::setUI()
{
    ViewLayer::setBackgroundColor(this, Qt::transparent);

    m_box = TQTool::splitLine(this);
    ViewLayer::setBackgroundColor(m_box, QColor(40, 40, 40));
    auto *shadow = new QGraphicsDropShadowEffect(m_box);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(5);
    shadow->setOffset(1, 1);
    m_box->setGraphicsEffect(shadow);
    m_box->setAttribute(Qt::WA_TransparentForMouseEvents, false);

    m_header = new TQBaseView(m_box);
    m_header->setGeometry(0, 0, kBoxWidth, 85);
    m_title = TQTool::unBorderEditTextField(m_header);
    m_title->setFont(TQTool::FontSize(18));
    QPalette tp = m_title->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(tp);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_title->setGeometry(32, (85 - 18) / 2, 200, 18);
    TQButton *close = TQButton::buttonWithNormalImage(
        QStringLiteral("icn_button_titlebar_close_normal"), QStringLiteral("icn_button_titlebar_close_normal"),
        QStringLiteral("icn_button_titlebar_close_normal"), this, [this](TQButton *) { closePlaylist(); });
    close->setParent(m_header);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setGeometry(kBoxWidth - 32 - 18, (85 - 18) / 2, 18, 18);

    m_actionBar = TQTool::splitLine(m_box);
    ViewLayer::setBackgroundColor(m_actionBar, QColor(44, 44, 44));
    m_actionBar->setGeometry(0, 85, kBoxWidth, 60);
    TQButton *playAll = TQButton::buttonWithTitle(QStringLiteral("全部播放"), this,
                                                  [this](TQButton *) { playAllMusics(); }, false,
                                                  Qt::AlignLeft | Qt::AlignVCenter, Qt::white, TQTool::FontSize(18));
    playAll->setParent(m_actionBar);
    playAll->setGeometry(32, 0, 80, 60);
    TQButton *clear = TQButton::buttonWithTitle(QStringLiteral("清空"), this,
                                                [this](TQButton *) { deleteAllMusics(); }, false, Qt::AlignCenter,
                                                QColor(171, 171, 171), TQTool::FontSize(18));
    clear->setParent(m_actionBar);
    clear->setObjectName(QStringLiteral("clearButton"));
    clear->setGeometry(kBoxWidth - 32 - 50, 0, 50, 60);

    auto *scroll = new QScrollArea(m_box);
    scroll->setObjectName(QStringLiteral("musicList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    m_rowsHost = new QWidget;
    ViewLayer::setBackgroundColor(m_rowsHost, QColor(40, 40, 40));
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_rowsLayout->addStretch(1);
    scroll->setWidget(m_rowsHost);
    m_uiBuilt = true;
    reloadData();
}

void TQPlayListView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    m_box->setGeometry(width() - kBoxWidth, 0, kBoxWidth, height());
    if (auto *scroll = m_box->findChild<QScrollArea *>(QStringLiteral("musicList")))
        scroll->setGeometry(0, 145, kBoxWidth + 15, qMax(0, height() - 145));
}

TQPlayListItem *TQPlayListView::itemAt(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

void TQPlayListView::reloadData()
{
    if (!m_uiBuilt)
        return;
    qDeleteAll(m_rows);
    m_rows.clear();
    const QList<TQLocalMusicModelPtr> &items = m_ins->songsArr();
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *item = new TQPlayListItem(m_player, m_rowsHost);
        item->setIsMult(m_isMult);
        item->setLocalMusicModel(items.at(i));
        item->setIsSelected(m_isWholeSelect);
        item->setDelegate(this);
        item->setRow(i);
        if (i == m_ins->currentPlayingIndex())
            item->setIsSelected(true);
        connect(item, &TQPlayListItem::clicked, this, &TQPlayListView::selectRow);
        m_rowsLayout->insertWidget(int(i), item);
        m_rows.append(item);
    }
    m_title->setStringValue(QStringLiteral("播放列表（共%1首）").arg(qlonglong(items.size())));
}

void TQPlayListView::refreshUI()
{
    reloadData();
}

void TQPlayListView::changeUI()
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        m_rows.at(i)->setIsSelected(false);
        if (i == m_ins->currentPlayingIndex())
            m_rows.at(i)->setIsSelected(true);
    }
}

void TQPlayListView::selectRow(qint64 index)
{
    const QList<TQLocalMusicModelPtr> &items = m_ins->songsArr();
    if (index < 0 || index >= items.size())
        return;
    if (TQPlayListItem *item = itemAt(int(index)))
        item->setIsSelected(true);
    const TQLocalMusicModelPtr e = items.at(index);
    if (m_isMult) {
        if (m_multArray.contains(e))
            m_multArray.removeAll(e);
        else
            m_multArray.append(e);
        return;
    }
    m_ins->setCurrentPlayingIndex(index);
    if (m_player)
        m_player->playLocalMusic(e);
}

void TQPlayListView::multSelectMusics()
{
    m_isMult = !m_isMult;
    reloadData();
}

void TQPlayListView::closePlaylist()
{
    setParent(nullptr);
    hide();
}

void TQPlayListView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    closePlaylist();
}

void TQPlayListView::stopPlayback()
{
    if (m_player)
        m_player->stopPlayAndResetUI(true);
    emit playbackStopped();
}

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
    if (i < c) {
        m_ins->setCurrentPlayingIndex(c - 1);
        m_ins->removeSongAt(i);
    } else if (i == c) {
        if (c > 0)
            m_ins->setCurrentPlayingIndex(c - 1);
        m_ins->removeSongAt(i);
        stopPlayback();
    } else {
        m_ins->removeSongAt(i);
    }
    for (qint64 j = m_ins->songsArr().indexOf(entry); j >= 0; j = m_ins->songsArr().indexOf(entry))
        m_ins->removeSongAt(j);
    // By music id, else index id, else file url: a local file's row goes too.
    auto removed = std::make_shared<TQLocalMusicModel>();
    removed->musicId = entry->musicId;
    removed->indexId = entry->indexId;
    removed->url = entry->url;
    TQDBHelper::later([removed] { TQPlayListDB::DeleteSinglePlayList(*removed); });
    reloadData();
}
