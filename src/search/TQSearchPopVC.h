#pragma once
// The search popover under the title bar's search box: hot words and the search history, or
// the service's suggestions for the typed text. It lies inside the window over the pages, so
// the keyboard stays in the search box while the user types.
#include "foundation/TQViewController.h"
#include "search/TQSearchHistoryItem.h"
#include "search/TQTagsModel.h"

#include <QJsonObject>
#include <QPointer>
#include <QStringList>
#include <functional>

class QScrollArea;
class TQCollectionItem;

class TQSearchPopVC : public TQViewController, public TQSearchHistoryItemDelegate
{
    Q_OBJECT
public:
    TQSearchPopVC();
    ~TQSearchPopVC() override;

    void request_NormalData();
    void reloadPopView(const QString &text);
    void deleteSearchHistoryStr(const QString &word) override;
    // The texts of a suggestion reply's "content" -> "suggest", in order (none when absent).
    static QStringList suggestionsOfReply(const QJsonObject &reply);

    // NO: hot words and history; YES: suggestions.
    bool isSearch() const { return m_isSearch; }
    const QList<TQTagsModelPtr> &tags() const { return m_tags; }
    const QStringList &historys() const { return m_historys; }
    const QStringList &suggets() const { return m_suggets; }

    // The list: two sections (hot words, history) or one (suggestions, or the one "none" item).
    int numberOfSections() const { return m_isSearch ? 1 : 2; }
    int numberOfItems(int section) const;
    TQCollectionItem *itemAt(int section, int index) const;
    // A click on an item: its word is saved, its result page pushed and the popover closed.
    void selectItem(int section, int index);

    // Shows the popover at `size` under `rect` of `anchor`, inside the anchor's window; a click
    // anywhere but the popover and the anchor closes it, and so does Escape. `didClose` runs once
    // per showing, when it closes.
    void showBelow(QWidget *anchor, const QRect &rect, const QSize &size, std::function<void()> didClose);
    void hidePopover();
    bool isShown() const;
    // The frame the popover shows in (null before the first showing).
    QWidget *frameView() const { return m_frame; }

signals:
    void reloaded();
    void shownChanged(bool shown);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadData();
    void readHistory();
    QString wordAt(int section, int index) const;

    bool m_isSearch = false;
    QList<TQTagsModelPtr> m_tags;
    QStringList m_historys;
    quint64 m_historyRead = 0;
    QStringList m_suggets;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_searchView = nullptr;
    QList<QList<TQCollectionItem *>> m_items;
    // Every request takes a new number and only the latest one's reply is shown: an older
    // text's suggestions never replace a newer text's, nor the hot words asked for after them.
    quint64 m_generation = 0;

    QPointer<QWidget> m_frame;
    QPointer<QWidget> m_anchor;
    std::function<void()> m_didClose;
};
