/*
 * Runs the main menu: panel switches, the five-bus showroom with its shop, and the sound switch.
 * Button actions are thin wrappers: the arrow actions end in move, the buying actions in buy, and
 * both look the bus up in the shared bus table and ownership in the prefs. The chosen bus, route
 * mode and mute state live in statics, so they outlast this object. Panels are switched in fixed
 * pairs, so each action relies on being pressed from the panel it hides.
 */
#include "game/menus/mainmanu.h"

#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "game/ads/AdsManager.h"
#include "game/core/bus_table.h"
#include "game/core/coins.h"
#include "game/core/links.h"
#include "game/core/prefs_keys.h"
#include "game/core/route_mode.h"
#include "game/core/text_fit.h"

namespace game {

// 0 until the menu first starts; onStart then puts it to 1 and move keeps it at the bus on show,
// owned or not.
int mainmanu::forbus = 0;
// The number of the RouteMode last entered, 0 before the first choice. Going back to the mode
// panel does not clear it.
int mainmanu::formode = 0;
// True means muted. It is held in memory, not written to the prefs here, so a fresh run begins
// with sound.
bool mainmanu::forsound = false;

namespace {

void show(engine::Ref<engine::SceneObject>& o) {
    o->setActive(true);
}
void hide(engine::Ref<engine::SceneObject>& o) {
    o->setActive(false);
}

// May be null, so callers test the result and the menu works the same without adverts.
AdsManager* ads() {
    return AdsManager::instance.get();
}

}  // namespace

// ---- the showroom's table ----

bool mainmanu::owns(int busNumber) const {
    // A number without a table entry counts as not owned.
    const Bus* entry = busNumbered(busNumber);
    return entry && owned(engine().prefs(), *entry);
}

engine::Ref<engine::SceneObject>& mainmanu::priceText(int busNumber) {
    // Callers pass 1 to 5; any number outside 1 to 4 ends at ptxt5.
    switch (busNumber) {
        case 1:
            return ptxt1;
        case 2:
            return ptxt2;
        case 3:
            return ptxt3;
        case 4:
            return ptxt4;
        default:
            return ptxt5;
    }
}

// Bus k+1 is bought with buy button k; bus 1 has none.
engine::Ref<engine::SceneObject>& mainmanu::buyButton(int busNumber) {
    // The default serves bus 5 but would also catch bus 1, so callers have to keep bus 1 away from
    // here; move does so for both of its ends.
    switch (busNumber) {
        case 2:
            return buy1;
        case 3:
            return buy2;
        case 4:
            return buy3;
        default:
            return buy4;
    }
}

// The second model keeps the material as it is.
engine::Ref<engine::Texture>* mainmanu::skin(int busNumber) {
    const Bus* entry = busNumbered(busNumber);
    // A null result tells move to leave the material alone.
    return entry ? wornSkin(*entry, &texture1, &texture2, &texture3, &texture4) : nullptr;
}

engine::Ref<engine::SceneObject>* mainmanu::specPanel(int busNumber) {
    // The cast lets one comparison catch both ends: bus 0 gives -1, which becomes a huge unsigned
    // index and fails the size test just as a number past the list does.
    auto index = static_cast<std::size_t>(busNumber - 1);
    if (index >= BusSpecsPanel.size())
        throw std::runtime_error("mainmanu: BusSpecsPanel has no entry " + std::to_string(index) +
                                 " for bus " + std::to_string(busNumber));
    return &BusSpecsPanel[index];
}

// At bus 1 only right1 shows, at bus 5 only left4, between them left k-1 and right k.
void mainmanu::arrows(int busNumber, bool visible) {
    // Both arrays are indexed from the bus number. For bus 3 that is rights[2] = right3 and
    // lefts[1] = left2; the two range tests keep bus 5 from reading past rights and bus 1 from
    // reading before lefts.
    engine::Ref<engine::SceneObject>* rights[] = {&right1, &right2, &right3, &right4};
    engine::Ref<engine::SceneObject>* lefts[] = {&left1, &left2, &left3, &left4};
    if (busNumber <= 4) (*rights[busNumber - 1])->setActive(visible);
    if (busNumber >= 2) (*lefts[busNumber - 2])->setActive(visible);
}

// ---- menu start and every frame ----

void mainmanu::onStart() {
    showProfile();
    payWelcomeBonus(engine().prefs());
    // The showroom begins at bus 1 with its skin on the shared material, undoing what an earlier
    // visit left in either.
    forbus = 1;
    mat->texture = texture1;
    // The static may still say muted from an earlier visit, so the volume is set from it and not
    // simply to full.
    applySoundSwitch();
    engine().device().setSleepTimeout(engine::Device::SleepTimeout::Never);
    engine().time().setTimeScale(1);
    if (auto* a = ads()) a->showAdmobAdpativeBannerTop();
}

void mainmanu::showProfile() {
    int avatar = keys::avatar.read(engine().prefs());
    // The sign is tested before the cast, as a negative number would turn into a large index.
    if (avatar >= 0 && static_cast<std::size_t>(avatar) < avatarSprites.size()) {
        avatarImg->sprite = avatarSprites[static_cast<std::size_t>(avatar)];
    } else {
        // Only the profile screen writes "avatar"; a number without a picture here is a mismatch between
        // the two screens' lists, so the first picture stands in.
        engine().log().error("mainmanu: stored avatar " + std::to_string(avatar) +
                             " has no entry in avatarSprites (" + std::to_string(avatarSprites.size()) +
                             " entries); showing avatar 0");
        // With an empty list the picture stays as the scene set it.
        if (!avatarSprites.empty()) avatarImg->sprite = avatarSprites[0];
    }
    // The name is shown exactly as typed, as plain text cut to the label's width.
    showPlainText(*playerName, keys::playerName.read(engine().prefs()));
}

void mainmanu::applySoundSwitch() {
    engine().audio().setVolume(forsound ? 0.0f : 1.0f);
}

void mainmanu::onUpdate() {
    // The camera keeps looking at the first model, also while bus 3 stands in its place.
    cam->transform().lookAt(bus->transform().position());
    // The balance is read again each frame, so a purchase or a bonus appears without anyone having
    // to tell the label.
    txt->text = std::to_string(coins(engine().prefs()));
    txt->setEnabled(true);
}

void mainmanu::click() {
    btnclickl->play();
}

// ---- panel switches ----

void mainmanu::maintoexit() {
    click();
    // The exit panel is silent whatever the switch says; exittomain brings the player's own
    // setting back.
    engine().audio().setVolume(0);
    show(exit_panel);
    hide(mainmnau_panel);
    if (auto* a = ads()) a->showAdMobRectangleBannerBottomLeft();
}

void mainmanu::exittomain() {
    // Restored before the click so that the click can be heard, and through the switch so that a
    // muted player stays muted.
    applySoundSwitch();
    click();
    show(mainmnau_panel);
    hide(exit_panel);
    if (auto* a = ads()) a->hideAdmobBottomLeftBanner();
}

void mainmanu::maintocar() {
    click();
    show(bus_selection_panel);
    hide(mainmnau_panel);
}

void mainmanu::cartomain() {
    click();
    show(mainmnau_panel);
    hide(bus_selection_panel);
}

void mainmanu::cartomode() {
    click();
    show(adsloading);
    hide(bus_selection_panel);
    // Neither the bus panel nor the mode panel is up now; the routine opens the mode panel once
    // the advert wait is over.
    startRoutine(delaymode());
}

// The bus on show stays the player's choice; ownership is left to the scene's buttons.
engine::Routine mainmanu::delaymode() {
    // The wait panel stands for 2 s, the interstitial is requested, and only after a further short
    // wait does the mode panel replace it.
    co_await wait(2.0);
    if (auto* a = ads()) a->showAdmobInterstitialExtra();
    co_await wait(0.001);
    hide(adsloading);
    show(mode_panel);
}

void mainmanu::modetocar() {
    click();
    show(bus_selection_panel);
    hide(mode_panel);
}

void mainmanu::modetopick() {
    click();
    // Recorded on entering the list, so the mode is known before a level is picked; entering the
    // parking list later overwrites it.
    formode = number(RouteMode::pick);
    show(pick_level);
    hide(mode_panel);
}

void mainmanu::picktomode() {
    click();
    show(mode_panel);
    hide(pick_level);
}

void mainmanu::modetoparking() {
    click();
    formode = number(RouteMode::parking);
    show(parking_level);
    hide(mode_panel);
}

void mainmanu::parkingtomode() {
    click();
    show(mode_panel);
    hide(parking_level);
}

void mainmanu::pick2() {
    // Unlike modetopick, this leaves formode as it was and plays no click.
    show(pickpanel2);
    hide(mode_panel);
}

void mainmanu::pick2back() {
    show(mode_panel);
    hide(pickpanel2);
}

void mainmanu::RewardButton() {
    show(RewardPanel);
    hide(bus_selection_panel);
}

void mainmanu::RewardBack() {
    show(bus_selection_panel);
    hide(RewardPanel);
}

void mainmanu::collectA() {
    show(collect1);
}
void mainmanu::collectB() {
    show(collect2);
}
void mainmanu::collectC() {
    show(collect3);
}

// ---- showroom ----

void mainmanu::rght1() {
    // Right action k goes from bus k to k+1, and left action k from k+1 back to k. The start is
    // fixed, not read from forbus, so an action is right only while its own bus is on show; arrows
    // ensures that by showing just that bus's arrows.
    move(1, 2);
}
void mainmanu::rght2() {
    move(2, 3);
}
void mainmanu::rght3() {
    move(3, 4);
}
void mainmanu::rght4() {
    move(4, 5);
}
void mainmanu::lft1() {
    move(2, 1);
}
void mainmanu::lft2() {
    move(3, 2);
}
void mainmanu::lft3() {
    move(4, 3);
}
void mainmanu::lft4() {
    move(5, 4);
}

void mainmanu::move(int from, int to) {
    // The old bus's arrows go first, then the new one's appear. From 2 to 3, right2 and left1 go
    // off and right3 and left2 come on. `from` must be the bus on show, since only its arrows,
    // spec panel and buy button are cleared.
    arrows(from, false);
    arrows(to, true);

    forbus = to;

    // The lookup is used unchecked, so `to` must be a number in the bus table.
    bool secondModel = busNumbered(to)->model == BusModel::two;
    bus->setActive(!secondModel);
    bus2->setActive(secondModel);
    // The material is shared, so when there is no skin to put on it keeps the last one worn.
    if (auto* s = skin(to)) mat->texture = *s;

    // All five are set, so exactly one price shows whatever was visible before.
    for (int b = 1; b <= 5; ++b)
        priceText(b)->setActive(b == to);

    (*specPanel(from))->setActive(false);
    (*specPanel(to))->setActive(true);

    // Bus 1 is reached only from bus 2, so buy1 is the one buy button that can still be up.
    if (to == 1) {
        hide(lockimg1);
        hide(lockimg2);
        hide(buy1);
    } else {
        // Bus 4 reached from bus 3 wears the second lock picture; every other locked bus the first.
        bool second = to == 4 && from == 3;
        // From 3 to 4 the second picture is used; from 5 back to 4 it is the first. The other
        // picture is always cleared below, so the two never show together.
        engine::Ref<engine::SceneObject>& lock = second ? lockimg2 : lockimg1;
        engine::Ref<engine::SceneObject>& unused = second ? lockimg1 : lockimg2;
        bool locked = !owns(to);
        // Going from 3 to an unowned 4 turns buy3 and lockimg2 on, then buy2 and lockimg1 off. If
        // 4 is owned, all four end up off.
        buyButton(to)->setActive(locked);
        lock->setActive(locked);
        // Bus 1 has no button of its own, and asking for it would return buy4.
        if (from != 1) buyButton(from)->setActive(false);
        unused->setActive(false);
    }

    click();
}

void mainmanu::unlockcar1() {
    // Action k buys bus k+1, the same shift as in buyButton.
    buy(2);
}
void mainmanu::unloackcar2() {
    buy(3);
}
void mainmanu::unloackcar3() {
    buy(4);
}
void mainmanu::unloackcar4() {
    buy(5);
}

// A balance exactly equal to the price is enough.
void mainmanu::buy(int busNumber) {
    auto& prefs = engine().prefs();
    // Ownership is not tested here: buy counts on being reached from a buy button, which move
    // shows only for a bus that is not yet owned.
    const Bus& bought = *busNumbered(busNumber);
    // A refusal changes neither coins nor ownership; it just plays the sound and shows the text
    // for a second.
    if (coins(prefs) < bought.price) {
        error_sound->play();
        show(sorry_txt);
        startRoutine(loadsorry());
        return;
    }
    unlock_sound->play();
    markOwned(prefs, bought);
    hide(buyButton(busNumber));
    // Which picture is up depends on the direction the bus was reached from, so the active one is
    // looked for instead of worked out again.
    if (lockimg1->activeSelf())
        hide(lockimg1);
    else
        hide(lockimg2);
    // The price goes in as a negative amount: with 1500 coins, a price of 1000 would leave 500.
    addCoins(prefs, -bought.price);
    show(puchased_txt);
    startRoutine(loadpurched());
}

engine::Routine mainmanu::loadsorry() {
    // Each refusal starts its own timer. With presses at 0 s and 0.6 s, the first timer hides the
    // text at 1.0 s.
    co_await wait(1.0);
    hide(sorry_txt);
}

engine::Routine mainmanu::loadpurched() {
    co_await wait(1.0);
    hide(puchased_txt);
}

// ---- sound switch, quitting and links ----

void mainmanu::soundoff() {
    // onbtn is the button on show while the game is muted, offbtn while it sounds; soundon swaps
    // them back.
    show(onbtn);
    hide(offbtn);
    // Kept as well as setting the volume, because onStart and exittomain set the volume again from
    // this flag.
    forsound = true;
    engine().audio().setVolume(0);
}

void mainmanu::soundon() {
    hide(onbtn);
    show(offbtn);
    forsound = false;
    engine().audio().setVolume(1);
}

void mainmanu::quitgame() {
    engine().device().quit();
}
void mainmanu::Rate_Us() {
    openLink(engine(), "store");
}
void mainmanu::PrivacyPolicy() {
    openLink(engine(), "privacy");
}
void mainmanu::moregames() {
    openLink(engine(), "developer");
}

void mainmanu::reflect(engine::TypeBuilder<mainmanu>& t) {
    t.staticValue("forbus", &forbus)
        .staticValue("formode", &formode)
        .staticValue("forsound", &forsound)
        .resetStatics([] {
            // The same values as in the definitions at the top; a changed default has to be
            // changed in both places.
            forbus = 0;
            formode = 0;
            forsound = false;
        });

    // The names repeat the members' spelling, odd ones included.
    t.field("avatarImg", &mainmanu::avatarImg)
        .field("avatarSprites", &mainmanu::avatarSprites)
        .field("playerName", &mainmanu::playerName)
        .field("mainmnau_panel", &mainmanu::mainmnau_panel)
        .field("exit_panel", &mainmanu::exit_panel)
        .field("bus_selection_panel", &mainmanu::bus_selection_panel)
        .field("mode_panel", &mainmanu::mode_panel)
        .field("pick_level", &mainmanu::pick_level)
        .field("parking_level", &mainmanu::parking_level)
        .field("pickpanel2", &mainmanu::pickpanel2)
        .field("RewardPanel", &mainmanu::RewardPanel)
        .field("adsloading", &mainmanu::adsloading)
        .field("onbtn", &mainmanu::onbtn)
        .field("offbtn", &mainmanu::offbtn)
        .field("right1", &mainmanu::right1)
        .field("right2", &mainmanu::right2)
        .field("right3", &mainmanu::right3)
        .field("right4", &mainmanu::right4)
        .field("left1", &mainmanu::left1)
        .field("left2", &mainmanu::left2)
        .field("left3", &mainmanu::left3)
        .field("left4", &mainmanu::left4)
        .field("bus", &mainmanu::bus)
        .field("bus2", &mainmanu::bus2)
        .field("mat", &mainmanu::mat)
        .field("texture1", &mainmanu::texture1)
        .field("texture2", &mainmanu::texture2)
        .field("texture3", &mainmanu::texture3)
        .field("texture4", &mainmanu::texture4)
        .field("cam", &mainmanu::cam)
        .field("ptxt1", &mainmanu::ptxt1)
        .field("ptxt2", &mainmanu::ptxt2)
        .field("ptxt3", &mainmanu::ptxt3)
        .field("ptxt4", &mainmanu::ptxt4)
        .field("ptxt5", &mainmanu::ptxt5)
        .field("BusSpecsPanel", &mainmanu::BusSpecsPanel)
        .field("buy1", &mainmanu::buy1)
        .field("buy2", &mainmanu::buy2)
        .field("buy3", &mainmanu::buy3)
        .field("buy4", &mainmanu::buy4)
        .field("lockimg1", &mainmanu::lockimg1)
        .field("lockimg2", &mainmanu::lockimg2)
        .field("sorry_txt", &mainmanu::sorry_txt)
        .field("puchased_txt", &mainmanu::puchased_txt)
        .field("btnclickl", &mainmanu::btnclickl)
        .field("error_sound", &mainmanu::error_sound)
        .field("unlock_sound", &mainmanu::unlock_sound)
        .field("txt", &mainmanu::txt)
        .field("collect1", &mainmanu::collect1)
        .field("collect2", &mainmanu::collect2)
        .field("collect3", &mainmanu::collect3);

    // Only methods without arguments are registered. move and buy take bus numbers, so a further
    // bus would need its own small right, left and unlock actions listed here.
    t.action("maintoexit", &mainmanu::maintoexit)
        .action("exittomain", &mainmanu::exittomain)
        .action("maintocar", &mainmanu::maintocar)
        .action("cartomain", &mainmanu::cartomain)
        .action("cartomode", &mainmanu::cartomode)
        .action("modetocar", &mainmanu::modetocar)
        .action("modetopick", &mainmanu::modetopick)
        .action("picktomode", &mainmanu::picktomode)
        .action("modetoparking", &mainmanu::modetoparking)
        .action("parkingtomode", &mainmanu::parkingtomode)
        .action("pick2", &mainmanu::pick2)
        .action("pick2back", &mainmanu::pick2back)
        .action("RewardButton", &mainmanu::RewardButton)
        .action("RewardBack", &mainmanu::RewardBack)
        .action("collectA", &mainmanu::collectA)
        .action("collectB", &mainmanu::collectB)
        .action("collectC", &mainmanu::collectC)
        .action("rght1", &mainmanu::rght1)
        .action("rght2", &mainmanu::rght2)
        .action("rght3", &mainmanu::rght3)
        .action("rght4", &mainmanu::rght4)
        .action("lft1", &mainmanu::lft1)
        .action("lft2", &mainmanu::lft2)
        .action("lft3", &mainmanu::lft3)
        .action("lft4", &mainmanu::lft4)
        .action("unlockcar1", &mainmanu::unlockcar1)
        .action("unloackcar2", &mainmanu::unloackcar2)
        .action("unloackcar3", &mainmanu::unloackcar3)
        .action("unloackcar4", &mainmanu::unloackcar4)
        .action("soundoff", &mainmanu::soundoff)
        .action("soundon", &mainmanu::soundon)
        .action("quitgame", &mainmanu::quitgame)
        .action("Rate_Us", &mainmanu::Rate_Us)
        .action("PrivacyPolicy", &mainmanu::PrivacyPolicy)
        .action("moregames", &mainmanu::moregames);
}

}  // namespace game
