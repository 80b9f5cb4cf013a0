#pragma once
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;

// A progress panel laid over a view: an indeterminate spinner or a custom view (a toast's label)
// on a rounded dark bezel. It never takes mouse input, so the view below stays usable.
class TQProgressHUD : public QWidget
{
    Q_OBJECT
public:
    enum Mode { Indeterminate, CustomView };

    // Creates a panel over `view`, above its other children, and shows it.
    static TQProgressHUD *showHUDAddedTo(QWidget *view, bool animated);
    // Hides every panel on `view` that is not already on its way out; returns how many.
    static int hideAllHUDsForView(QWidget *view, bool animated);
    // Panels on `view` that are shown and not hiding.
    static QList<TQProgressHUD *> HUDsForView(QWidget *view);

    explicit TQProgressHUD(QWidget *view);
    ~TQProgressHUD() override;

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    void setCustomView(QWidget *view); // taken over by the panel
    QWidget *customView() const { return m_customView; }
    void setMargin(int margin);
    int margin() const { return m_margin; }
    // Offsets of the bezel's centre from the view's centre.
    void setYOffset(int offset);
    int yOffset() const { return m_yOffset; }
    void setXOffset(int offset);
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimated(bool animated, int delayMs);
    bool isHiding() const { return m_hiding; }

    // Where the bezel stands in the view; the panel is just that big.
    QRect bezelRect() const;

    static constexpr int kAnimationMs = 200;

signals:
    void wasHidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void relayout();
    void finishHide();
    QSize contentSize() const;

    Mode m_mode = Indeterminate;
    QPointer<QWidget> m_customView;
    int m_margin = 20;
    int m_yOffset = 0;
    int m_xOffset = 0;
    bool m_removeOnHide = false;
    bool m_hiding = false;
    int m_spinStep = 0;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QTimer *m_spinTimer = nullptr;
    QTimer *m_delayedHide = nullptr;
};
