// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// A suggestion row of the table search popover.
#include <QWidget>

class TQBaseTextField;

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
