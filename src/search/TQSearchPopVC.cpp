/*
 * Runs the search popover, which shows hot words and history at first and suggestions once a reply
 * for typed text arrives. Replies and history reads store their data and call reloadData, which
 * rebuilds the items from m_isSearch and the lists. A click goes through an event filter to
 * selectItem, which saves the word, opens the result page and closes the popover. While shown, the
 * popover also filters the application's events so that an outside press or Escape closes it.
 */
#include "search/TQSearchPopVC.h"

#include "db/TQDBHelper.h"
#include "db/TQSearchHistoryDB.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/ViewLayer.h"
#include "home/TQCollectionItem.h"
#include "net/TQHttpTool.h"
#include "platform/TQTrace.h"
#include "search/SearchLog.h"
#include "search/TQSearchHotItem.h"
#include "search/TQSearchItem.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchNoneItem.h"
#include "search/TQSearchSectionView.h"

#include <QApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>

namespace {
constexpr int kPopWidth = 364;
constexpr int kInset = 32;
constexpr int kRowWidth = 338;
// (364 - 338) / 2 = 13, which centres the rows.
constexpr int kRowLeft = (kPopWidth - kRowWidth) / 2;
constexpr int kSectionHeight = 42;

// Items and headers hand their clicks to the popover; none takes the keyboard.
class PopItemClicks : public QObject
{
public:
    explicit PopItemClicks(std::function<void(QObject *)> clicked, QObject *parent)
        : QObject(parent)
        , m_clicked(std::move(clicked))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Acts on the press, not the release, and swallows it so the item does not handle it too.
        // Other events pass through.
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_clicked(watched);
            return true;
        }
        return false;
    }

private:
    // Gets the watched object itself, so one filter serves all the items of a reload.
    std::function<void(QObject *)> m_clicked;
};

} // namespace

TQSearchPopVC::TQSearchPopVC() = default;

TQSearchPopVC::~TQSearchPopVC()
{
    qApp->removeEventFilter(this);
    delete m_frame;
}

void TQSearchPopVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    QWidget *root = view();
    root->setObjectName(QStringLiteral("TQSearchPopVCView"));
    root->resize(kPopWidth, 340);
    ViewLayer::setBackgroundColor(root, QColor(40, 40, 40));
    m_isSearch = false;
    m_tags.clear();
    m_suggets.clear();
    // Should either answer arrive before the scroll area exists, reloadData stops at its
    // m_searchView check; the call at the end of this method then shows what was stored.
    readHistory();
    request_NormalData();

    m_scroll = new QScrollArea(root);
    m_scroll->setObjectName(QStringLiteral("searchScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the size reloadData gives it, so it can be taller than the viewport and
    // scroll.
    m_scroll->setWidgetResizable(false);
    ViewLayer::setBackgroundColor(m_scroll->viewport(), QColor(40, 40, 40));
    m_searchView = new QWidget;
    m_searchView->setObjectName(QStringLiteral("searchView"));
    ViewLayer::setBackgroundColor(m_searchView, QColor(40, 40, 40));
    // The scroll area takes ownership of the content widget.
    m_scroll->setWidget(m_searchView);
    m_scroll->setGeometry(0, 0, kPopWidth, root->height());
    reloadData();
}

void TQSearchPopVC::request_NormalData()
{
    // Hot words and suggestions share this counter, so only the newest request may change the
    // popover. If hot words go out as 1 and a suggestion request as 2, a late reply to 1 is
    // dropped.
    const quint64 mine = ++m_generation;
    TQHttpTool::request_HotWordsSuccess(
        [this, mine](const QJsonObject &reply) {
            if (mine != m_generation)
                return;
            m_isSearch = false;
            const QJsonArray words =
                reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("hotKeywords")).toArray();
            m_tags = TQTagsModel::tagsModelsWithDict(words);
            reloadData();
        },
        [](const HTTPError &e) { qCDebug(cwSearch) << "hot words request failed:" << e.description; }, this);
}

void TQSearchPopVC::reloadPopView(const QString &text)
{
    // Raised when the request is sent: if it fails, the items on show stay, and older replies are
    // still dropped.
    const quint64 mine = ++m_generation;
    TQHttpTool::request_SearchSuggestWithWord(
        text,
        [this, mine](const QJsonObject &reply) {
            // The reply tells what was typed: a trace line, like the typed text itself.
            qCDebug(cwTrace).noquote() << QJsonDocument(reply).toJson(QJsonDocument::Compact);
            if (mine != m_generation)
                return;
            m_isSearch = true;
            m_suggets = suggestionsOfReply(reply);
            reloadData();
        },
        [](const HTTPError &e) { qCDebug(cwSearch) << "suggestion request failed:" << e.description; }, this);
}

// Missing keys give an empty list, which reloadData shows as the no-result item. Entries that are
// not strings are skipped: ["a", 3, "b"] gives "a" and "b".
QStringList TQSearchPopVC::suggestionsOfReply(const QJsonObject &reply)
{
    QStringList out;
    const QJsonArray suggest =
        reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("suggest")).toArray();
    for (const QJsonValue &v : suggest)
        if (v.isString())
            out.append(v.toString());
    return out;
}

