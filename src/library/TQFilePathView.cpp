/*
 * Keeps the music folders in m_files and mirrors them in a QListWidget whose row 0 is the add row,
 * so the folder at index i stands in row i + 1. Choosing or deleting a folder stores the list and
 * updates the rows; the sync button hands the folders to TQLocalHiresManager. Cells exist just for
 * rows in or near sight: placeCells runs after a reload, a deletion, a scroll or a resize, and
 * m_celled records which items carry one.
 */
#include "library/TQFilePathView.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "library/TQLocalHiresManager.h"
#include "platform/NSUserDefaults.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

const QString TQFilePathView::kFoldersKey = QStringLiteral("LocalHiresFolders");

namespace {
// The folder's canonical path while it exists, else its clean absolute path.
QString sameFolderKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, such as a folder on a drive not
    // mounted. cleanPath still evens out a trailing slash or "..", but leaves links unresolved.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
} // namespace

TQFilePathView::TQFilePathView(QWidget *parent) : TQBaseView(parent)
{
    const QVariant stored = NSUserDefaults::standardUserDefaults()->objectForKey(kFoldersKey);
    if (stored.isValid())
        m_files = stored.toStringList();

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(5);
    shadow->setOffset(1, 1);
    setGraphicsEffect(shadow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 20, 32, 30);
    layout->setSpacing(10);
    auto *top = new QHBoxLayout;
    m_title = TQTool::unBorderEditTextField(this);
    m_title->setStringValue(QStringLiteral("选择同步音乐文件夹位置"));
    m_title->setTextColor(Qt::white);
    m_title->setFont(TQTool::FontSize(18));
    m_title->setFixedHeight(24);
    top->addWidget(m_title, 1);
    m_exit = TQButton::buttonWithNormalImage(QStringLiteral("icn_button_titlebar_close_normal"),
                                             QStringLiteral("icn_button_titlebar_close_hover"), QString(), this,
                                             [this](TQButton *) { tuichu(); });
    m_exit->setFixedSize(32, 32);
    top->addWidget(m_exit);
    layout->addLayout(top);

    m_filePathView = new QListWidget(this);
    // Rows of one height, scrolled by the pixel; only the rows in sight carry their cells.
    m_filePathView->setUniformItemSizes(true);
    m_filePathView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_filePathView->verticalScrollBar(), &QScrollBar::valueChanged, this, &TQFilePathView::placeCells);
    // The viewport's height decides how many rows need cells, so its resizes are watched.
    m_filePathView->viewport()->installEventFilter(this);
    m_filePathView->setSelectionMode(QAbstractItemView::NoSelection);
    m_filePathView->setFocusPolicy(Qt::NoFocus);
    m_filePathView->setFrameShape(QFrame::NoFrame);
    m_filePathView->setStyleSheet(QStringLiteral("QListWidget { background: rgb(40,40,40); border: none; }"));
    layout->addWidget(m_filePathView, 1);
    layout->addSpacing(2);

    m_sycnBtn = TQButton::buttonWithTitle(
        QStringLiteral("同步"), this, [this](TQButton *) { sycn(); }, false, Qt::AlignCenter, QColor(171, 171, 171),
        TQTool::FontSize(18), true);
    m_sycnBtn->setFixedHeight(50);
    ViewLayer::setCornerRadius(m_sycnBtn, 4);
    ViewLayer::setBorder(m_sycnBtn, 2, QColor(100, 100, 100));
    layout->addWidget(m_sycnBtn);

    reloadTable();
}

void TQFilePathView::setParentUrls(const QStringList &parents)
{
    if (NSUserDefaults::standardUserDefaults()->objectForKey(kFoldersKey).isValid())
        return;
    bool added = false;
    for (const QString &p : parents)
        if (!m_files.contains(p)) {
            // Not stored here: these folders stay a proposal until an add, a deletion or a sync
            // writes the list.
            m_files.append(p);
            added = true;
        }
    if (added)
        reloadTable();
}

void TQFilePathView::addFile()
{
    // The answer may come after the panel is destroyed; the guarded pointer is null by then.
    QPointer<TQFilePathView> self(this);
    TQLocalHiresManager::ScanFinder([self](const QUrl &url) {
        if (!self)
            return;
        // A folder already listed, under whatever name (a link, a trailing slash), is not listed
        // again: the sync would walk it twice.
        const QString chosen = sameFolderKey(url.toLocalFile());
        for (const QString &listed : std::as_const(self->m_files))
            if (sameFolderKey(listed.startsWith(QLatin1String("file://")) ? listed.mid(7) : listed) == chosen)
                return;
        self->m_files.append(TQLocalHiresManager::urlText(url));
        self->store();
        self->reloadTable();
    });
}

