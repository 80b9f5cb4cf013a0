/*
 * Draws and runs a push button whose look follows two inputs: the selected state set by the owner
 * and the hover reported by a TQHoverTracker. Both end in showImage() and drawTitle(), which
 * change the shown image name and the title's attributes; paintEvent() and sizeHint() then read
 * those back. While the button is selected the tracker reports nothing, so hover cannot overwrite
 * the selected look. The factories set up the target, the action and the first look.
 */
#include "controls/TQButton.h"

#include "controls/TQHoverTracker.h"
#include "foundation/TQTool.h"
#include "platform/NSAttributedTitle.h"
#include "platform/NSImage.h"

#include <QPainter>
#include <QStyleOptionButton>

TQButton::TQButton(QWidget *parent) : QAbstractButton(parent)
{
    m_hover = new TQHoverTracker(this, [this](bool entered) { hoverChanged(entered); });
    m_hover->setSelectedTest([this] { return m_selected; });
    setCursor(Qt::ArrowCursor);
    // m_hasTarget tells "no target was given" from "the target has been destroyed". In the first
    // case the action still runs; in the second the guarded pointer has become null and the click
    // is dropped, so the action never touches a dead target.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action && (!m_hasTarget || m_target))
            m_action(this);
    });
}

void TQButton::setTarget(QObject *target, Action action)
{
    m_target = target;
    m_hasTarget = target != nullptr;
    m_action = std::move(action);
}

// buttonWithImage() only shows the image; the three names must be stored afterwards for hover and
// selection to have something to switch between.
TQButton *TQButton::buttonWithNormalImage(const QString &normalImage, const QString &hoverImage,
                                          const QString &selectedImage, QObject *target, Action action)
{
    TQButton *b = buttonWithImage(normalImage, target, std::move(action), false);
    b->m_normalImageName = normalImage;
    b->m_hoverImageName = hoverImage;
    b->m_selectedImageName = selectedImage;
    return b;
}

// Leaves the normal, hover and selected names empty, so hover keeps the image as it is. Calling
// setSelected() on such a button shows the empty name, that is no image, unless names are set
// first.
TQButton *TQButton::buttonWithImage(const QString &imageName, QObject *target, Action action, bool isBorder)
{
    auto *b = new TQButton;
    b->setTarget(target, std::move(action));
    b->setBordered(isBorder);
    b->setButtonType(kMomentaryChange);
    b->showImage(imageName);
    return b;
}

// The title is also kept as m_normalTitle, which is what lets hover and selection recolour it; a
// button with a null normal title skips that step.
TQButton *TQButton::buttonWithTitle(const QString &title, QObject *target, Action action, bool isBorder)
{
    auto *b = new TQButton;
    b->setTarget(target, std::move(action));
    b->setText(title);
    b->setBordered(isBorder);
    b->setButtonType(kMomentaryChange);
    b->m_normalTitle = title;
    b->m_align = Qt::AlignCenter;
    b->m_font = TQTool::FontSize(18);
    TQTool::ButtonTitleColor(b, title, Qt::white, Qt::AlignCenter);
    return b;
}

TQButton *TQButton::buttonWithTitle(const QString &title, QObject *target, Action action, bool isBorder,
                                    Qt::Alignment align, const QColor &textColor, const std::optional<QFont> &font)
{
    return buttonWithTitle(title, target, std::move(action), isBorder, align, textColor, font, false);
}

// Builds on the short form, then replaces its alignment, font and colour. The given colour is not
// stored: it lasts until a hover or setSelected() recolours the title. Traditional mode rules out
// the hover case.
TQButton *TQButton::buttonWithTitle(const QString &title, QObject *target, Action action, bool isBorder,
                                    Qt::Alignment align, const QColor &textColor, const std::optional<QFont> &font,
                                    bool isTraditionMode)
{
    TQButton *b = buttonWithTitle(title, target, std::move(action), isBorder);
    b->m_align = align;
    b->m_font = font;
    b->setIsTraditionMode(isTraditionMode);
    TQTool::ButtonTitleColor(b, title, textColor, align, font);
    return b;
}

