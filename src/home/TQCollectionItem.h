#pragma once
// The item of a TQCollectionGrid: a view the grid reuses for other entries of the same kind.
#include <QWidget>

class TQCollectionItem : public QWidget
{
    Q_OBJECT
public:
    explicit TQCollectionItem(QWidget *parent = nullptr) : QWidget(parent) {}
    QString identifier() const { return m_identifier; }
    void setIdentifier(const QString &identifier) { m_identifier = identifier; }

private:
    QString m_identifier;
};
