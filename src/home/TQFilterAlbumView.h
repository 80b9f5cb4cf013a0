#pragma once
// A bar of text tabs separated by thin lines, one tab selected; a click tells the owner its index.
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class TQButton;

class TQSwitchFilterDelegate
{
public:
    virtual ~TQSwitchFilterDelegate() = default;
    virtual void switchFilter(qint64 index) = 0;
};

class TQFilterAlbumView : public QWidget
{
    Q_OBJECT
public:
    explicit TQFilterAlbumView(QWidget *parent = nullptr);
    static TQFilterAlbumView *FilterAlbumView(const QStringList &titles);

    void setFilters(const QStringList &titles);
    void setDelegate(TQSwitchFilterDelegate *delegate) { m_delegate = delegate; }
    const QList<TQButton *> &filteBtns() const { return m_filteBtns; }
    const QList<QWidget *> &separators() const { return m_separators; }
    // The click handler of the tab buttons.
    void filterClick(TQButton *sender);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTabs();
    QList<int> fittedWidths() const;

    TQSwitchFilterDelegate *m_delegate = nullptr;
    QList<TQButton *> m_filteBtns;
    QList<QWidget *> m_separators;
    QList<int> m_widths;
};