// Turning the mode on while the pointer is inside keeps the hovered look, because the tracker then
// ignores the exit too.
void TQButton::setIsTraditionMode(bool on)
{
    m_traditionMode = on;
    m_hover->setTracking(!on);
}

void TQButton::setBordered(bool bordered)
{
    m_bordered = bordered;
    update();
}

void TQButton::setImagePosition(ImagePosition position)
{
    m_imagePosition = position;
    update();
}

// Images and titles are taken as stored, with no fallback: an empty selected image name removes
// the image. Hover is not consulted, so deselecting under the pointer shows the normal look until
// the pointer leaves and enters again.
void TQButton::setSelected(bool selected)
{
    m_selected = selected;
    // The plain title; an attributed one below replaces it.
    setText(selected ? m_selectedTitle : m_normalTitle);
    showImage(selected ? m_selectedImageName : m_normalImageName);
    if (!m_normalTitle.isNull())
        drawTitle(selected ? accentColor() : greyColor());
}

// Needed after setNormalImageName(), which by itself redraws nothing.
void TQButton::refreshImageNow()
{
    showImage(m_normalImageName);
}

// An empty name keeps the current image, so a button without a hover image simply stays on its
// normal one.
void TQButton::hoverChanged(bool entered)
{
    const QString &image = entered ? m_hoverImageName : m_normalImageName;
    if (!image.isEmpty())
        showImage(image);
    if (!m_normalTitle.isNull())
        drawTitle(entered ? QColor(Qt::white) : greyColor());
}

void TQButton::showImage(const QString &name)
{
    // The bar sets its buttons' images at each redraw: the same image is not drawn again.
    if (name == m_shownImage)
        return;
    m_shownImage = name;
    // The size hint depends on the image, so layouts must be told as well as the painter.
    updateGeometry();
    update();
}

// Takes the alignment and font as they are now, so a change made through setAlign() or
// setTitleFont() shows at the next recolouring.
void TQButton::drawTitle(const QColor &color)
{
    TQTool::ButtonTitleColor(this, m_normalTitle, color, m_align, m_font);
}

// An attributed title counts only while its text equals the button's text; after a plain setText()
// with another text the palette colour applies again.
QColor TQButton::titleColor() const
{
    const std::optional<NSAttributedTitle> t = NSAttributedTitleSupport::attributedTitle(this);
    if (t && t->text == text() && t->color.isValid())
        return t->color;
    return palette().color(QPalette::ButtonText);
}

QSize TQButton::sizeHint() const
{
    QSize image;
    if (!m_shownImage.isEmpty())
        image = NSImage::imageNamed(m_shownImage).deviceIndependentSize().toSize();
    QSize title;
    if (!text().isEmpty()) {
        const std::optional<NSAttributedTitle> t = NSAttributedTitleSupport::attributedTitle(this);
        const QFont f = (t && t->font) ? *t->font : font();
        title = QFontMetrics(f).size(Qt::TextSingleLine, text());
    }
    // The gap counts only when both parts exist. A 24 x 24 image with a 60 x 20 title gives 88 x
    // 24 side by side and 60 x 48 with the image above.
    const int gap = image.isValid() && title.isValid() ? 4 : 0;
    if (m_imagePosition == ImagePosition::ImageAbove)
        return QSize(qMax(image.width(), title.width()), image.height() + title.height() + gap);
    return QSize(image.width() + title.width() + gap, qMax(image.height(), title.height()));
}

