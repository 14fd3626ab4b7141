/*
 * Decides and carries out a change of a clan member's rank. The functions in ClanRoleRules only
 * work out a Decision from the roles, the counts and the moderator limit; they touch neither
 * screen nor server. Init has to find the member before the popup has anything to change. A tap
 * then goes through Raise or Lower into Follow, which shows a text, asks, or calls ChangeRole. The
 * server's consent moves memberRole and redraws through Refresh, while beginRole keeps the
 * starting rank for the notice sent by OnClose.
 */
#include "social/clans/clan_role_popup.h"

#include "core/bootstrap_controller.h"
#include "core/bootstrap_ui/bootstrap_ui.h"
#include "data/chat/chat_message.h"
#include "data/meta/lib_clan.h"
#include "data/rest/clan.h"
#include "data/rest/friends.h"
#include "ecs/profile/profile_context.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "profile/profile_support.h"
#include "social/clans/chat_controller.h"
#include "social/clans/clan_rules.h"
#include "ui/framework/generic_popups.h"
#include "ui/framework/localization_text.h"

namespace qx {

using enum ClanRoleType;

namespace ClanRoleRules {

// Only the two ranks with limited places are counted; null entries are skipped and add to neither.
Counts CountRoles(const List<Ref<ClanMember>>& members) {
  Counts counts;
  for (const Ref<ClanMember>& member : members) {
    if (!member) {
      continue;
    }
    counts.moderators += member->role == MODERATOR ? 1 : 0;
    counts.deputies += member->role == DEPUTY ? 1 : 0;
  }
  return counts;
}

// Nothing stands above the owner, whose raise would do nothing.
bool CanRaise(ClanRoleType own, ClanRoleType member) {
  // Anyone but the owner needs member + 1 to stay below the own rank, so a raise by one step can't
  // produce an equal. This relies on the enum's numbers rising with the rank.
  return member != OWNER && (own == OWNER || static_cast<int>(member) < static_cast<int>(own) - 1);
}

// The comparison is strict: an equal can't be lowered, and so neither can the player himself.
bool CanLower(ClanRoleType own, ClanRoleType member) {
  return member < own;
}

// A member passes over the moderators' rank when its places are taken.
Decision Raise(ClanRoleType own, ClanRoleType member, bool self, Counts counts, int maxModerators) {
  using enum Decision::Step;
  // Tested before the member's rank, so a deputy tapping on himself gets this message and never
  // reaches the question about the owner's place below.
  if (own == DEPUTY && self) {
    return {Tell, "str_has_no_rights"};
  }
  switch (member) {
    case DEPUTY:
      // The OWNER role in this answer is what later sends ChangeRole into HandOver instead of a
      // plain role call.
      return {Ask, "str_clan_owner_warning_change_q", OWNER};
    case MODERATOR:
      if (own == DEPUTY) {
        return {Tell, "str_has_no_rights"};
      }
      // With kMaxDeputies at 1, a single deputy in the list is enough to block this raise.
      if (counts.deputies >= kMaxDeputies) {
        return {Tell, "str_deputy_exists"};
      }
      return {Ask, "str_upgrade_to_deputy", DEPUTY};
    case MEMBER:
      // With a limit of 5 and 4 moderators the member becomes the fifth at once, without a
      // question. With 5 moderators and no deputy the question offers DEPUTY instead, and with
      // both ranks full only a message is left.
      if (counts.moderators < maxModerators) {
        return {Set, {}, MODERATOR};
      }
      if (counts.deputies >= kMaxDeputies) {
        return {Tell, "str_to_many_moderators"};
      }
      return {Ask, "str_upgrade_to_deputy", DEPUTY};
    default:
      return {};
  }
}

Decision Lower(ClanRoleType own, ClanRoleType member, bool self, Counts counts, int maxModerators) {
  using enum Decision::Step;
  // The owner can't simply step down, as that would leave the clan without one; he gets a message
  // instead.
  if (own == OWNER && self) {
    return {Tell, "str_clan_owner_right_to_quit"};
  }
  switch (member) {
    case DEPUTY:
      // A deputy needs a free moderator place to fall by one rank. With 5 of 5 taken he would drop
      // to MEMBER, and the question uses a different text to say so.
      if (counts.moderators < maxModerators) {
        return {Ask, "str_deputy_downgrade", MODERATOR};
      }
      return {Ask, "str_deputy_to_member_downgrade", MEMBER};
    case MODERATOR:
      return {Set, {}, MEMBER};
    default:
      return {};
  }
}

}  // namespace ClanRoleRules

QX_BEHAVIOUR(RoleViewClass);
QX_FIELDS(RoleViewClass, Behaviour, button, image, rights, role);

QX_BEHAVIOUR(ClanRolePopup);
QX_FIELDS(ClanRolePopup, PopupController, closeButton, roleViews, downgradeButton, upgradeButton,
          placesLeftText, textView, activeColor, inactiveColor);

void ClanRolePopup::OnCreate() {
  closeButton->onClick.Connect(this, &ClanRolePopup::OnClose);
  upgradeButton->onClick.Connect(this, &ClanRolePopup::UpgradeRole);
  downgradeButton->onClick.Connect(this, &ClanRolePopup::Downgrade);
  for (const Handle<RoleViewClass>& tile : roleViews) {
    RoleViewClass* each = &*tile;
    // The rights text and the button's position are read at the tap, not when the handler is
    // connected.
    tile->button->onClick.Connect(
        this, [each] { SharedUI().bubble->Init(each->rights, each->button->transform()); });
  }
}

// The counts and the members stay those of this opening, also after changes made here.
void ClanRolePopup::Init(Contexts& contexts, Ref<FriendInfoData> member) {
  PopupController::Init(contexts);
  // Without a current clan record own is null, the search is skipped and entry stays null, which
  // leads to the same early return as an unknown member.
  const Ref<ClanFullInfo> own =
      contexts.profile.hasClanCurrentInfo() ? contexts.profile.clanCurrentInfo().value : nullptr;
  const Ref<ClanMember> entry = own ? own->members.Find([&](const Ref<ClanMember>& each) {
    return each && each->userId == member->userId;
  })
                                    : nullptr;
  if (!entry) {
    // The member has left, or the player has: nothing is left to change.
    return;
  }
  clanInfo = own->info;
  members = own->members;
  // The search above reads member through a reference, so it can be moved away only now.
  currentMember = std::move(member);
  // Both start from the role in the clan's record. From here on only memberRole follows confirmed
  // changes, and the difference between the two tells OnClose whether there is something to
  // announce.
  beginRole = memberRole = entry->role;
  Refresh();
  Show();
}

// Read from the profile at each call, not stored at the opening, so the buttons and decisions use
// the rank the profile holds at that moment.
ClanRoleType ClanRolePopup::ownRole() const {
  return contexts().profile.clanCurrent().role;
}

bool ClanRolePopup::isSelf() const {
  return currentMember->userId == RestOf(contexts()).UserId;
}

// Redraws everything that depends on memberRole, and so has to run after each change of it.
void ClanRolePopup::Refresh() {
  for (const Handle<RoleViewClass>& tile : roleViews) {
    tile->image->SetColor(tile->role == memberRole ? activeColor : inactiveColor);
  }
  upgradeButton->SetInteractable(ClanRoleRules::CanRaise(ownRole(), memberRole));
  downgradeButton->SetInteractable(ClanRoleRules::CanLower(ownRole(), memberRole));
  const ClanRoleRules::Counts counts = ClanRoleRules::CountRoles(members);
  const int maxModerators = LibraryOf(contexts()).clan->maxModerators;
  // The line tells the places in the next rank up: for a member the moderators' places, for a
  // moderator the deputy's. With 3 moderators and a limit of 5 the text gets 2 and 5. Deputies and
  // owners have no such limit ahead, so the line is hidden.
  switch (memberRole) {
    case MEMBER:
      textView->SetActive(true);
      placesLeftText->SetText(
          Localize("str_moderators_left", maxModerators - counts.moderators, maxModerators));
      break;
    case MODERATOR:
      textView->SetActive(true);
      placesLeftText->SetText(Localize("str_deputy_free_space",
                                       ClanRoleRules::kMaxDeputies - counts.deputies,
                                       ClanRoleRules::kMaxDeputies));
      break;
    case DEPUTY:
    case OWNER:
      textView->SetActive(false);
      break;
    case NONE:
      break;
  }
}

void ClanRolePopup::UpgradeRole() {
  Follow(ClanRoleRules::Raise(ownRole(), memberRole, isSelf(), ClanRoleRules::CountRoles(members),
                              LibraryOf(contexts()).clan->maxModerators));
}

void ClanRolePopup::Downgrade() {
  Follow(ClanRoleRules::Lower(ownRole(), memberRole, isSelf(), ClanRoleRules::CountRoles(members),
                              LibraryOf(contexts()).clan->maxModerators));
}

// Carries out a decision made by Raise or Lower; only Set and an accepted Ask reach ChangeRole.
void ClanRolePopup::Follow(const ClanRoleRules::Decision& decision) {
  using enum ClanRoleRules::Decision::Step;
  const Handle<ClanRolePopup> self = this;
  // Copied because the decision is a temporary of the caller and is gone by the time the player
  // answers the question. The handle is kept for the same reason: the popup may have closed
  // meanwhile.
  const ClanRoleType role = decision.role;
  switch (decision.step) {
    case Nothing:
      return;
    case Tell:
      SharedUI().info->Init({}, "str_clans", decision.key, "str_ok");
      return;
    case Set:
      ChangeRole(role);
      return;
    case Ask:
      SharedUI().dialog->Init(
          {},
          [self, role] {
            if (self) {
              self->ChangeRole(role);
            }
          },
          {}, "str_clans", Localize(decision.key, ClanRules::PlainText(currentMember->name)),
          "str_no", "str_yes", false);
      return;
  }
}

// Sends the change and waits: memberRole moves only in the answer, so a refusal leaves the popup
// showing the old role.
void ClanRolePopup::ChangeRole(ClanRoleType role) {
  if (role == OWNER) {
    HandOver();
    return;
  }
  const Handle<ClanRolePopup> self = this;
  const bool steppingDown = memberRole == DEPUTY && role == MODERATOR && ownRole() == DEPUTY;
  RestOf(contexts())
      .ClanSetRole(clanInfo->clanId, currentMember->userId, role,
                   [self, role, steppingDown](const Ref<ClanSetRoleRes>& answer) {
                     // The popup may be gone when the answer comes, and its members can be touched
                     // only while the handle still holds.
                     if (!self || !answer->setted) {
                       return;
                     }
                     self->memberRole = role;
                     self->Refresh();
                     if (steppingDown) {
                       self->OnClose();
                     }
                   });
}

// The owner steps down to MEMBER first, then makes the deputy OWNER. When the second call is
// refused the clan has no owner: the shown role stays, nothing is announced, and the former owner
// takes the OWNER role back, which the server allows him alone until an owner is set. The refusal
// is told once that restoring call has answered, so that it never shows over a clan still
// ownerless.
void ClanRolePopup::HandOver() {
  const Handle<ClanRolePopup> self = this;
  // The ids are copied and the contexts are reached by pointer, so the chain of calls doesn't read
  // the popup. Once the first step has succeeded, the second call and the restoring one still go
  // out if the popup is gone.
  Contexts* shared = &contexts();
  const String clanId = clanInfo->clanId;
  const String ownId = RestOf(*shared).UserId;
  const String successor = currentMember->userId;
  RestOf(*shared).ClanSetRole(
      clanId, ownId, MEMBER,
      [self, shared, clanId, ownId, successor](const Ref<ClanSetRoleRes>& stepped) {
        // A refusal here ends the chain with the owner still in place, so nothing has to be
        // restored.
        if (!stepped->setted) {
          return;
        }
        RestOf(*shared).ClanSetRole(
            clanId, successor, OWNER,
            [self, shared, clanId, ownId](const Ref<ClanSetRoleRes>& handed) {
              if (!handed->setted) {
                RestOf(*shared).ClanSetRole(clanId, ownId, OWNER, [](const Ref<ClanSetRoleRes>&) {
                  SharedUI().info->Init({}, "str_clans", "str_clan_hand_over_failed", "str_ok");
                });
                return;
              }
              if (self) {
                // Set before OnClose, which compares it with beginRole and sends the new owner's
                // role to the chat.
                self->memberRole = OWNER;
                self->Refresh();
                self->OnClose();
              }
            });
      });
}

// Several changes in one opening give one notice with the last role, and one undone gives none.
void ClanRolePopup::OnClose() {
  // currentMember is null until an Init has found its member, and closing must still work then.
  if (currentMember && memberRole != beginRole) {
    const String& ownId = RestOf(contexts()).UserId;
    const Ref<ClanMember> own =
        members.Find([&](const Ref<ClanMember>& each) { return each && each->userId == ownId; });
    contexts().network.chatController().value->SendClanServiceMessage(
        clanInfo->clanId, ChatServiceMessageType::MEMBER_ROLE_CHANGES, currentMember->name,
        own ? own->name : String(), memberRole);
    // Marks the change as announced, so a further OnClose in the same opening sends no second
    // notice.
    beginRole = memberRole;
  }
  Dismiss();
}

}  // namespace qx
