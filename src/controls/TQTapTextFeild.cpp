/*
 * Draws a line of text on a coloured tile and passes mouse presses to a callback. The look lives
 * in stored colours and texts, which setIsSelected() copies to the background and the label. The
 * label's height follows the font, so a font change and a resize both end in placeLabel().
 */
#include "controls/TQTapTextFeild.h"

#include "foundation/TQBaseTextField.h"
#include "foundation/TQTool.h"
#include "foundation/ViewLayer.h"

#include <QMouseEvent>

TQTapTextFeild::TQTapTextFeild(QWidget *parent) : TQBaseView(parent)
{
    m_tapText = TQTool::unBorderEditTextField(this);
    m_tapText->setTextColor(m_normalTextColor);
    m_tapText->setFont(TQTool::FontSize(18));
    m_tapText->setAlignment(Qt::AlignCenter);
    // Clicks go to the tile, not the label.
    m_tapText->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    placeLabel();
}

TQTapTextFeild *TQTapTextFeild::TapTextFeildNormalColor(const QColor &normalBackground, const QColor &selectBackground,
                                                        const QColor &normalTextColor, const QColor &selectTextColor)
{
    // The tile is made without a parent, so the caller has to give it one or delete it.
    auto *tile = new TQTapTextFeild;
    tile->m_normalBackgroundColor = normalBackground;
    tile->m_selectBackgroundColor = selectBackground;
    tile->m_selectTextColor = selectTextColor;
    tile->setNormalTextColor(normalTextColor);
    ViewLayer::setBackgroundColor(tile, normalBackground);
    return tile;
}

void TQTapTextFeild::setStringValue(const QString &text)
{
    m_stringValue = text;
    m_tapText->setStringValue(text);
}

void TQTapTextFeild::setIsSelected(bool selected)
{
    m_isSelected = selected;
    if (selected) {
        ViewLayer::setBackgroundColor(this, m_selectBackgroundColor);
        m_tapText->setTextColor(m_selectTextColor);
        // Null means no selected text was set, and the label keeps what it shows. An empty but
        // non-null string counts as set and blanks it.
        if (!m_selectStringValue.isNull())
            m_tapText->setStringValue(m_selectStringValue);
    } else {
        ViewLayer::setBackgroundColor(this, m_normalBackgroundColor);
        m_tapText->setTextColor(m_normalTextColor);
        m_tapText->setStringValue(m_stringValue);
    }
}

void TQTapTextFeild::setTapFont(const QFont &font)
{
    m_tapText->setFont(font);
    // Qt reports a point size of -1 for a font set in pixels, so the pixel size stands in.
    const qreal size = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    m_labelHeight = qRound(size);
    placeLabel();
}

void TQTapTextFeild::setAlignMent(Qt::Alignment alignment)
{
    m_tapText->setAlignment(alignment);
}

void TQTapTextFeild::setNormalTextColor(const QColor &color)
{
    m_normalTextColor = color;
    m_tapText->setTextColor(color);
}

void TQTapTextFeild::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (m_tapDown)
        m_tapDown(this);
}

void TQTapTextFeild::resizeEvent(QResizeEvent *event)
{
    TQBaseView::resizeEvent(event);
    placeLabel();
}

// With a label height of 14, a tile 37 high puts the label at y = (37 - 14) / 2 = 11.
void TQTapTextFeild::placeLabel()
{
    // Centred on the tile, full width, one line high.
    m_tapText->setGeometry(0, (height() - m_labelHeight) / 2, width(), m_labelHeight);
}
