#pragma once
// A Bezier path as a list of elements (move, line, cubic curve, close), the form the path
// conversion reads.
#include <QList>
#include <QPointF>
#include <array>

class NSBezierPath
{
public:
    enum ElementType { MoveTo, LineTo, CurveTo, ClosePath };
    struct Element
    {
        ElementType type = MoveTo;
        std::array<QPointF, 3> points{}; // curve: control 1, control 2, end point
    };

    void moveTo(const QPointF &p) { m_elements.append(Element{MoveTo, {p, {}, {}}}); }
    void lineTo(const QPointF &p) { m_elements.append(Element{LineTo, {p, {}, {}}}); }
    void curveTo(const QPointF &end, const QPointF &c1, const QPointF &c2)
    {
        m_elements.append(Element{CurveTo, {c1, c2, end}});
    }
    void closePath() { m_elements.append(Element{ClosePath, {}}); }

    int elementCount() const { return int(m_elements.size()); }
    const Element &elementAt(int i) const { return m_elements.at(i); }

private:
    QList<Element> m_elements;
};
