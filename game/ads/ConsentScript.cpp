/*
 * Chains two asynchronous SDK requests: the consent update first, then the form, asked for inside
 * the update's callback because it depends on that answer. An update error is logged and ends the
 * chain. With no ad network service at start, nothing is requested.
 */
#include "game/ads/ConsentScript.h"

#include "engine/ads/ad_network.h"
#include "engine/core/engine.h"

namespace game {

namespace {

// Captures the script as a Ref instead of a raw pointer, so an answer that arrives after the
// script is gone is dropped.
template <class F>
auto continuation(ConsentScript& script, F f) {
    return [self = engine::Ref<ConsentScript>(&script), f](auto&&... args) {
        if (auto* s = self.get()) s->engine().guarded(*s, "consent", [&] { f(*s, args...); });
    };
}

}  // namespace

void ConsentScript::onStart() {
    auto* sdk = engine().service<engine::ads::AdNetwork>();
    if (!sdk) return;
    engine::ads::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = false;
    sdk->requestConsentInfoUpdate(
        params, continuation(*this, [](ConsentScript& s, std::optional<engine::ads::FormError> error) {
            if (error) {
                s.engine().log().error(error->message);
                return;
            }
            auto* network = s.engine().service<engine::ads::AdNetwork>();
            network->loadAndShowConsentFormIfRequired(
                continuation(s, [](ConsentScript& s2, std::optional<engine::ads::FormError> formError) {
                    if (formError) s2.engine().log().error(formError->message);
                    s2.engine().log().info("Consent form Required");
                }));
        }));
}

void ConsentScript::reflect(engine::TypeBuilder<ConsentScript>&) {}

}  // namespace game
