// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A section header row of the table search popover, with a button when the section has one.
#include <QVariantMap>
#include <QWidget>

class QPushButton;
class TQBaseTextField;

class TQSearchHeaderViewDelegate
{
public:
    virtual ~TQSearchHeaderViewDelegate() = default;
    virtual void clearAllSearchHis() = 0;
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
