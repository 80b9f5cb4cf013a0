#pragma once
// Window chrome helpers.
class QWidget;

class TQFunc
{
public:
    // Hides or shows the window's close, minimise and zoom buttons.
    static void CornerState(bool hidden, QWidget *window);
};