void TQFilePathView::deleteFilePath(qint64 index)
{
    if (index < 0 || index >= m_files.size())
        return;
    m_files.removeAt(index);
    store();
    // Only this row is taken out, so the other cells stay. takeItem passes ownership to the
    // caller, hence the delete below.
    QListWidgetItem *item = m_filePathView->takeItem(int(index + 1));
    // Must leave the set before it is deleted: placeCells hands each pointer in the set to the
    // list.
    m_celled.remove(item);
    delete item;
    // The rows below moved up, so one without a cell may now be in range.
    placeCells();
}

void TQFilePathView::sycn()
{
    // The library stays as it is while the folders are walked: new files are added as they are
    // found, and only at the end go the tracks of files no longer there.
    store();
    QList<QUrl> urls;
    for (const QString &f : m_files)
        urls.append(QUrl::fromLocalFile(f.startsWith(QLatin1String("file://")) ? f.mid(7) : f));
    // The panel may be destroyed while the sync runs; both callbacks then do nothing.
    QPointer<TQFilePathView> self(this);
    TQLocalHiresManager::Sycn(
        urls,
        [self] {
            if (self && self->m_delegate)
                self->m_delegate->reloadHires();
        },
        [self] {
            if (!self)
                return;
            if (self->m_delegate)
                self->m_delegate->reloadHires();
            // Emitted after the delegate's reloadHires, and also when there is no delegate.
            emit self->syncFinished();
        });
}

void TQFilePathView::tuichu()
{
    // Hidden, not destroyed: the list stays in memory and a running sync still reports to the
    // delegate.
    hide();
}

void TQFilePathView::store()
{
    NSUserDefaults *defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(m_files, kFoldersKey);
    defaults->synchronize();
}

void TQFilePathView::reloadTable()
{
    // Emptied along with the items: a pointer left behind could equal the address of a new item,
    // whose row would then get no cell.
    m_celled.clear();
    m_filePathView->clear();
    // Row 0 is the add row; row r the folder r - 1. The folder is the item's text, which a
    // row's cell shows.
    auto *addItem = new QListWidgetItem(m_filePathView);
    // Each row must be exactly kRowHeight high, as placeCells divides scroll offsets by it to find
    // rows.
    addItem->setSizeHint(QSize(0, kRowHeight));
    for (const QString &folder : std::as_const(m_files)) {
        auto *item = new QListWidgetItem(m_filePathView);
        item->setSizeHint(QSize(0, kRowHeight));
        item->setData(Qt::UserRole, folder);
    }
    placeCells();
}

void TQFilePathView::placeCells()
{
    QListWidget *list = m_filePathView;
    const int rows = list->count();
    const int top = list->verticalScrollBar()->value();
    // The scroll value is in pixels. With 60-high rows, a value of 600 and a viewport 300 high, a
    // long list gets cells from row 10 - 3 = 7 to row 15 + 3 = 18. An empty list gives last = -1,
    // so no cell is made.
    const int first = qMax(0, top / kRowHeight - kRowsBeyondSight);
    const int last = qMin(rows - 1, (top + list->viewport()->height()) / kRowHeight + kRowsBeyondSight);
    // Cells out of range go first. An item no longer in the list has row -1 and drops out as well.
    // erase() returns the next entry, which keeps the iterator valid.
    for (auto it = m_celled.begin(); it != m_celled.end();) {
        const int row = list->row(*it);
        if (row >= first && row <= last) {
            ++it;
            continue;
        }
        list->removeItemWidget(*it);
        it = m_celled.erase(it);
    }
    for (int row = first; row <= last; ++row) {
        QListWidgetItem *item = list->item(row);
        // A row that stayed in range keeps its cell, so a small scroll builds only the rows that
        // came in.
        if (m_celled.contains(item))
            continue;
        if (row == 0) {
            auto *add = new TQAddFileCell;
            add->setDelegate(this);
            // The list owns the cell from here on and deletes it when it is removed or its item
            // goes.
            list->setItemWidget(item, add);
        } else {
            auto *cell = new TQFileCell;
            cell->setFolder(item->data(Qt::UserRole).toString());
            cell->setDelegate(this);
            cell->setItem(list, item);
            list->setItemWidget(item, cell);
        }
        m_celled.insert(item);
    }
}

bool TQFilePathView::eventFilter(QObject *watched, QEvent *event)
{
    // The layout gives the list its real height after the constructor has run, so the rows that
    // then come into sight get their cells here.
    if (watched == m_filePathView->viewport() && event->type() == QEvent::Resize)
        placeCells();
    return TQBaseView::eventFilter(watched, event);
}
