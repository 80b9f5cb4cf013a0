/*
 * Stacks a count line over two widgets that share the remaining space, the tile grid and an
 * empty-library hint, of which one is visible at a time. setLocalMusics() picks which and writes
 * the count line, using the number stored by setTrackCount(), so that one must be called first. A
 * click goes through openAlbumAt() to the model's record and on to the album page. The grid
 * repaints whenever the shared cover loader reports a cover.
 */
#include "library/TQLocalAlbumView.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "library/TQLocalAlbumDetailVC.h"
#include "library/TQLocalAlbumItem.h"
#include "library/TQLocalCoverLoader.h"
#include "library/TQLocalGridView.h"
#include "library/TQLocalRecordListModel.h"

#include <QLabel>
#include <QVBoxLayout>

TQLocalAlbumView::TQLocalAlbumView(QWidget *parent) : TQBaseView(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *countBar = new QWidget(this);
    countBar->setFixedHeight(34);
    m_numText = TQTool::unBorderEditTextField(countBar);
    m_numText->setTextColor(QColor(100, 100, 100));
    m_numText->setFont(TQTool::FontSize(12));
    m_numText->setGeometry(32, 10, 200, 14);
    layout->addWidget(countBar);

    m_unDataView = new QWidget(this);
    m_unDataView->setAutoFillBackground(true);
    QPalette pal = m_unDataView->palette();
    pal.setColor(QPalette::Window, QColor(40, 40, 40));
    m_unDataView->setPalette(pal);
    auto *hintLayout = new QVBoxLayout(m_unDataView);
    auto *hint = new QLabel(QStringLiteral("暂无发现本地音乐\n\n点击设定同步文件夹，开始同步音乐吧！"), m_unDataView);
    hint->setObjectName(QStringLiteral("unDataHint"));
    hint->setFixedSize(260, 60);
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(TQTool::FontSize(14));
    hint->setStyleSheet(QStringLiteral("color: rgb(100,100,100); background: transparent;"));
    hintLayout->addWidget(hint, 0, Qt::AlignCenter);
    layout->addWidget(m_unDataView, 1);

    m_album = new TQLocalGridView(true, this);
    m_model = new TQLocalRecordListModel(this);
    m_album->setModel(m_model);
    // setItemDelegate() does not take ownership, so the grid is made the delegate's parent.
    m_album->setItemDelegate(new TQLocalAlbumItem(m_album));
    m_album->setFlowLayout(TQLocalAlbumItem::kSize, 24, 10, 32);
    // The hint shows until albums are set. A hidden widget takes no space in the layout, so the
    // visible one gets all of the stretch.
    m_album->hide();
    layout->addWidget(m_album, 1);

    // Covers come one by one as they are read.
    connect(TQLocalCoverLoader::shared(), &TQLocalCoverLoader::coverLoaded, m_album->viewport(),
            qOverload<>(&QWidget::update));
    connect(m_album, &QListView::clicked, this, [this](const QModelIndex &index) {
        m_album->clearSelection();
        openAlbumAt(index.row());
    });
}

const QList<TQLocalMusicModelPtr> &TQLocalAlbumView::localMusics() const
{
    return m_model->records();
}

void TQLocalAlbumView::setLocalMusics(const QList<TQLocalMusicModelPtr> &albums)
{
    if (albums.isEmpty()) {
        // An empty library has nothing to count.
        m_numText->setStringValue(QStringLiteral(""));
        m_album->hide();
        m_unDataView->show();
        return;
    }
    m_unDataView->hide();
    m_album->show();
    m_model->setRecords(albums);
    // -1 means no track count was given, and the number of albums stands in: 10 albums with a
    // count of 120 show 120, without one 10.
    const qsizetype count = m_trackCount >= 0 ? m_trackCount : albums.size();
    m_numText->setStringValue(QStringLiteral("共”%1首“单曲").arg(count));
}

void TQLocalAlbumView::openAlbumAt(int row)
{
    const TQLocalMusicModelPtr record = m_model->recordAt(row);
    if (!record)
        return;
    TQLocalAlbumDetailVC::open(record->album);
}
