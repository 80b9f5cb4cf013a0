// Idle: only idle classes use this (see CONTRIBUTING.md).
#pragma once
// One hot word of the table search popover's grid.
#include <QWidget>

class TQBaseTextField;

// One hot word of the grid.
class TQSearchHotWordItem : public QWidget
{
    Q_OBJECT
public:
    explicit TQSearchHotWordItem(QWidget *parent = nullptr);
    void setName(const QString &name);
    TQBaseTextField *nameLb() const { return m_nameLb; }
    // The size the word takes in a plain text field sized to fit.
    static QSize sizeOfWord(const QString &word);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQBaseTextField *m_nameLb = nullptr;
};
