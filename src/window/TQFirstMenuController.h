/*
 * Holds four page controllers and weak pointers to their views, with the tab bar reporting
 * switches through switchOptionalIndex. The getters for the last three pages build the hidden tabs
 * as a side effect, while recommendController and frontView do not.
 */
#pragma once
// The discover page: four tabs over the home, song-list, category and chart pages.
#include "controls/TQOptionalView.h"
#include "foundation/TQMenuViewController.h"

#include <QList>
#include <QPointer>
#include <memory>

class TQRecommendController;
class TQSongMenuController;
class TQCategoryGridVC;
class TQRankController;

class TQFirstMenuController : public TQMenuViewController, public TQSwitchDelegate
{
    Q_OBJECT
public:
    // Made once by the composition root (TQAppObjects); shared() answers that one.
    static std::shared_ptr<TQFirstMenuController> make();
    static std::shared_ptr<TQFirstMenuController> shared();
    TQFirstMenuController();

    void switchOptionalIndex(qint64 index) override;
    void moveToFront(qint64 index);

    TQOptionalView *optionView() const { return m_optionView; }
    // Null until the view has loaded, because setUI makes the controller.
    TQRecommendController *recommendController() const { return m_recommend.get(); }
    // Loads the hidden pages if they are still waiting; before the view has loaded there is
    // nothing to load and the answer is null.
    TQSongMenuController *songController() const;
    TQCategoryGridVC *categoryGridController() const;
    TQRankController *rankController() const;
    QList<QPointer<QWidget>> views() const;
    // The page view at the front.
    QWidget *frontView() const;

protected:
    void viewDidLoad() override;

private:
    void setUI();
    void layoutPages();
    void addPage(NSViewController *vc);
    void loadHiddenPages();
    bool eventFilter(QObject *watched, QEvent *event) override;

    TQOptionalView *m_optionView = nullptr;
    std::shared_ptr<TQRecommendController> m_recommend;
    std::shared_ptr<TQSongMenuController> m_song;
    std::shared_ptr<TQCategoryGridVC> m_category;
    std::shared_ptr<TQRankController> m_rank;
    // In tab order: home, song lists, categories, charts. Holds the home view alone until
    // loadHiddenPages has run.
    QList<QPointer<QWidget>> m_views;
    // Turns true once and is not reset, so the hidden pages are added a single time.
    bool m_hiddenLoaded = false;
};
