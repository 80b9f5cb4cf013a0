/*
 * Builds a dark window with a title strip, a close button and a wrapped message, and keeps the
 * three placed as the window changes size. The constructor makes the controls in the window's
 * content view, then hands them to a layout helper that watches that view for resizes. Clicking
 * the button closes the window through closeTheWindow().
 */
#include "controls/idle/TQAlert.h"

#include "controls/TQButton.h"
#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QEvent>

namespace {
// Strip across the top, close button at its right, message in the space below.
class AlertLayout : public QObject
{
public:
    // Being a child of the content view, the helper lives as long as the view it watches. It
    // places everything once right away, without waiting for a first resize.
    AlertLayout(QWidget *content, QWidget *strip, QWidget *close, QWidget *message)
        : QObject(content)
        , m_content(content)
        , m_strip(strip)
        , m_close(close)
        , m_message(message)
    {
        content->installEventFilter(this);
        apply();
    }
    void apply()
    {
        const int w = m_content->width();
        m_strip->setGeometry(0, 0, w, TQAlert::kStripHeight);
        // At a width of 400 the button lands at x = 366, y = 16. These are strip coordinates, as
        // the button is the strip's child.
        m_close->setGeometry(w - 16 - 18, (TQAlert::kStripHeight - 18) / 2, 18, 18);
        // The message keeps 20 free on each side; qMax stops a small window from giving a negative
        // size.
        m_message->setGeometry(20, TQAlert::kStripHeight, qMax(0, w - 40),
                               qMax(0, m_content->height() - TQAlert::kStripHeight));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_content && event->type() == QEvent::Resize)
            apply();
        // False lets the content view handle the resize itself as well.
        return false;
    }

private:
    QWidget *m_content, *m_strip, *m_close, *m_message;
};
} // namespace

TQAlert::TQAlert(const QString &title, const QString &message, const QStringList &, QObject *parent)
    : NSWindowController(parent)
{
    QWidget *content = window()->contentView();

    m_title = TQTool::unBorderEditTextField(content);
    m_title->setStringValue(title);
    m_title->setBackgroundColor(QColor(61, 61, 61, 128));
    m_title->setTextColor(Qt::white);
    m_title->setAlignment(Qt::AlignCenter);

    const QString close = QStringLiteral("icn_button_titlebar_close_normal");
    TQButton *button = TQButton::buttonWithNormalImage(close, close, close, this,
                                                       [this](TQButton *) { closeTheWindow(); });
    button->setParent(m_title);
    m_close = button;

    m_message = TQTool::unBorderEditTextField(content);
    m_message->setStringValue(message);
    m_message->setBackgroundColor(Qt::transparent);
    m_message->setTextColor(Qt::white);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);

    // Comes last because the helper places all three controls in its constructor.
    new AlertLayout(content, m_title, m_close, m_message);
}

NSWindow *TQAlert::loadWindow()
{
    // The window the "TQAlert" interface file describes: small and dark.
    auto *w = new NSWindow;
    w->setObjectName(QStringLiteral("TQAlert"));
    w->resize(400, 200);
    ViewLayer::setBackgroundColor(w->contentView(), QColor(40, 40, 40));
    return w;
}

void TQAlert::closeTheWindow()
{
    if (isWindowLoaded())
        window()->close();
}
