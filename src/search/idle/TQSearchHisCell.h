// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A history row of the table search popover.
#include <QWidget>

class QLabel;
class QPushButton;
class TQBaseTextField;

class TQSearchHisCellDelegate
{
public:
    virtual ~TQSearchHisCellDelegate() = default;
    virtual void deleteAHistory(const QString &word) = 0;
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
