#pragma once
// An empty row of the table search popover; nothing shows it.
#include <QWidget>

class TQSearchSongCell : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
