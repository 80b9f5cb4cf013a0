#pragma once
// The title bar: back and forward, the search box, the shop link, messages, settings, enlarge.

#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

class TQButton;
class TQBaseTextField;
class QLineEdit;
class TQSearchPopVC;
class TQLoginTypeWC;
class NSViewController;

class TQMainTopView : public QWidget
{
    Q_OBJECT
public:
    explicit TQMainTopView(QWidget *parent = nullptr);

    TQButton *preBtn() const { return m_preBtn; }
    TQButton *nxtBtn() const { return m_nxtBtn; }
    QWidget *searchView() const { return m_searchView; }
    QLineEdit *searchBar() const { return m_searchBar; }
    TQSearchPopVC *popOverVC() const { return m_popOverVC.get(); }
    bool isSetHidden() const { return m_isSetHidden; }
    TQButton *rightButton(int tag) const { return (tag >= 0 && tag < 3) ? m_right[tag] : nullptr; }

    void preInterface();
    void rightBtnClick(int tag);
    void shop();
    void searchBarClick();
    void controlTextDidChange(const QString &text);
    void enterPressed();
    void hidePop();

    // The shop site's root address (build-time default, user default "ShopURL").
    static QString shopURL();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initUI();
    TQButton *m_preBtn = nullptr;
    TQButton *m_nxtBtn = nullptr;
    QWidget *m_searchView = nullptr;
    QWidget *m_group = nullptr;
    QLineEdit *m_searchBar = nullptr;
    TQButton *m_right[3] = {nullptr, nullptr, nullptr};
    std::shared_ptr<TQSearchPopVC> m_popOverVC;
    bool m_isSetHidden = true;
    // The settings page this button opened; its closing is the button's only business.
    std::weak_ptr<NSViewController> m_setVC;
    // Where the window stood before the enlarge button grew it; the way back returns there.
    std::optional<QPoint> m_unzoomedAt;
};
