// The recovery screen's texts by failure code. Codes outside 1..11 read row
// 0's texts; once the retries are finished the hint says so instead.
#include "guest/core/guest_text.h"
#include "guest/guest_state.h"
#include "guest/stage/recovery_flow.h"

namespace shell {

namespace {

// Maps a failure code to the string keys of its four texts. Every lookup goes through
// recovery_texts_of, which bounds the code; the flow's functions first fetch the current failure
// through current(). Only the hint also depends on the retry state.
constexpr uint32_t kStayHidden = guest::text_key("Your invite details and private seat information stay hidden.");
// Used by rows 0, 4 and 6, so a new wording here changes all three.
constexpr uint32_t kRetryOrBack = guest::text_key("Check Wi-Fi and try again, or go back.");
constexpr uint32_t kNoMovesChanged = guest::text_key("No game moves or private choices were changed.");
constexpr uint32_t kNoNewMoves = guest::text_key("No new moves will be accepted from this screen.");
constexpr uint32_t kFreshInvite = guest::text_key("Go back and ask the host for a fresh invite.");

// The row's position is the failure code: row 5 is kRecoveryHostEnded and row 7
// kRecoveryReconnecting. Inserting or reordering a row would give later codes the wrong texts; a
// new code goes at the end. Each row lists title, detail, assurance, hint.
constexpr RecoveryTexts kTexts[] = {
    {guest::text_key("READY"), guest::text_key("Nothing went wrong."), kStayHidden, kRetryOrBack},
    {guest::text_key("INVITE COULD NOT START"), guest::text_key("This device could not create a local invite address."),
     kStayHidden, guest::text_key("Check Wi-Fi and try creating the invite again, or cancel.")},
    {guest::text_key("INVITE INVALID OR EXPIRED"), guest::text_key("This invite is missing, malformed, or expired."),
     kStayHidden, kFreshInvite},
    {guest::text_key("HOST NOT ON THIS WI-FI"), guest::text_key("The host could not be found on this Wi-Fi network."),
     kStayHidden, guest::text_key("Join the host's Wi-Fi, then try again.")},
    {guest::text_key("HOST UNAVAILABLE"), guest::text_key("The host is not answering right now."), kStayHidden,
     kRetryOrBack},
    {guest::text_key("HOST ENDED THE ROOM"), guest::text_key("The host ended this room."), kNoNewMoves, kFreshInvite},
    {guest::text_key("CONNECTION TIMED OUT"),
     guest::text_key("The host did not answer before the connection timed out."), kStayHidden, kRetryOrBack},
    {guest::text_key("RECONNECTING"), guest::text_key("The connection was interrupted for a moment."),
     guest::text_key("The last confirmed game state is still safe."),
     guest::text_key("Keep this screen open while we make a bounded retry.")},
    {guest::text_key("UPDATE NEEDED"), guest::text_key("The host and this device use different game versions."),
     kStayHidden, guest::text_key("Update this game, then open a fresh invite.")},
    {guest::text_key("GAME NOT AVAILABLE"), guest::text_key("This device does not include the selected game."),
     kNoMovesChanged, guest::text_key("Go back and choose a game available on every device.")},
    {guest::text_key("GAME COULD NOT START"), guest::text_key("A fair starting setup could not be created."),
     kNoMovesChanged, guest::text_key("Try the same game again, or go back without starting it.")},
    {guest::text_key("SESSION COULD NOT CONTINUE"),
     guest::text_key("The shared session reached a state that cannot be recovered."), kNoNewMoves,
     guest::text_key("Leave this room, then ask the host to start a new one.")},
};

// Counts row 0 as well: 12 rows make 11 the highest code with texts of its own, and an appended
// row widens the range by itself.
constexpr int32_t kRows = static_cast<int32_t>(sizeof kTexts / sizeof kTexts[0]);

// Looks the failure up anew on each call, so the texts follow a change of failure with nothing to
// refresh.
const RecoveryTexts &current(void) {
    return recovery_texts_of(recovery_flow::failure);
}

}  // namespace

const RecoveryTexts &recovery_texts_of(int32_t failure_code) {
    // Code 11 reads row 11, while 12 or -3 falls back to row 0, so the index stays inside the
    // table. The reference points into a constant static table and stays valid.
    return kTexts[failure_code >= 1 && failure_code < kRows ? failure_code : 0];
}

uint32_t recovery_retries_finished_hint(void) {
    return guest::text_key("Retries are finished. Go back and start again when ready.");
}

uint32_t recovery_flow_title(void) {
    return current().title;
}

uint32_t recovery_flow_detail(void) {
    return current().detail;
}

uint32_t recovery_flow_assurance(void) {
    return current().assurance;
}

uint32_t recovery_flow_hint(void) {
    // With the retries used up on failure 10, the title still reads "GAME COULD NOT START" and
    // only the hint changes.
    return recovery_flow_retries_exhausted() != 0 ? recovery_retries_finished_hint() : current().hint;
}

}  // namespace shell
