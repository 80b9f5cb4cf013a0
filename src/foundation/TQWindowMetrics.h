#pragma once
// The main window's size as the pages below the window read it: they choose their wide layout
// when the window is exactly 1800 wide. The main window registers itself once it exists.
#include <QPointer>
#include <QWidget>

namespace TQWindowMetrics {
constexpr int kSmallWidth = 1192;
constexpr int kSmallHeight = 720;
constexpr int kLargeWidth = 1800;
constexpr int kLargeHeight = 1000;

void setMainWindow(QWidget *window);
QWidget *mainWindow();
// The main window's frame width; 0 before the window exists.
int mainWindowWidth();
// True when the main window is exactly the large width.
bool isLargeWindow();
} // namespace TQWindowMetrics
