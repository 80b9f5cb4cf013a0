#pragma once
// The standard tree view with the application's own expand and collapse arrows in place of the
// system triangles: down at collapsed rows, up at expanded ones.
#include <QPointer>
#include <QPushButton>
#include <QTreeView>

// The identifier under which the view asks for its disclosure button.
inline const QString NSOutlineViewDisclosureButtonKey = QStringLiteral("NSOutlineViewDisclosureButtonKey");

class TQOutlineView : public QTreeView
{
    Q_OBJECT
public:
    explicit TQOutlineView(QWidget *parent = nullptr);

    // The disclosure button, restyled each time it is handed out; null for other identifiers
    // (the view keeps no other reusable views).
    QWidget *makeViewWithIdentifier(const QString &identifier, QObject *owner);

protected:
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;

private:
    QPointer<QPushButton> m_disclosure;
};