void TQSearchPopVC::deleteSearchHistoryStr(const QString &word)
{
    // The row goes at once from the list in memory; the read that follows brings the list back in
    // line with the store.
    m_historys.removeAll(word);
    reloadData();
    readHistory();
}

void TQSearchPopVC::readHistory()
{
    TQSearchHistoryDB::GetAllSearchHistoryLater(this, &m_historyRead, [this](const QStringList &history) {
        m_historys = history;
        reloadData();
    });
}

int TQSearchPopVC::numberOfItems(int section) const
{
    return section >= 0 && section < m_items.size() ? int(m_items.at(section).size()) : 0;
}

TQCollectionItem *TQSearchPopVC::itemAt(int section, int index) const
{
    // numberOfItems gives 0 for an unknown section, so this one test covers both indexes.
    if (index < 0 || index >= numberOfItems(section))
        return nullptr;
    return m_items.at(section).at(index);
}

void TQSearchPopVC::reloadData()
{
    emit reloaded();
    if (!m_searchView)
        return;
    // Deleted later: a reload may come from a click on one of these items.
    for (QObject *child : m_searchView->children())
        if (child->isWidgetType()) {
            // Hidden now because deleteLater leaves the old items in place until control returns
            // to the event loop.
            static_cast<QWidget *>(child)->hide();
            child->deleteLater();
        }
    // Emptied before the rebuild, so a click on an old item is no longer found.
    m_items.clear();
    auto *clicks = new PopItemClicks(
        [this](QObject *item) {
            // The position is looked up at the time of the click, so items need not know their
            // section or index.
            for (int s = 0; s < m_items.size(); ++s) {
                const qsizetype i = m_items.at(s).indexOf(static_cast<TQCollectionItem *>(item));
                if (i >= 0) {
                    selectItem(s, int(i));
                    return;
                }
            }
        },
        m_searchView);
    auto place = [&](QWidget *w, const QRect &frame) {
        w->setParent(m_searchView);
        w->setGeometry(frame);
        // A child added to a parent that is already visible stays hidden until it is shown.
        w->show();
    };
    auto addItem = [&](int section, TQCollectionItem *item, const QRect &frame) {
        place(item, frame);
        item->installEventFilter(clicks);
        m_items[section].append(item);
    };

    int y = 0;
    if (!m_isSearch) {
        // Section 0 holds the hot words and section 1 the history; addItem needs both lists to
        // exist.
        m_items = {{}, {}};
        for (int section = 0; section < 2; ++section) {
            auto *header = new TQSearchSectionView;
            header->setObjectName(QString::fromLatin1(TQSearchSectionView::kIdentity));
            header->setIsTop(section == 0);
            place(header, QRect(0, y, kPopWidth, kSectionHeight));
            y += kSectionHeight;
            if (section == 0) {
                int x = kInset, lineTop = y, lineHeight = 0;
                for (const TQTagsModelPtr &tag : std::as_const(m_tags)) {
                    // Text 60.2 wide gives 61 + 10 = 71; the cap is 364 - 64 = 300, one full line.
                    const int w = qMin(int(std::ceil(tag->tagSize.width())) + 10, kPopWidth - 2 * kInset);
                    if (x > kInset && x + w > kPopWidth - kInset) {
                        x = kInset;
                        lineTop += lineHeight + 10;
                        lineHeight = 0;
                    }
                    auto *item = new TQSearchHotItem;
                    item->setIdentifier(QString::fromLatin1(TQSearchHotItem::kIdentity));
                    item->setTagsModel(tag);
                    addItem(0, item, QRect(x, lineTop, w, 30));
                    x += w + 8;
                    lineHeight = 30;
                }
                // With no tags lineHeight is still 0, so the history header follows directly.
                y = lineTop + lineHeight;
            } else {
                for (const QString &word : std::as_const(m_historys)) {
                    auto *item = new TQSearchHistoryItem;
                    item->setIdentifier(QString::fromLatin1(TQSearchHistoryItem::kIdentity));
                    item->setHistoryStr(word);
                    item->setDelegate(this);
                    addItem(1, item, QRect(kRowLeft, y, kRowWidth, 42));
                    y += 42;
                }
            }
        }
    } else {
        // Suggestions use a single section, whose one item is the message when the list is empty.
        m_items = {{}};
        if (m_suggets.isEmpty()) {
            auto *none = new TQSearchNoneItem;
            none->setIdentifier(QString::fromLatin1(TQSearchNoneItem::kIdentity));
            addItem(0, none, QRect(kRowLeft, 0, kRowWidth, 150));
            y = 150;
        } else {
            for (const QString &text : std::as_const(m_suggets)) {
                auto *item = new TQSearchItem;
                item->setIdentifier(QString::fromLatin1(TQSearchItem::kIdentity));
                item->setSearchText(text);
                addItem(0, item, QRect(kRowLeft, y, kRowWidth, 42));
                y += 42;
            }
        }
    }
    // Three history rows and no tags give 42 + 42 + 126 = 210.
    m_searchView->resize(kPopWidth, qMax(y, 1));
}

