#pragma once
// A top-level window with a content view. With a transparent title bar it drops the system
// frame and draws its own three title-bar buttons (close, minimise, zoom) at the top left;
// with a full-size content view the content runs under that title bar.
#include <QWidget>

class QAbstractButton;
class QLabel;

class NSWindow : public QWidget
{
    Q_OBJECT
public:
    enum ButtonType { CloseButton = 0, MiniaturizeButton = 1, ZoomButton = 2 };
    static constexpr int kTitleBarHeight = 28;

    explicit NSWindow(QWidget *parent = nullptr);

    QWidget *contentView() const { return m_contentView; }
    // The window owns the view from now on; the old one is deleted.
    void setContentView(QWidget *view);

    // Holds the three standard buttons as its first three children, then the title.
    QWidget *titleBarView() const { return m_titleBar; }
    QAbstractButton *standardWindowButton(ButtonType type) const;

    void setTitle(const QString &title);
    QString title() const { return windowTitle(); }

    void setTitleVisible(bool visible);
    bool isTitleVisible() const { return m_titleVisible; }
    void setTitlebarAppearsTransparent(bool transparent);
    bool titlebarAppearsTransparent() const { return m_transparent; }
    void setFullSizeContentView(bool on);
    bool isFullSizeContentView() const { return m_fullSize; }

    // Centres the window on its screen.
    void center();
    // Lays the title bar out again (after its buttons were shown or hidden).
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_titleBar = nullptr;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_contentView = nullptr;
    QAbstractButton *m_buttons[3] = {nullptr, nullptr, nullptr};
    bool m_titleVisible = true;
    bool m_transparent = false;
    bool m_fullSize = false;
};
