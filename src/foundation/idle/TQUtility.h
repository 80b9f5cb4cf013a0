// Idle: nothing in the program creates or calls this (see CONTRIBUTING.md).
#pragma once
class QWidget;

class TQUtility
{
public:
    // A new plain view without background; the caller colours, sizes and places it.
    static QWidget *line(QWidget *parent = nullptr);
};
