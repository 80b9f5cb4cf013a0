/*
 * Declares a message row that knows its message only by row number and hands a delete press to a
 * delegate, which does the deleting.
 */
#pragma once
// One row of the message centre: the message's title and its delete button.
#include "account/TQNotiFrameModel.h"

#include <QWidget>

class TQBaseTextField;
class TQButton;
class TQTableView;

class TQNotiCellDelegate
{
public:
    virtual ~TQNotiCellDelegate() = default;
    // The index is the row number last given to setIndex; it goes stale if rows move without a
    // reload.
    virtual void deleteNoti(qint64 index) = 0;
};

class TQNotiCell : public QWidget
{
    Q_OBJECT
public:
    TQNotiCell();

    static TQNotiCell *cellWithTableView(TQTableView *table);

    void setFrameModel(const TQNotiFrameModelPtr &frame);
    void setIndex(qint64 index) { m_index = index; }
    qint64 index() const { return m_index; }
    void setDelegate(TQNotiCellDelegate *delegate) { m_delegate = delegate; }

    TQBaseTextField *notiText() const { return m_notiText; }
    TQButton *deleteButton() const { return m_deleteBtn; }
    // The delete button's action.
    void deleteClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    TQBaseTextField *m_notiText = nullptr;
    TQButton *m_deleteBtn = nullptr;
    QWidget *m_line = nullptr;
    qint64 m_index = 0;
    // Not owned; null until setDelegate is called, and a press is ignored while it is.
    TQNotiCellDelegate *m_delegate = nullptr;
};
