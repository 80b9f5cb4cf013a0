/*
 * Builds the artist page on demand: the content view is made for the first local record and reused
 * for later ones, while a search hit creates no content.
 */
#include "library/TQArtistDetailVC.h"

#include "library/TQArtistDetailView.h"

#include <QVBoxLayout>

TQArtistDetailVC::TQArtistDetailVC() = default;

void TQArtistDetailVC::viewDidLoad()
{
    TQMainBaseController::viewDidLoad();
    view()->setObjectName(QStringLiteral("TQArtistDetailVCView"));
}

void TQArtistDetailVC::setLocalMusicModel(const TQLocalMusicModelPtr &model)
{
    // Made once, as a QWidget refuses a second layout.
    if (!m_artistDetailView) {
        m_artistDetailView = new TQArtistDetailView(view());
        auto *layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_artistDetailView);
    }
    m_artistDetailView->setLocalMusicModel(model);
}

void TQArtistDetailVC::setSearchArtistModel(const TQArtistSModelPtr &)
{
    view();
}
