#include "player/TQPlaybackRequests.h"

#include "foundation/TQUserManager.h"
#include "net/TQHttpTool.h"

TQPlaybackRequests TQPlaybackRequests::service()
{
    TQPlaybackRequests r;
    r.songDetail = [](qint64 id, Reply reply, Failed failed, QObject *context) {
        TQHttpTool::request_SongDetail(id, std::move(reply), std::move(failed), context);
    };
    r.sliceIndex = [](qint64 id, Reply reply, Failed failed, QObject *context) {
        TQHttpTool::request_MusicSliceInfoWithIndex(id, std::move(reply), std::move(failed), context);
    };
    r.loggedIn = [] { return !TQUserManager::shared()->getUserInfo()->coraWaveId.isEmpty(); };
    r.freeTrialList = [](Reply reply, Failed failed, QObject *context) {
        TQHttpTool::request_freeTrialPlayListSuccess(std::move(reply), std::move(failed), context);
    };
    return r;
}
