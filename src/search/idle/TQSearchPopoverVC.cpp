/*
 * Fills a scrolling list with either hot words and search history or suggestions for the typed
 * text. reloadPopView picks the request by the text, and its reply changes the data and redraws.
 * rebuildListData turns the words and history into two sections, the row methods map row numbers
 * onto them, and reloadData makes the widgets. A chosen word goes through search, which announces
 * it, saves it and opens the result page.
 */
#include "search/idle/TQSearchPopoverVC.h"

#include "db/TQDBHelper.h"
#include "db/TQSearchHistoryDB.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"
#include "net/TQHttpTool.h"
#include "platform/NSNotificationCenter.h"
#include "platform/TQTrace.h"
#include "search/SearchLog.h"
#include "search/TQSearchMainViewController.h"
#include "search/TQSearchPopVC.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMouseEvent>
#include <QScrollArea>

namespace {
// Rows hand their clicks to the page.
class PopoverRowClicks : public QObject
{
public:
    PopoverRowClicks(std::function<void(QWidget *)> clicked, QObject *parent)
        : QObject(parent)
        , m_clicked(std::move(clicked))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress)
            m_clicked(static_cast<QWidget *>(watched));
        // The press is only observed; returning false lets the row still handle it.
        return false;
    }

private:
    std::function<void(QWidget *)> m_clicked;
};
} // namespace

TQSearchPopoverVC::TQSearchPopoverVC()
{
    view();
    ViewLayer::setBackgroundColor(view(), QColor(40, 40, 40));
    readHistory();
}

void TQSearchPopoverVC::readHistory()
{
    TQSearchHistoryDB::GetAllSearchHistoryLater(this, &m_historyRead, [this](const QStringList &history) {
        m_searchHis = history;
        // The sections are rebuilt before the rows, because row counts come from m_listData while
        // the history cells take their words from m_searchHis.
        rebuildListData();
        reloadData();
    });
}

void TQSearchPopoverVC::viewDidLoad()
{
    TQViewController::viewDidLoad();
    m_scroll = TQTool::hiddenScrollerArea(view());
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_listView = new QWidget;
    m_listView->resize(100, 200);
    m_scroll->setWidget(m_listView);
    m_scroll->setGeometry(view()->rect());
    m_bHotWordsMode = true;
    rebuildListData();
}

void TQSearchPopoverVC::viewDidAppear()
{
    // Until a hot words reply has arrived there is no need to read again here; the constructor has
    // already asked for the history.
    if (!m_listView || !m_hasHotWords)
        return;
    readHistory();
}

void TQSearchPopoverVC::reloadPopView(const QString &text)
{
    // Raised for both kinds of request, so a late hot words reply cannot replace the suggestions
    // for text typed since, nor the other way round.
    const quint64 mine = ++m_generation;
    if (text.isEmpty()) {
        TQHttpTool::request_HotWordsSuccess(
            [this, mine](const QJsonObject &reply) {
                if (mine != m_generation)
                    return;
                m_bHotWordsMode = true;
                m_hasHotWords = true;
                m_hotWordsArr = TQTagsModel::tagsModelsWithDict(
                    reply.value(QStringLiteral("content")).toObject().value(QStringLiteral("hotKeywords")).toArray());
                rebuildListData();
                reloadData();
            },
            [](const HTTPError &e) { qCDebug(cwSearch) << "hot words request failed:" << e.description; }, this);
        return;
    }
    m_bHotWordsMode = false;
    TQHttpTool::request_SearchSuggestWithWord(
        text,
        [this, mine](const QJsonObject &reply) {
            // The reply tells what was typed: a trace line, like the typed text itself.
            qCDebug(cwTrace).noquote() << QJsonDocument(reply).toJson(QJsonDocument::Compact);
            if (mine != m_generation)
                return;
            m_suggets = TQSearchPopVC::suggestionsOfReply(reply);
            reloadData();
        },
        [this, mine](const HTTPError &e) {
            qCDebug(cwSearch) << "suggestion request failed:" << e.description;
            if (mine != m_generation)
                return;
            // A failed suggestion request empties the list, so suggestions for an earlier text do
            // not stay; a failed hot words request changes nothing.
            m_suggets.clear();
            reloadData();
        },
        this);
}

