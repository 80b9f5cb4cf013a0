#pragma once
#include <QObject>
#include <functional>

class QWidget;

// Work kept off the launch: runs once, in the turn after `view` is first drawn (a Paint event
// reaches it), so nothing of it holds up the first frame. Dropped when `context` goes first.
namespace TQFirstFrame {
void then(QWidget *view, QObject *context, std::function<void()> work);
}
