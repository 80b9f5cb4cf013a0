#pragma once
// The clickable text tile: a coloured rectangle with one centred line of text in a normal and a
// selected look. It never selects itself; its owner does, in the tap callback.
#include "foundation/TQBaseView.h"

#include <QColor>
#include <functional>

class TQBaseTextField;

class TQTapTextFeild : public TQBaseView
{
    Q_OBJECT
public:
    using TapDown = std::function<void(TQTapTextFeild *tile)>;

    explicit TQTapTextFeild(QWidget *parent = nullptr);

    static TQTapTextFeild *TapTextFeildNormalColor(const QColor &normalBackground, const QColor &selectBackground,
                                                   const QColor &normalTextColor, const QColor &selectTextColor);

    TQBaseTextField *tapText() const { return m_tapText; }

    // Shown at once, whatever the look.
    void setStringValue(const QString &text);
    QString stringValue() const { return m_stringValue; }
    void setSelectStringValue(const QString &text) { m_selectStringValue = text; }
    QString selectStringValue() const { return m_selectStringValue; }

    void setIsSelected(bool selected);
    bool isSelected() const { return m_isSelected; }

    void setTapFont(const QFont &font);
    void setAlignMent(Qt::Alignment alignment);

    void setTapTag(qint64 tag) { m_tapTag = tag; }
    qint64 tapTag() const { return m_tapTag; }
    void setTapDown(TapDown fn) { m_tapDown = std::move(fn); }

    // Applied to the label at once.
    void setNormalTextColor(const QColor &color);
    QColor normalTextColor() const { return m_normalTextColor; }
    // Take effect at the next setIsSelected().
    void setNormalBackgroundColor(const QColor &color) { m_normalBackgroundColor = color; }
    QColor normalBackgroundColor() const { return m_normalBackgroundColor; }
    void setSelectBackgroundColor(const QColor &color) { m_selectBackgroundColor = color; }
    QColor selectBackgroundColor() const { return m_selectBackgroundColor; }
    void setSelectTextColor(const QColor &color) { m_selectTextColor = color; }
    QColor selectTextColor() const { return m_selectTextColor; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLabel();

    TQBaseTextField *m_tapText = nullptr;
    QString m_stringValue;
    QString m_selectStringValue;
    bool m_isSelected = false;
    qint64 m_tapTag = 0;
    TapDown m_tapDown;
    QColor m_normalBackgroundColor, m_selectBackgroundColor, m_normalTextColor, m_selectTextColor;
    int m_labelHeight = 20;
};
