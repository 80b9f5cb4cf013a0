// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
// An empty cell of the category list views.
#include <QWidget>

class TQCategorySubCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *kIdentity = "TQCategorySubCell";
    using QWidget::QWidget;
    static TQCategorySubCell *cellWithTableView(QWidget *table);
};