void TQSearchPopoverVC::rebuildListData()
{
    QVariantList hot;
    // The whole word list is wrapped as a single entry, so the section has one row however many
    // hot words there are. History gets one entry per word.
    hot.append(QVariant::fromValue(m_hotWordsArr));
    QVariantList his;
    for (const QString &w : std::as_const(m_searchHis))
        his.append(w);
    // The order matters: heightOfRow, reloadData and shouldSelectRow take section 0 as hot words
    // and section 1 as history.
    m_listData = {QVariantMap{{QStringLiteral("header"),
                               QVariantMap{{QStringLiteral("title"), QStringLiteral("搜索热词")},
                                           {QStringLiteral("btnTitle"), QStringLiteral("")},
                                           {QStringLiteral("btnSel"), QStringLiteral("")}}},
                              {QStringLiteral("cell"), hot}},
                  QVariantMap{{QStringLiteral("header"),
                               QVariantMap{{QStringLiteral("title"), QStringLiteral("搜索历史")},
                                           {QStringLiteral("btnTitle"), QStringLiteral("清空")},
                                           {QStringLiteral("btnSel"), QStringLiteral("clearSearchHis")}}},
                              {QStringLiteral("cell"), his}}};
}

int TQSearchPopoverVC::numberOfSectionsInTableView() const
{
    return m_bHotWordsMode ? int(m_listData.size()) : 1;
}

int TQSearchPopoverVC::numberOfRowsInTableView() const
{
    if (!m_bHotWordsMode)
        return int(m_suggets.size());
    int rows = 0;
    // The 1 is the section's header. With three history words the count is (1 + 1) + (1 + 3) = 6.
    for (const QVariant &s : m_listData)
        rows += 1 + int(s.toMap().value(QStringLiteral("cell")).toList().size());
    return rows;
}

// Walks the sections, with acc as the row of the current header. Item -1 means a header and {-2,
// -1} a row outside the list. With three history words, row 1 gives {0, 0}, row 2 gives {-1, 1}
// and row 4 gives {1, 1}. Suggestion rows come back unchecked as {row, 0}.
TQSearchPopoverVC::IndexPath TQSearchPopoverVC::indexSectionOfRow(int row) const
{
    if (!m_bHotWordsMode)
        return {row, 0};
    int acc = 0;
    for (int s = 0; s < m_listData.size(); ++s) {
        const int count = int(m_listData.at(s).toMap().value(QStringLiteral("cell")).toList().size());
        const int d = row - acc;
        if (d == 0)
            return {-1, s};
        if (d >= 1 && d <= count)
            return {d - 1, s};
        acc += count + 1;
    }
    return {-2, -1};
}

bool TQSearchPopoverVC::isRowASection(int row) const
{
    return m_bHotWordsMode && indexSectionOfRow(row).item == -1;
}

// Estimates the height by counting line breaks, with 20 after each word where the cell's own
// layout uses 15. In a width of 320, W is 310; three words of 80 by 20 bring x to 300, and 315
// passes W, so n becomes 1 and the height is 35 * 2 + 15 = 85. Without words it is 30.
int TQSearchPopoverVC::caculateHotwordsCellHeight() const
{
    const int W = (m_scroll ? m_scroll->parentWidget()->width() : 0) - 10;
    const int m = 15;
    int x = 0, n = 0, h = 0;
    for (const TQTagsModelPtr &word : m_hotWordsArr) {
        const QSize s = TQSearchHotWordItem::sizeOfWord(word ? word->keyword : QString());
        h = s.height();
        x = x + s.width() + m + 5;
        if (x + m >= W) {
            ++n;
            x = s.width() + m + 5;
        }
    }
    return (m + h) * (n + 1) + m;
}

int TQSearchPopoverVC::heightOfRow(int row) const
{
    if (!m_bHotWordsMode)
        return 45;
    const IndexPath p = indexSectionOfRow(row);
    if (p.item == -1)
        return 50;
    return p.section == 0 ? caculateHotwordsCellHeight() : 45;
}

QWidget *TQSearchPopoverVC::viewForRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

