#include "app/TQAppObjects.h"

#include "db/TQDBHelper.h"
#include "foundation/TQCacheCleaner.h"
#include "foundation/TQInterfaceSkipManager.h"
#include "foundation/TQMainViewController.h"
#include "foundation/TQPopoverManager.h"
#include "foundation/TQUserManager.h"
#include "library/TQLocalCoverLoader.h"
#include "library/TQLocalHiresScanQueue.h"
#include "library/TQLocalHiresVC.h"
#include "net/HTTPWorker.h"
#include "platform/ImageLoader.h"
#include "platform/TQWorkPool.h"
#include "player/TQGlobalDownloadQueue.h"
#include "player/TQPlayListInstance.h"
#include "player/TQPlaybackSession.h"
#include "player/TQPlayerVC.h"
#include "songlists/TQCollectionVC.h"
#include "songlists/TQRecentPlayVC.h"
#include "window/TQFirstMenuController.h"
#include "window/TQMainMenuView.h"
#include "window/TQMainWindowController.h"

TQMainWindowController *TQAppObjects::make(Owned &owned)
{
    // The longest step first, beside the rest: checking the whole file and, on a first launch,
    // making its tables needs nothing of what follows.
    if (!owned.databaseOpening.joinable())
        owned.databaseOpening = std::jthread([] { TQDBHelper::make(); });
    // The settings store and the pool for background work, which most of what follows uses.
    TQUserManager::make();
    TQWorkPool::make();
    TQCacheCleaner::make();
    // The service's transport, its thread started, and the requests' spinner and login alert,
    // before any page can send a request.
    HTTPWorker::make();
    if (!owned.requestFeedback)
        owned.requestFeedback = std::make_unique<TQRequestFeedback>();
    // The image loader and the library's covers and folder syncs; none starts a thread yet.
    ImageLoader::make();
    TQLocalCoverLoader::make();
    TQLocalHiresScanQueue::make();
    // The page stack, the popovers, the main page and the pages the sidebar shows (their views
    // are built when first shown), then the sidebar itself.
    TQInterfaceSkipManager::make();
    TQPopoverManager::make();
    TQMainViewController::make();
    TQFirstMenuController::make();
    TQCollectionVC::make();
    TQRecentPlayVC::make();
    TQLocalHiresVC::make();
    TQMainMenuView::make();
    return TQMainWindowController::make(&TQAppObjects::makePlayer);
}

TQPlayerVC *TQAppObjects::makePlayer()
{
    TQPlayListInstance *queue = TQPlayListInstance::make();
    TQGlobalDownloadQueue::make();
    TQPlaybackSession *session = TQPlaybackSession::make(queue);
    return TQPlayerVC::make(session);
}
