#pragma once
// Owns one window that is built on first request, then told it has loaded.
#include "foundation/NSWindow.h"
#include <QObject>
#include <QPointer>

class NSWindowController : public QObject
{
    Q_OBJECT
public:
    explicit NSWindowController(QObject *parent = nullptr);
    ~NSWindowController() override;

    // Builds the window on the first call (loadWindow, then windowDidLoad).
    NSWindow *window();
    bool isWindowLoaded() const { return !m_window.isNull(); }

    // Shows the window and brings it to the front.
    void showWindow();
    void close();

protected:
    // Makes the window; the default is an empty NSWindow.
    virtual NSWindow *loadWindow();
    virtual void windowDidLoad() {}

private:
    QPointer<NSWindow> m_window;
    bool m_loading = false;
};