void TQSearchPopoverVC::reloadData()
{
    if (!m_listView)
        return;
    for (QWidget *w : std::as_const(m_rows)) {
        w->hide();
        // A rebuild can start inside a row's own click, as when its delete button is pressed, so
        // the row must outlive this call. Hiding it removes it from sight at once.
        w->deleteLater();
    }
    m_rows.clear();
    auto *clicks = new PopoverRowClicks(
        [this](QWidget *rowView) {
            // The row number is looked up at the time of the click; a widget already taken out of
            // m_rows gives -1 and is ignored.
            const qsizetype row = m_rows.indexOf(rowView);
            if (row >= 0)
                shouldSelectRow(int(row));
        },
        m_listView);
    const int width = qMax(100, view()->width());
    int y = 0;
    for (int row = 0; row < numberOfRowsInTableView(); ++row) {
        QWidget *cell = nullptr;
        if (!m_bHotWordsMode) {
            auto *s = new TQSearchSuggestCell(m_listView);
            s->setName(m_suggets.at(row));
            ViewLayer::setBackgroundColor(s, QColor(255, 204, 0));
            cell = s;
        } else {
            const IndexPath p = indexSectionOfRow(row);
            const QVariantMap section = m_listData.at(p.section).toMap();
            if (p.item == -1) {
                auto *h = new TQSearchHeaderView(m_listView);
                h->setUpUIWithData(section.value(QStringLiteral("header")).toMap());
                h->setDelegate(this);
                cell = h;
            } else if (p.section == 0) {
                auto *g = new TQSearchHotWordsCell(m_listView);
                g->setDelegate(this);
                // Sized before it gets its words, because the cell wraps its items by its current
                // width.
                g->resize(width, heightOfRow(row));
                g->setupUIWithData(m_hotWordsArr);
                cell = g;
            } else {
                auto *c = new TQSearchHisCell(m_listView);
                c->setUpUIWithData(m_searchHis.value(p.item));
                c->setDelegate(this);
                cell = c;
            }
        }
        cell->setGeometry(0, y, width, heightOfRow(row));
        cell->installEventFilter(clicks);
        cell->show();
        m_rows.append(cell);
        y += heightOfRow(row);
    }
    // The list view takes the summed height of the rows, which is what the scroll area scrolls
    // over; an empty list still gets a height of 1.
    m_listView->resize(width, qMax(1, y));
    emit reloaded();
}

bool TQSearchPopoverVC::shouldSelectRow(int row)
{
    if (!m_bHotWordsMode) {
        if (row < 0 || row >= m_suggets.size())
            return false;
        search(m_suggets.at(row), true);
        return true;
    }
    const IndexPath p = indexSectionOfRow(row);
    // Headers and the hot words row are refused here; a hot word arrives through didSelectHotWord
    // instead.
    if (p.section != 1 || p.item < 0 || p.item >= m_searchHis.size())
        return false;
    search(m_searchHis.at(p.item), true);
    return true;
}

void TQSearchPopoverVC::search(const QString &word, bool overMainPage)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(QStringLiteral("SearchNow"), nullptr,
                                                                {{QStringLiteral("word"), word}});
    // The save is asked for before the history is read again, as the opposite order could bring
    // back a list without this word. The task holds its own copy of the word.
    TQDBHelper::later([word] { TQSearchHistoryDB::SaveSearchHistory(word); });
    readHistory();
    auto page = std::make_shared<TQSearchMainViewController>(word);
    if (overMainPage)
        TQInterfaceSkipManager::shared()->insertAboverMainVC(page);
    else
        TQInterfaceSkipManager::shared()->insertAboverVC(page);
}

void TQSearchPopoverVC::didSelectHotWord(const QString &word)
{
    // Moves the word to the front without a duplicate: a, b, c with c chosen becomes c, a, b. The
    // rows change when the history read started by search comes back.
    m_searchHis.removeAll(word);
    m_searchHis.prepend(word);
    search(word, false);
}

void TQSearchPopoverVC::clearAllSearchHis()
{
    TQDBHelper::later([] { TQSearchHistoryDB::DeleteAllSearchHistory(); });
    // The list in memory is emptied and redrawn at once, without waiting for the database; the
    // read at the end then brings in what is stored.
    m_searchHis.clear();
    rebuildListData();
    reloadData();
    readHistory();
}

void TQSearchPopoverVC::deleteAHistory(const QString &word)
{
    TQDBHelper::later([word] { TQSearchHistoryDB::DeleteASearchHistory(word); });
    // The word belongs to the cell whose button was clicked. It stays valid through the redraw
    // because reloadData deletes old rows later, not immediately.
    m_searchHis.removeAll(word);
    rebuildListData();
    reloadData();
    readHistory();
}
