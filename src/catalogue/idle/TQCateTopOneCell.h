// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// A cell of the category list views that says "全部".
#include <QWidget>

class TQCateTopOneCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQCateTopOneCell";
    explicit TQCateTopOneCell(QWidget *parent = nullptr);
    static TQCateTopOneCell *cellWithTableView(QWidget *table);
};