// Each item type keeps its word differently, so the type decides where to read it. A bad position
// or the no-result item gives a null string.
QString TQSearchPopVC::wordAt(int section, int index) const
{
    TQCollectionItem *item = itemAt(section, index);
    if (auto *s = qobject_cast<TQSearchItem *>(item))
        return s->searchText();
    if (auto *h = qobject_cast<TQSearchHistoryItem *>(item))
        return h->historyStr();
    if (auto *t = qobject_cast<TQSearchHotItem *>(item))
        return t->tagsModel() ? t->tagsModel()->keyword : QString();
    return QString();
}

void TQSearchPopVC::selectItem(int section, int index)
{
    // The no-result item is clickable like the rest but has nothing to search for.
    if (!itemAt(section, index) || qobject_cast<TQSearchNoneItem *>(itemAt(section, index)))
        return;
    QString word = wordAt(section, index);
    if (word.isNull())
        word = QStringLiteral("");
    // The word is captured by value, as the deferred save may run after this method ends.
    TQDBHelper::later([word] { TQSearchHistoryDB::SaveSearchHistory(word); });
    TQInterfaceSkipManager::shared()->insertAboverVC(std::make_shared<TQSearchMainViewController>(word));
    hidePopover();
}

void TQSearchPopVC::showBelow(QWidget *anchor, const QRect &rect, const QSize &size, std::function<void()> didClose)
{
    if (!anchor || !anchor->window())
        return;
    QWidget *window = anchor->window();
    if (isShown() && m_didClose) {
        // Shown again from the box: the earlier showing's close is not told twice.
        m_didClose = nullptr;
    }
    if (!m_frame || m_frame->parentWidget() != window) {
        delete m_frame;
        // A child of the window rather than a window of its own, so its geometry below is in
        // window coordinates.
        m_frame = new QWidget(window);
        m_frame->setObjectName(QStringLiteral("TQSearchPopover"));
        m_frame->setFocusPolicy(Qt::NoFocus);
        // A 1-point edge around the content sets the popover off the page of the same colour.
        ViewLayer::setBackgroundColor(m_frame, QColor(100, 100, 100));
    }
    QWidget *content = view();
    content->setParent(m_frame);
    content->resize(size);
    content->move(1, 1);
    if (m_scroll)
        m_scroll->setGeometry(0, 0, kPopWidth, size.height());
    content->show();

    const QRect anchorInWindow(anchor->mapTo(window, rect.topLeft()), rect.size());
    // Centred under the anchor but kept inside the window: in a window 1000 wide, a popover 364
    // wide with the anchor's centre at 950 moves from 768 back to 636.
    const int x = qBound(0, anchorInWindow.center().x() - size.width() / 2, qMax(0, window->width() - size.width()));
    // QRect::bottom() is the last row inside the rectangle, so 1 more is the first row below it.
    const int y = anchorInWindow.bottom() + 1;
    // The height is cut at the window's lower edge: at y 100 in a window 300 high, a content
    // height of 340 gives 200, not 342.
    m_frame->setGeometry(x - 1, y, size.width() + 2, qMin(size.height() + 2, qMax(0, window->height() - y)));
    m_anchor = anchor;
    m_didClose = std::move(didClose);
    // Read before show(), so that moving an open popover does not report it as newly shown.
    const bool wasShown = isShown();
    m_frame->show();
    m_frame->raise();
    // Removed first so the filter is registered once, however often the popover is shown.
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
    // Each showing reads the history again, so the word of the last search is there.
    reloadData();
    readHistory();
    if (!wasShown)
        emit shownChanged(true);
}

void TQSearchPopVC::hidePopover()
{
    // A second call does nothing, so the close is reported once per showing.
    if (!isShown())
        return;
    qApp->removeEventFilter(this);
    m_frame->hide();
    emit shownChanged(false);
    // The callback is taken out before it runs, so it may show the popover again and set a new one
    // without that being lost.
    if (auto done = std::exchange(m_didClose, nullptr))
        done();
}

bool TQSearchPopVC::isShown() const
{
    return m_frame && m_frame->isVisible();
}

bool TQSearchPopVC::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && isShown()) {
        // A press anywhere else in the application closes the popover; the box keeps it open.
        // By place, not by receiver: a press the popover ignores goes on to the window.
        const QPoint at = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        auto hits = [at](const QWidget *w) { return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(at)); };
        // The press is not consumed: after closing, it still goes on to the widget under the
        // pointer.
        if (!hits(m_frame) && !hits(m_anchor))
            hidePopover();
    } else if (event->type() == QEvent::KeyPress && isShown()
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape is consumed here, so it closes the popover and does nothing else in the focused
        // widget.
        hidePopover();
        return true;
    }
    return TQViewController::eventFilter(watched, event);
}
