// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A second search popover built as one table: a grid of hot words and the history with
// "清空" and a delete button per word, or the suggestions for the typed text. A choice posts
// "SearchNow", saves the word and opens its result page.
#include "foundation/TQViewController.h"
#include "search/idle/TQSearchHeaderView.h"
#include "search/idle/TQSearchHisCell.h"
#include "search/idle/TQSearchHotWordsCell.h"
#include "search/idle/TQSearchSongCell.h"
#include "search/idle/TQSearchSuggestCell.h"

#include <QStringList>
#include <QVariantList>

class QScrollArea;

class TQSearchPopoverVC : public TQViewController,
                          public TQSearchHotWordsCellDelegate,
                          public TQSearchHeaderViewDelegate,
                          public TQSearchHisCellDelegate
{
    Q_OBJECT
public:
    struct IndexPath
    {
        int item = -1; // -1: the section's header
        int section = 0;
    };

    TQSearchPopoverVC();

    void reloadPopView(const QString &text);
    void didSelectHotWord(const QString &word) override;
    void clearAllSearchHis() override;
    void deleteAHistory(const QString &word) override;
    // viewDidAppear: the history is read again once hot words exist.
    void viewDidAppear();

    bool bHotWordsMode() const { return m_bHotWordsMode; }
    const QList<TQTagsModelPtr> &hotWordsArr() const { return m_hotWordsArr; }
    const QStringList &suggets() const { return m_suggets; }
    const QStringList &searchHis() const { return m_searchHis; }
    const QVariantList &listData() const { return m_listData; }

    int numberOfSectionsInTableView() const;
    int numberOfRowsInTableView() const;
    IndexPath indexSectionOfRow(int row) const;
    bool isRowASection(int row) const;
    int heightOfRow(int row) const;
    int caculateHotwordsCellHeight() const;
    // A click on a row: true when the row may be selected (and its choice was made).
    bool shouldSelectRow(int row);
    QWidget *viewForRow(int row) const;

signals:
    void reloaded();

protected:
    void viewDidLoad() override;

private:
    void readHistory();
    void rebuildListData();
    void reloadData();
    void search(const QString &word, bool overMainPage);

    QScrollArea *m_scroll = nullptr;
    QWidget *m_listView = nullptr;
    QList<QWidget *> m_rows;
    QVariantList m_listData;
    bool m_bHotWordsMode = true;
    bool m_hasHotWords = false;
    QList<TQTagsModelPtr> m_hotWordsArr;
    QStringList m_suggets;
    QStringList m_searchHis;
    quint64 m_historyRead = 0;
    quint64 m_generation = 0;
};
