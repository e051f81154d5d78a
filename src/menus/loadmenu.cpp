/*
 * Sets up banners, rewarded interstitials and the app-open ad if an AdController exists, then
 * loads the next scene in the list either way.
 */
#include "menus/loadmenu.h"

#include "ads/AdController.h"
#include "platform/core/Engine.h"
#include "platform/scenes/SceneList.h"

namespace dusk {
namespace {
const TypeRegistrar<loadmenu> regLoadmenu("loadmenu");
}

void loadmenu::start() {
    if (AdController* ads = AdController::Instance()) {
        ads->InitializeBannerAds();
        ads->InitializeRewardedInterstitialAds();
        ads->loadappopen();
    }
    engine().scenes().load(engine().scenes().currentPosition() + 1);
}

}  // namespace dusk
