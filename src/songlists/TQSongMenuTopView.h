#pragma once
// The top bar of the song lists tab: "已选 :", the chosen category and a drop-down arrow; both
// buttons open the category popover.
#include "foundation/TQBaseView.h"
#include "models/TQSongParentCateModel.h"
#include "songlists/TQCateChooseDelegate.h"

#include <QList>
#include <memory>

class TQButton;
class TQBaseTextField;
class TQSongMenuCateVC;

class TQSongMenuTopView : public TQBaseView
{
    Q_OBJECT
public:
    explicit TQSongMenuTopView(QWidget *parent = nullptr);

    // Kept for the next opening of the popover; nothing is redrawn.
    void setSongMenus(const QList<TQSongParentCateModelPtr> &menus) { m_songMenus = menus; }
    const QList<TQSongParentCateModelPtr> &songMenus() const { return m_songMenus; }
    void setDelegate(TQCateChooseDelegate *delegate) { m_delegate = delegate; }

    void upDown();
    // What the popover's pick does: close it, tell the delegate, show the label.
    void pick(qint64 categoryId, const QString &tagName);

    TQButton *tagBtn() const { return m_tagBtn; }
    TQButton *arrowBtn() const { return m_arrowBtn; }
    // The popover page opened last (null before the first opening).
    std::shared_ptr<TQSongMenuCateVC> cateVC() const { return m_cateVC; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<TQSongParentCateModelPtr> m_songMenus;
    TQCateChooseDelegate *m_delegate = nullptr;
    QWidget *m_leftNormalView = nullptr;
    TQBaseTextField *m_label = nullptr;
    TQButton *m_tagBtn = nullptr;
    TQButton *m_arrowBtn = nullptr;
    std::shared_ptr<TQSongMenuCateVC> m_cateVC;
};
