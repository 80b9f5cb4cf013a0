#pragma once
// A view's drop shadow, cast by a plain plate of the view's size that lies just beneath it and
// follows it (parent, place, size, stacking, visibility). A shadow effect on the view itself would
// render and blur the whole view again each time anything in it is drawn; the plate has nothing
// that changes, and an opaque view over it keeps it from being drawn again for what happens inside
// the view.
#include <QPointer>
#include <QWidget>

class QColor;
class QPointF;

class TQShadowPlate : public QWidget
{
public:
    TQShadowPlate(QWidget *view, const QColor &color, qreal blurRadius, const QPointF &offset);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_view;
};
