/*
 * Builds the whole menu once, in the constructor, and shows it at once. The bubble takes the
 * screen's size first, then a panel sized from the widest title and the row count is placed in it
 * and filled with a background, buttons and separator lines. A button click goes through click()
 * to the delegate, while a press that no button takes ends in mousePressEvent and hides the
 * bubble.
 */
#include "controls/idle/TQBubble.h"

#include "controls/bubble/TQPopViewDelegate.h"
#include "controls/slider/Helpers.h"
#include "foundation/ViewLayer.h"
#include "platform/NSImage.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {
const char kRowTag[] = "cwRowTag";
constexpr int kRowHeight = 30;

// The panel background: left cap half the image, a 10-point middle stretched, 10-point right cap.
QPixmap stretchedBackground(const QSize &size)
{
    const QPixmap image = NSImage::imageNamed(QStringLiteral("popover_background"));
    if (image.isNull() || size.isEmpty())
        return {};
    const QSize is = image.deviceIndependentSize().toSize();
    const qreal dpr = image.devicePixelRatio();
    // An image 40 wide splits into 20, 10 and 10; one 25 wide into 12, 10 and 3. The later parts
    // shrink first, so the three never add up to more than the image.
    const int left = is.width() / 2;
    const int middle = qMin(10, qMax(0, is.width() - left));
    const int right = qMin(10, qMax(0, is.width() - left - middle));
    const auto part = [&](int x, int w) {
        // copy() counts device pixels, so point positions are scaled by the pixel ratio.
        return w > 0 ? image.copy(QRect(qRound(x * dpr), 0, qRound(w * dpr), image.height())) : QPixmap();
    };
    QPixmap out(size);
    out.fill(Qt::transparent);
    QPainter p(&out);
    Helpers::drawThreePartImage(&p, QRectF(QPointF(0, 0), QSizeF(size)), part(0, left), part(left, middle),
                                part(is.width() - right, right), false);
    return out;
}
} // namespace

TQBubble::TQBubble(const QStringList &list, bool firstIsDescription, double width, QWidget *parent)
    : QWidget(parent)
    , isIntro(firstIsDescription)
    , buddleWidth(width)
    , m_list(list)
{
    build();
}

QSizeF TQBubble::string(const QString &text, const QFont &font, const QSizeF &maxSize)
{
    // An invalid size, such as a default QSizeF, stands for no practical limit.
    const QRectF bound(QPointF(0, 0), maxSize.isValid() ? maxSize : QSizeF(1e6, 1e6));
    return QFontMetricsF(font).boundingRect(bound, Qt::TextWordWrap, text).size();
}

int TQBubble::tagOf(const QPushButton *button)
{
    return button->property(kRowTag).toInt();
}

void TQBubble::build()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    resize(screen ? screen->size() : QSize(1440, 900));

    QFont font;
    font.setPixelSize(15);
    // With no titles this gives -100 + 20, which is raised to a width of 0.
    qreal widest = -100;
    for (const QString &title : std::as_const(m_list))
        widest = qMax(widest, string(title, font, QSizeF(1e6, 1e6)).width());
    const int panelWidth = qMax(0, qRound(widest + 20));
    // Three rows give 105: 90 for the rows, 5 above them and 10 below.
    const int panelHeight = int(m_list.size()) * kRowHeight + 15;

    auto *panel = new QWidget(this);
    panel->resize(panelWidth, panelHeight);
    m_popView = panel;
    // Needs both m_popView and the bubble's height, so it comes after the resize and the
    // assignment.
    setPosition(m_position);

    m_bgImageView = new QLabel(panel);
    m_bgImageView->setGeometry(panel->rect());
    m_bgImageView->setPixmap(stretchedBackground(panel->size()));
    m_bgImageView->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    // Rows from the container's bottom edge up, 10 above the panel's bottom.
    const int rowsHeight = panelHeight - 15;
    m_rows = new QWidget(panel);
    m_rows->setGeometry(0, panelHeight - 10 - rowsHeight, panelWidth, rowsHeight);
    for (int i = 0; i < m_list.size(); ++i) {
        auto *button = new QPushButton(m_list.at(i), m_rows);
        button->setProperty(kRowTag, i);
        // With three rows, row 0 lands at y 60 and row 2 at y 0.
        button->setGeometry(0, rowsHeight - kRowHeight * (i + 1), panelWidth + 10, kRowHeight);
        connect(button, &QPushButton::clicked, this, [this, button] { click(button); });
        m_buttonArray.append(button);
        if (i + 1 < m_list.size()) {
            // A line just under the top of this row, i.e. between it and the next one up.
            auto *sep = new QWidget(m_rows);
            ViewLayer::setBackgroundColor(sep, Qt::red);
            const int topUp = kRowHeight * i + kRowHeight; // bottom-up top of this row
            sep->setGeometry(3, rowsHeight - (topUp - 1) - 1, panelWidth + 4, 1);
            m_separators.append(sep);
        }
    }
    show();
}

void TQBubble::setPosition(const QPointF &position)
{
    m_position = position;
    if (!m_popView)
        return;
    // In a bubble 900 high, a panel 105 high at the default (100, 100) gets its top at 900 - 100 -
    // 105 = 695.
    const QSize s = m_popView->size();
    m_popView->setGeometry(qRound(position.x()), qRound(height() - position.y() - s.height()), s.width(), s.height());
}

void TQBubble::click(QPushButton *button)
{
    if (m_delegate)
        m_delegate->popView(this, tagOf(button), button->text());
}

void TQBubble::maskClick()
{
    hide();
}

void TQBubble::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    maskClick();
}
