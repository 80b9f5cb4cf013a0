#pragma once
// The push button of every page: normal, hover and selected images named by the caller, a title
// it colours itself (grey, white while hovered, accent while selected) and a traditional mode
// without hover.
#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <functional>
#include <optional>

class TQHoverTracker;

class TQButton : public QAbstractButton
{
    Q_OBJECT
public:
    using Action = std::function<void(TQButton *sender)>;
    // Where the image stands against the title.
    enum class ImagePosition { ImageOnly, ImageLeft, ImageRight, ImageAbove };
    // The button type the factories give (the platform's "momentary change").
    static constexpr int kMomentaryChange = 5;

    explicit TQButton(QWidget *parent = nullptr);

    static TQButton *buttonWithNormalImage(const QString &normalImage, const QString &hoverImage,
                                           const QString &selectedImage, QObject *target, Action action);
    static TQButton *buttonWithImage(const QString &imageName, QObject *target, Action action, bool isBorder);
    static TQButton *buttonWithTitle(const QString &title, QObject *target, Action action, bool isBorder);
    static TQButton *buttonWithTitle(const QString &title, QObject *target, Action action, bool isBorder,
                                     Qt::Alignment align, const QColor &textColor, const std::optional<QFont> &font);
    static TQButton *buttonWithTitle(const QString &title, QObject *target, Action action, bool isBorder,
                                     Qt::Alignment align, const QColor &textColor, const std::optional<QFont> &font,
                                     bool isTraditionMode);

    // The button's own selected state (not the checked state).
    void setSelected(bool selected);
    bool selected() const { return m_selected; }
    // Shows the normal image at once, whatever the selected state.
    void refreshImageNow();

    void setTarget(QObject *target, Action action);

    // Plain stored values: setting them redraws nothing.
    void setNormalImageName(const QString &name) { m_normalImageName = name; }
    QString normalImageName() const { return m_normalImageName; }
    void setHoverImageName(const QString &name) { m_hoverImageName = name; }
    QString hoverImageName() const { return m_hoverImageName; }
    void setSelectedImageName(const QString &name) { m_selectedImageName = name; }
    QString selectedImageName() const { return m_selectedImageName; }
    void setNormalTitle(const QString &title) { m_normalTitle = title; }
    QString normalTitle() const { return m_normalTitle; }
    void setSelectedTitle(const QString &title) { m_selectedTitle = title; }
    QString selectedTitle() const { return m_selectedTitle; }
    void setAlign(Qt::Alignment align) { m_align = align; }
    Qt::Alignment align() const { return m_align; }
    // The title's own font; unset means the button's font.
    void setTitleFont(const std::optional<QFont> &font) { m_font = font; }
    std::optional<QFont> titleFont() const { return m_font; }
    void setIsTraditionMode(bool on);
    bool isTraditionMode() const { return m_traditionMode; }

    void setBordered(bool bordered);
    bool isBordered() const { return m_bordered; }
    void setButtonType(int type) { m_buttonType = type; }
    int buttonType() const { return m_buttonType; }
    void setImagePosition(ImagePosition position);
    ImagePosition imagePosition() const { return m_imagePosition; }

    // What is on screen now: the image's name (empty: none) and the title's colour.
    QString shownImageName() const { return m_shownImage; }
    QColor titleColor() const;

    static QColor greyColor() { return QColor(171, 171, 171); }
    static QColor accentColor() { return QColor(215, 171, 114); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(const QString &name);
    void drawTitle(const QColor &color);
    void hoverChanged(bool entered);

    bool m_selected = false;
    QString m_normalImageName, m_hoverImageName, m_selectedImageName;
    QString m_normalTitle, m_selectedTitle;
    Qt::Alignment m_align = Qt::AlignCenter;
    std::optional<QFont> m_font;
    bool m_traditionMode = false;
    bool m_bordered = false;
    int m_buttonType = kMomentaryChange;
    ImagePosition m_imagePosition = ImagePosition::ImageOnly;
    QString m_shownImage;
    TQHoverTracker *m_hover = nullptr;
    QPointer<QObject> m_target;
    bool m_hasTarget = false;
    Action m_action;
};
