// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A table cell for the queue list; the panel itself uses TQPlayListItem rows.
#include <QWidget>

class TQBaseTextField;
class TQTableView;

class TQPlayListCell : public QWidget
{
    Q_OBJECT
public:
    explicit TQPlayListCell(QWidget *parent = nullptr);
    // The table's reusable cell "TQPlayListCell", or a new one with that identifier.
    static TQPlayListCell *cellWithTableView(TQTableView *table);
    TQBaseTextField *label() const { return m_label; }

private:
    TQBaseTextField *m_label = nullptr;
};
