#pragma once
// The rows of the table search popover (TQSearchPopoverVC): section headers, the hot-word
// grid, history rows, suggestion rows and an empty song row.
#include "search/TQTagsModel.h"

#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPushButton;
class TQBaseTextField;

class TQSearchHeaderViewDelegate
{
public:
    virtual ~TQSearchHeaderViewDelegate() = default;
    virtual void clearAllSearchHis() = 0;
};

class TQSearchHotWordsCellDelegate
{
public:
    virtual ~TQSearchHotWordsCellDelegate() = default;
    virtual void didSelectHotWord(const QString &word) = 0;
};

class TQSearchHisCellDelegate
{
public:
    virtual ~TQSearchHisCellDelegate() = default;
    virtual void deleteAHistory(const QString &word) = 0;
};

// A section's title, with a button when the section has one ("清空").
class TQSearchHeaderView : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchHeaderView(QWidget *parent = nullptr);
    // {"title", "btnTitle", "btnSel"}: an empty button title hides the button.
    void setUpUIWithData(const QVariantMap &header);
    void setDelegate(TQSearchHeaderViewDelegate *delegate) { m_delegate = delegate; }
    void clearSearchHis();
    TQBaseTextField *titleLb() const { return m_titleLb; }
    QPushButton *actionBtn() const { return m_actionBtn; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_titleLb = nullptr;
    QPushButton *m_actionBtn = nullptr;
    QString m_selector;
    TQSearchHeaderViewDelegate *m_delegate = nullptr;
};

// One hot word of the grid.
class TQSearchHotWordItem : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchHotWordItem(QWidget *parent = nullptr);
    void setName(const QString &name);
    TQBaseTextField *nameLb() const { return m_nameLb; }
    // The size the word takes in a plain text field sized to fit.
    static QSize sizeOfWord(const QString &word);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_nameLb = nullptr;
};

// The hot words as a grid; a click hands the word to the delegate.
class TQSearchHotWordsCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchHotWordsCell(QWidget *parent = nullptr);
    void setupUIWithData(const QList<TQTagsModelPtr> &words);
    void setDelegate(TQSearchHotWordsCellDelegate *delegate) { m_delegate = delegate; }
    const QList<TQSearchHotWordItem *> &items() const { return m_items; }
    void selectItem(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutItems();
    QList<TQTagsModelPtr> m_words;
    QList<TQSearchHotWordItem *> m_items;
    TQSearchHotWordsCellDelegate *m_delegate = nullptr;
};

// A history word with a play mark and a delete button.
class TQSearchHisCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchHisCell(QWidget *parent = nullptr);
    void setUpUIWithData(const QString &word);
    void setDelegate(TQSearchHisCellDelegate *delegate) { m_delegate = delegate; }
    void clearAHis();
    TQBaseTextField *searchHisLb() const { return m_searchHisLb; }
    QPushButton *deleteButton() const { return m_delete; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_icon = nullptr;
    TQBaseTextField *m_searchHisLb = nullptr;
    QPushButton *m_delete = nullptr;
    QString m_word;
    TQSearchHisCellDelegate *m_delegate = nullptr;
};

class TQSearchSuggestCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchSuggestCell(QWidget *parent = nullptr);
    void setName(const QString &name);
    TQBaseTextField *nameLb() const { return m_nameLb; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_nameLb = nullptr;
};

// An empty row; nothing shows it.
class TQSearchSongCell : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
