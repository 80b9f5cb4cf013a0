#pragma once
// The home page's view: one table row per layout name, each shown by the row kind its name
// picks, as high as the height rule says for the current window.
#include "foundation/TQBaseView.h"
#include "foundation/TQTableView.h"
#include "home/TQHomePageData.h"

class TQRecommendView : public TQBaseView, public TQTableViewDataSource
{
    Q_OBJECT
public:
    enum class RowKind { Carousel, SongSheet, Singles, Albums, MiddleBanners, Common };

    explicit TQRecommendView(QWidget *parent = nullptr);
    ~TQRecommendView() override;

    TQTableView *recommendView() const { return m_table; }
    QScrollArea *scrollView() const { return m_table; }

    void setLayoutNames(const QStringList &names) { m_layoutNames = names; }
    QStringList layoutNames() const { return m_layoutNames; }
    void setRecommendData(const QHash<QString, TQHomeRowData> &data);
    const QHash<QString, TQHomeRowData> &recommendData() const { return m_recommendData; }

    static RowKind rowKindForName(const QString &name);
    // The large layout: the main window exactly 1800 wide.
    static bool isLarge();

    // Scrolls the table one point further down (after each change of the main page).
    void tableViewMove();
    // After a resize of the window every row is measured again.
    void InfoNotificationAction();

    int numberOfRows(TQTableView *table) override;
    int heightOfRow(TQTableView *table, int row) override;
    QWidget *viewForRow(TQTableView *table, int row) override;
    bool shouldSelectRow(TQTableView *, int) override { return false; }

signals:
    // The rows are in place after new data or a re-measure.
    void rowsLaidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQTableView *m_table = nullptr;
    QStringList m_layoutNames;
    QHash<QString, TQHomeRowData> m_recommendData;
};
