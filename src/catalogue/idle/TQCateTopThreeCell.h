// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
#include <QWidget>

class TQButton;

class TQRetractCellDelegate
{
public:
    virtual ~TQRetractCellDelegate() = default;
    virtual void retractCell(bool collapse) = 0;
};

// The collapse row: a "收起" button that flips the row's state and tells its delegate.
class TQCateTopThreeCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQCateTopThreeCell";
    explicit TQCateTopThreeCell(QWidget *parent = nullptr);
    static TQCateTopThreeCell *cellWithTableView(QWidget *table);
    void setDelegate(TQRetractCellDelegate *delegate) { m_delegate = delegate; }
    void upDown();
    bool isRetracted() const { return m_isHidden; }
    TQButton *button() const { return m_button; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool m_isHidden = false;
    TQRetractCellDelegate *m_delegate = nullptr;
    TQButton *m_button = nullptr;
};
