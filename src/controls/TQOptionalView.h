#pragma once
// The tab bar of the pages: text tabs from a list of titles, left-aligned on the dark
// background; the selected one in the accent colour with an accent underline. Every selection,
// by click or in code, is told to the host through TQSwitchDelegate.
#include "controls/TQOptionalButton.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class TQSwitchDelegate
{
public:
    virtual ~TQSwitchDelegate() = default;
    virtual void switchOptionalIndex(qint64 index) = 0;
};

class TQOptionalView : public QWidget, public TQOptionButtonDelegate
{
    Q_OBJECT
public:
    explicit TQOptionalView(const QStringList &menus, QWidget *parent = nullptr);
    static TQOptionalView *initMenus(const QStringList &menus) { return new TQOptionalView(menus); }

    // Selects the tab and tells the host; an index outside the list is ignored.
    void clickOptionalIndex(qint64 index) override;

    void setTqdelegate(TQSwitchDelegate *delegate) { m_tqdelegate = delegate; }
    TQSwitchDelegate *tqdelegate() const { return m_tqdelegate; }
    QStringList menuTitles() const { return m_menuTitles; }
    QList<TQOptionalButton *> optionButtons() const { return m_optionButtons; }

    static constexpr int kTabGap = 72;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutTabs();

    QStringList m_menuTitles;
    QList<TQOptionalButton *> m_optionButtons;
    QList<int> m_widths;
    TQSwitchDelegate *m_tqdelegate = nullptr;
};