// Paints the border first, then the image, then the title, so a title lies over an image that
// shares its place. Each branch only narrows textRect; the text itself is drawn once at the end.
// The one-pixel slack in the last width test keeps rounding from putting an ellipsis on a title
// that fits.
void TQButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_bordered) {
        QStyleOptionButton opt;
        opt.initFrom(this);
        if (isDown())
            opt.state |= QStyle::State_Sunken;
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, this);
    }
    const QPixmap image = m_shownImage.isEmpty() ? QPixmap() : NSImage::imageNamed(m_shownImage);
    const QSize imageSize = image.isNull() ? QSize() : image.deviceIndependentSize().toSize();

    QString title = text();
    QColor color = palette().color(QPalette::ButtonText);
    QFont f = font();
    Qt::Alignment align = m_align;
    // A stale attributed title, whose text is no longer the button's, is ignored. Colour and font
    // each fall back to the button's own when unset.
    if (const std::optional<NSAttributedTitle> t = NSAttributedTitleSupport::attributedTitle(this);
        t && t->text == title) {
        if (t->color.isValid())
            color = t->color;
        if (t->font)
            f = *t->font;
        align = t->alignment;
    }

    if (title.isEmpty()) {
        if (!image.isNull())
            p.drawPixmap(QRect(QPoint((width() - imageSize.width()) / 2, (height() - imageSize.height()) / 2),
                               imageSize),
                         image);
        return;
    }
    QRect textRect = rect();
    const int gap = 4;
    if (!image.isNull() && m_imagePosition == ImagePosition::ImageAbove) {
        // Image and title stacked, the pair centred in the button.
        const int textHeight = QFontMetrics(f).height();
        // In a button 60 high, a 24 high image and 18 high text start at (60 - 24 - 4 - 18) / 2 =
        // 7, which puts the title at 35.
        const int imageY = (height() - imageSize.height() - gap - textHeight) / 2;
        p.drawPixmap(QRect(QPoint((width() - imageSize.width()) / 2, imageY), imageSize), image);
        textRect = QRect(0, imageY + imageSize.height() + gap, width(), textHeight);
    } else if (!image.isNull() && m_imagePosition != ImagePosition::ImageOnly) {
        // A title with its image that do not fit start at the left edge; the title is then cut
        // at its end, never at its start, and the image stays whole.
        const int textWidth = qMin(QFontMetrics(f).horizontalAdvance(title),
                                   qMax(0, width() - imageSize.width() - gap));
        // Positions the pair as one block. At width 100, an 18 wide image and a 50 wide title
        // centre at (100 - 50 - 18 - 4) / 2 = 14; with the image on the right it lands at 68. A
        // 120 wide title is limited to 78 and the block starts at 0.
        int textX = 0;
        if (align & Qt::AlignHCenter)
            textX = (width() - textWidth - imageSize.width() - gap) / 2;
        else if (align & Qt::AlignRight)
            textX = width() - textWidth - imageSize.width() - gap;
        textX = qMax(0, textX);
        const int imageY = (height() - imageSize.height()) / 2;
        if (m_imagePosition == ImagePosition::ImageRight) {
            textRect = QRect(textX, 0, textWidth, height());
            p.drawPixmap(QRect(QPoint(textX + textWidth + gap, imageY), imageSize), image);
        } else {
            p.drawPixmap(QRect(QPoint(textX, imageY), imageSize), image);
            textRect = QRect(textX + imageSize.width() + gap, 0, textWidth, height());
        }
        // The alignment is already spent in textX; applying it again inside the narrowed rectangle
        // would shift the text.
        align = Qt::AlignLeft;
    } else if (!image.isNull()) {
        // ImageOnly with a title: the image is centred and the title still gets the whole button.
        p.drawPixmap(QRect(QPoint((width() - imageSize.width()) / 2, (height() - imageSize.height()) / 2), imageSize),
                     image);
    }
    // A title longer than its room ends in an ellipsis rather than being cut at both ends.
    if (QFontMetricsF(f).horizontalAdvance(title) > textRect.width() + 1)
        title = QFontMetrics(f).elidedText(title, Qt::ElideRight, textRect.width());
    p.setFont(f);
    p.setPen(color);
    // Only the horizontal part of the alignment is used; the title is always centred vertically.
    p.drawText(textRect, int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine, title);
}
