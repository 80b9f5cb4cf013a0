// The web window module's entry point: the one symbol the program looks up in it.
#include "account/TQLoginWebWC.h"
#include "account/TQMemberWC.h"
#include "account/TQRegisterWC.h"
#include "account/TQWebWindows.h"

namespace {

class TQWebWindowModule final : public TQWebWindowFactory
{
public:
    std::shared_ptr<TQWebWindow> makeLoginWebWindow() override { return std::make_shared<TQLoginWebWC>(); }
    std::shared_ptr<TQWebWindow> makeRegisterWindow() override { return std::make_shared<TQRegisterWC>(); }
    std::shared_ptr<TQWebWindow> makeMemberWindow() override { return std::make_shared<TQMemberWC>(); }
};

} // namespace

extern "C" Q_DECL_EXPORT TQWebWindowFactory *cw_webWindowFactory()
{
    static TQWebWindowModule module;
    return &module;
}
