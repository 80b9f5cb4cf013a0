/*
 * Builds the local music page: a header with the tab selector, a strip of buttons, three stacked
 * tabs and a folder panel lying over the right side. Its data comes as snapshots: startRead reads
 * one on a pool thread, posts it back to the main thread, and apply hands its parts to the tabs
 * and the folder panel. While a read runs, further requests only set a flag, and the reload timer
 * spaces the reads, so a burst of requests costs few of them.
 */
#include "library/TQLocalHiresView.h"
#include "platform/TQWorkPool.h"

#include "controls/TQButton.h"
#include "db/TQDBHelper.h"
#include "db/TQLocalHiresDB.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "library/TQLocalAlbumView.h"
#include "library/TQLocalArtistView.h"
#include "library/TQLocalCoverLoader.h"
#include "library/TQLocalSingleView.h"
#include "platform/NSImage.h"
#include "platform/TQFreedMemory.h"
#include "player/TQPlayListInstance.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

TQLocalHiresView::TQLocalHiresView(QWidget *parent) : TQBaseView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *topLine = TQTool::splitLine(this);
    topLine->setFixedHeight(1);
    topLine->setStyleSheet(QStringLiteral("background: rgba(255,255,255,38);"));
    layout->addWidget(topLine);

    auto *header = new QWidget(this);
    header->setFixedHeight(50);
    auto *title = TQTool::unBorderEditTextField(header);
    title->setStringValue(QStringLiteral("本地音乐"));
    title->setFont(TQTool::FontSize(24));
    title->setTextColor(Qt::white);
    title->setGeometry(32, 7, 140, 35);
    // Not in a layout: layoutPanel centres it on each resize.
    m_optionalView = new TQOptionalView({QStringLiteral("专辑"), QStringLiteral("艺术家"), QStringLiteral("单曲")},
                                        header);
    m_optionalView->setTqdelegate(this);
    m_optionalView->setFixedSize(290, 50);
    layout->addWidget(header);

    auto *strip = new QWidget(this);
    strip->setFixedHeight(60);
    // A plain QWidget paints its palette's Window colour only with this set.
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(44, 44, 44));
    strip->setPalette(pal);
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(32, 0, 0, 0);
    stripLayout->setSpacing(5);
    auto *settings = new QLabel(strip);
    settings->setPixmap(NSImage::imageNamed(QStringLiteral("icn_button_titlebar_settings_normal"), QSize(32, 32)));
    settings->setFixedSize(32, 32);
    stripLayout->addWidget(settings);
    auto *syncBtn = TQButton::buttonWithTitle(
        QStringLiteral("同步音乐文件夹"), this, [this](TQButton *) { sycn(); }, false, Qt::AlignLeft | Qt::AlignVCenter,
        Qt::white, TQTool::FontSize(18), true);
    syncBtn->setObjectName(QStringLiteral("syncFolderButton"));
    syncBtn->setFixedSize(170, 24);
    stripLayout->addWidget(syncBtn);
    stripLayout->addStretch(1);
    m_playAllBtn = TQButton::buttonWithTitle(
        QStringLiteral("全部播放"), this, [this](TQButton *) { playAll(); }, false, Qt::AlignCenter, Qt::white,
        TQTool::FontSize(18), true);
    m_playAllBtn->setFixedSize(170, 24);
    stripLayout->addWidget(m_playAllBtn);
    layout->addWidget(strip);

    m_tabArea = new QWidget(this);
    auto *stack = new QStackedLayout(m_tabArea);
    // All tabs stay visible on top of each other, so the stacking order alone decides which one is
    // seen, and raise() is what switches tabs.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_localAlbumView = new TQLocalAlbumView(m_tabArea);
    m_localArtistView = new TQLocalArtistView(m_tabArea);
    m_localSingleView = new TQLocalSingleView(m_tabArea);
    // The order must match the selector's titles, since the selected index is looked up here: 0
    // albums, 1 artists, 2 songs.
    m_views = {m_localAlbumView, m_localArtistView, m_localSingleView};
    for (QWidget *v : m_views)
        stack->addWidget(v);
    layout->addWidget(m_tabArea, 1);
    m_localAlbumView->raise();

    // Left out of the layout so that it can cover the page; layoutPanel gives it its place.
    m_pathView = new TQFilePathView(this);
    m_pathView->setDelegate(this);
    m_pathView->hide();
    // A sync may have changed covers already shown; the read after its end shows them anew.
    connect(m_pathView, &TQFilePathView::syncFinished, this, [this] { m_coversChanged = true; });

    m_reloadTimer.setSingleShot(true);
    m_reloadTimer.setInterval(kReloadDelayMs);
    connect(&m_reloadTimer, &QTimer::timeout, this, &TQLocalHiresView::startRead);

    // The first read runs off the main thread too: a large library must not hold up the window.
    startRead();
}

QWidget *TQLocalHiresView::frontView() const
{
    // raise() moves a widget to the end of its parent's child list, so the first tab met from the
    // end is the front one. The cast skips the layout, which is a child too.
    for (int i = m_tabArea->children().size() - 1; i >= 0; --i)
        if (auto *w = qobject_cast<QWidget *>(m_tabArea->children().at(i)); w && m_views.contains(w))
            return w;
    return nullptr;
}

