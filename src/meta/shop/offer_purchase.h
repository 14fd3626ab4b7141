// What an offer brings once the store has taken the money: the server has credited it already, and
// the client fetches the awards, records the offer as bought, plays the opening of each chest in
// turn and then credits the rest. Shared by the shop's offer cards and the special offer popup.
#pragma once

#include "data/meta/lib_currency.h"
#include "engine/base/handle.h"
#include "engine/base/list.h"
#include "profile/profile_extension.h"

namespace qx {

class ChestOpenInfoPopup;
struct Contexts;
struct CurrencyRes;
struct LibOffer;
class ProfileContext;
class Settings;

namespace OfferPurchase {

using ProfileExtension::BurstSource;

// The awards strip and the details side show these; other kinds have no place on an offer.
bool IsShown(CurrencyType type);
// The shown awards, towers first, then chests, then gold and crystals, each in library order.
List<Ref<LibCurrency>> SortedAwards(const LibOffer& offer);

// Marks every slot of `offerId` bought and adds it to the bought offers. Saving is the caller's.
void RecordPurchased(ProfileContext& profile, int offerId);

// After a successful store purchase. The offer is recorded and saved as soon as the awards come,
// so that a quit during the chest openings cannot leave it on sale. Without a display the chests
// are credited at once and their openings told later in the main menu. `done` runs after the last
// award.
void TakeAwards(Contexts& contexts, int offerId, Handle<ChestOpenInfoPopup> display,
                BurstSource source, Action done = {});

// At the main menu's start: takes the awards of an offer whose purchase a game that ended before
// they came left out, when the server has credited it, and records it bought.
void TakeAwardsLeft(Contexts& contexts, Handle<ChestOpenInfoPopup> display);

// At a start whose settings were found damaged: takes back the note of an offer in purchase from
// its copy beside the notes of takes.
void TakeNoteFromCopy(Settings& settings, const Settings& copy);

// Sells the offer through the store, when there is one (previews have none), and refuses it with
// the word of a full disk while its note cannot be kept. Otherwise takes its awards
// once the store has taken the money, even when the seller is gone by then. `paid` runs after a
// purchase only while the seller whose life it is still lives.
void Buy(Contexts& contexts, const LibOffer& offer, int offerId, Handle<ChestOpenInfoPopup> display,
         BurstSource source, std::weak_ptr<const void> life, Action paid);

}  // namespace OfferPurchase

}  // namespace qx
