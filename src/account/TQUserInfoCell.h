#pragma once
// The user popover's rows, 46 x 260.
#include "account/TQCellReuse.h"

#include <QWidget>

class TQBaseTextField;
class TQTapTextFeild;

// Rows with an arrow and a bottom line that light up under the pointer.
class TQUserHoverCell : public QWidget
{
    Q_OBJECT
public:
    TQBaseTextField *title() const { return m_title; }

protected:
    TQUserHoverCell(int titleWidth);
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    virtual void hoverChanged(bool) {}


    TQBaseTextField *m_title = nullptr;
    QWidget *m_arrow = nullptr;
    QWidget *m_line = nullptr;
};

// "会员中心" with the membership's end date, refreshed on "LoginSuccessFixDate".
class TQUserInfoOneCell : public TQUserHoverCell
{
    Q_OBJECT
public:
    TQUserInfoOneCell();
    ~TQUserInfoOneCell() override;
    static TQUserInfoOneCell *cellWithTableView(TQTableView *table);
    TQTapTextFeild *openM() const { return m_openM; }
    void loginSuccess();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOpenM();

    TQTapTextFeild *m_openM = nullptr;
};

// A plain row; "关注公众号" shows the QR code while the pointer is over it.
class TQUserInfoTwoCell : public TQUserHoverCell
{
    Q_OBJECT
public:
    TQUserInfoTwoCell();
    static TQUserInfoTwoCell *cellWithTableView(TQTableView *table);
    void setRow(qint64 row) { m_row = row; }
    qint64 row() const { return m_row; }

protected:
    void hoverChanged(bool entered) override;

private:
    qint64 m_row = 0;
};

class TQUserExitCell : public QWidget
{
    Q_OBJECT
public:
    TQUserExitCell();
    static TQUserExitCell *cellWithTableView(TQTableView *table);
    TQBaseTextField *title() const { return m_title; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_title = nullptr;
};