void TQLocalHiresView::setData()
{
    // Reads on the calling thread, unlike startRead: the tabs hold the new data on return, and the
    // caller waits for it.
    apply(TQLocalLibrarySnapshot::read(m_all));
}

void TQLocalHiresView::apply(const TQLocalLibrarySnapshot &s)
{
    const bool first = m_readCount++ == 0;
    // Reads the flag and resets it in one step. The covers go before the tabs get their lists, so
    // what they draw next asks for fresh ones.
    if (std::exchange(m_coversChanged, false))
        TQLocalCoverLoader::shared()->clear();
    m_all = s.all;
    m_pathView->setParentUrls(s.parents);
    m_localAlbumView->setTrackCount(s.all.size());
    m_localAlbumView->setLocalMusics(s.albums);
    m_localArtistView->setArtistGroups(s.artistGroups);
    m_localSingleView->setList(s.localAlbums);
    // The first read stands for the one made while the page is built, before it is ever shown:
    // when the page was shown before the read came back, its albums open as on showing.
    if (first && isVisible())
        m_localSingleView->viewDidAppear();
    emit dataApplied();
}

void TQLocalHiresView::startRead()
{
    // One read at a time. However many requests arrive meanwhile, they leave a single flag and
    // lead to one more read.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    // The page may be destroyed while the read runs. The pointer is tested only in the lambda on
    // the main thread, where widgets are destroyed, so it cannot go null between test and use.
    QPointer<TQLocalHiresView> self(this);
    // The worker gets its own copy of the list, as m_all may be replaced or cleared on the main
    // thread during the read.
    TQWorkPool::shared()->start([self, shown = m_all] {
        QElapsedTimer took;
        took.start();
        auto snapshot = std::make_shared<TQLocalLibrarySnapshot>(TQLocalLibrarySnapshot::read(shown));
        const qint64 readMs = took.elapsed();
        // Posted to the application object, because the page itself may be gone by now. The shared
        // pointer lets the lambda be copied without copying the snapshot.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, snapshot, readMs] {
                if (!self)
                    return;
                self->m_reading = false;
                // A sync asks again and again: the reads of a large library, which hold the
                // database the sync writes to, take at most a quarter of its time.
                self->m_reloadTimer.setInterval(int(std::clamp<qint64>(3 * readMs, kReloadDelayMs, 10000)));
                self->apply(*snapshot);
                // The tracks of the snapshot before, no longer held but by the allocator.
                TQFreedMemory::giveBackSoon();
                // The follow-up waits for the interval just set: a read of 4000 ms asks for 12000
                // and gets the upper limit, 10000.
                if (self->m_readAgain) {
                    self->m_readAgain = false;
                    self->m_reloadTimer.start();
                }
            },
            Qt::QueuedConnection);
    });
}

void TQLocalHiresView::reloadHires()
{
    // A timer already running is not restarted. Otherwise a steady stream of calls, as during a
    // sync, would put the read off again and again.
    if (m_reading)
        m_readAgain = true;
    else if (!m_reloadTimer.isActive())
        m_reloadTimer.start();
}

void TQLocalHiresView::removeHires()
{
    TQDBHelper::later([] { TQLocalHiresDB::DeleteAllLocalHires(); });
    TQLocalCoverLoader::shared()->clear();
    // The page is emptied directly, without a new read. With m_all gone too, playAll does nothing
    // until the next snapshot.
    m_all.clear();
    m_localAlbumView->setLocalMusics({});
    m_localArtistView->setArtistGroups({});
    m_localSingleView->setList({});
    TQFreedMemory::giveBackSoon();
}

void TQLocalHiresView::sycn()
{
    // Starts no sync by itself: it only brings up the folder panel, in front of the tabs.
    m_pathView->show();
    m_pathView->raise();
}

void TQLocalHiresView::playAll()
{
    // The tracks the page read off the main thread: reading the table again here would hold the
    // window as long as the library is large.
    if (m_all.isEmpty())
        return;
    TQPlayListInstance::sharedInstance()->addSongs(m_all, 0, true);
}

void TQLocalHiresView::switchOptionalIndex(qint64 index)
{
    // An index without a tab changes nothing, neither the front tab nor m_currentIndex.
    if (index < 0 || index >= m_views.size())
        return;
    m_currentIndex = index;
    m_views.at(index)->raise();
    m_pathView->raise();
    // The artists tab, index 1, is the one without the play-all button.
    m_playAllBtn->setVisible(index != 1);
}

void TQLocalHiresView::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    layoutPanel();
}

void TQLocalHiresView::layoutPanel()
{
    // At a width of 1200 the 290 wide selector starts at (1200 - 290) / 2 = 455, and the panel
    // covers 714 to 1200 over the full height. Below 486 the panel's x is negative and its left
    // part is cut off.
    m_optionalView->move((width() - m_optionalView->width()) / 2, 0);
    m_pathView->setGeometry(width() - 486, 0, 486, height());
}
