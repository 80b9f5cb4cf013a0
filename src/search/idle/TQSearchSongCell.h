// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// An empty row of the table search popover; nothing shows it.
#include <QWidget>

class TQSearchSongCell : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};
